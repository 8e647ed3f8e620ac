#pragma once

#include "app/forms/form_settings.hpp"

class QLabel;
class QLineEdit;

namespace zar::zel {

// The "ISO15765-2" section: one signed number, the shift added to the inter-frame spacing of the
// ISO 15765-2 frames the device's script engine sends, in steps of 6.4μs.
class iso15765 : public form_settings {
public:
    // `offset` is the model's `iso15765_offset` field; both this node and its one row are bound to it.
    // A model that keeps it unsigned takes 0 to 1563 only.
    explicit iso15765(core::value* offset, bool unsigned_field = false);
};

// The offset row: a number field from -1563 to 1563 (0 to 1563 over an unsigned field) and the time
// it stands for. Every keystroke stores the typed number (0 for an empty field or a lone "-").
class iso15765_offset : public generic_setting {
public:
    iso15765_offset(const std::string& id, core::value* offset, bool unsigned_field);

    value_type get_value_type() const override { return value_type::integer; }
    ui_type get_ui_type() const override { return ui_type::line_edit; }
    QWidget* init_ui(QWidget* parent) override;
    void refresh() override;
    std::vector<field_limit> limits() const override;

    QLineEdit* edit = nullptr;
    QLabel* result = nullptr;

private:
    void show_result(int steps);
    short lowest() const;
    // The stored number as the device's 16-bit field.
    int stored_steps() const;

    bool unsigned_field_;
};

} // namespace zar::zel
