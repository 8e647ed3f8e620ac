#pragma once

#include "app/editor/network_settings.hpp"

#include <string>

namespace zar::zel {

class form;

// The form of one K-line channel, bound to one K-line record. Parity and tester resistor live in
// the record or, for the condensed record, in fields of the model that the page hands in.
class kline_settings : public network_settings {
public:
    kline_settings(const std::string& id, core::value* record, bool embedded, bool l_column = false);

    ui_type get_ui_type() const override { return embedded ? ui_type::custom : ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;
    // The limits of the spacing lists and the init table, drawn or not.
    std::vector<field_limit> limits() const override;

    // Both before the form is drawn; null keeps the record's own field.
    void set_tester_resistor(core::value* v);
    void set_parity(core::value* v);

    // Builds the children and the card; null, building nothing, once the node has a widget.
    form* init_form(QWidget* parent);

    bool embedded;
    bool l_column;
    core::value* tester_resistor = nullptr;
    core::value* parity = nullptr;
};

} // namespace zar::zel
