#pragma once

#include "app/editor/network_settings.hpp"

#include <string>

namespace zar::zel {

class form;

// The form of one LIN channel, bound to one LIN record. Choosing a bit rate rewrites the record's
// UART divisor.
class lin_settings : public network_settings {
public:
    lin_settings(const std::string& id, core::value* record, bool embedded);

    ui_type get_ui_type() const override { return embedded ? ui_type::custom : ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    // The limit of the interval bits, drawn or not.
    std::vector<field_limit> limits() const override;

    // Builds the children and the card; null, building nothing, once the node has a widget.
    form* init_form(QWidget* parent);

    bool embedded;
};

// The same form, always drawn inside another page.
class lin_container_settings : public lin_settings {
public:
    lin_container_settings(const std::string& id, core::value* record) : lin_settings(id, record, true) {}
};

} // namespace zar::zel
