#pragma once

#include "app/editor/network_settings.hpp"

#include <string>

namespace zar::zel {

class form;

// The form of one CAN channel with its CAN FD data phase, bound to one CAN record. The two FD boxes
// hold private values: the record's `fd_mode` is read into them on refresh and rewritten from them
// when the user changes either.
class dwcan_settings : public network_settings {
public:
    dwcan_settings(const std::string& id, core::value* record, bool embedded);

    ui_type get_ui_type() const override { return embedded ? ui_type::custom : ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    void refresh() override;
    std::vector<field_limit> limits() const override;

    // Builds the children and the card; null, building nothing, once the node has a widget.
    form* init_form(QWidget* parent);

    generic_setting* fd_enabled_box = nullptr;
    generic_setting* fd_iso_box = nullptr;
    bool embedded;

private:
    void add_rules(generic_setting* timing_mode, generic_setting* baud_rate, generic_setting* tq_timing,
                   generic_setting* fd_baud_rate, generic_setting* fd_tq_timing, generic_setting* tdc);
    void write_fd_mode();
};

// The same form, always drawn inside another page.
class dwcan_container_settings : public dwcan_settings {
public:
    dwcan_container_settings(const std::string& id, core::value* record) : dwcan_settings(id, record, true) {}
};

} // namespace zar::zel
