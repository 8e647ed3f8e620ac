#pragma once

#include "app/editor/network_settings.hpp"

#include <string>

namespace zar::zel {

class form;

// The form of a CAN channel without an FD phase (fault-tolerant or single-wire), bound to its
// record: Mode and Timing Mode in the header, the baud rate or the time quanta below. The record's
// other members are left as they are.
class classic_can_settings : public network_settings {
public:
    ui_type get_ui_type() const override { return embedded ? ui_type::custom : ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    std::vector<field_limit> limits() const override;

    // Builds the children and the card; null, building nothing, once the node has a widget.
    form* init_form(QWidget* parent);

    bool embedded;

protected:
    classic_can_settings(const std::string& id, core::value* record, bool embedded);

    // The channel's transceiver list, shown in the header between Mode and Timing Mode; none here.
    virtual generic_setting* add_transceiver() { return nullptr; }
};

} // namespace zar::zel
