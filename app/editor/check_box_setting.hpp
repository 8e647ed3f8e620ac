#pragma once

#include "app/editor/generic_setting.hpp"

#include <string>

namespace zar::zel {

// A check box that stores a bool; an inverted box shows and stores the negation.
class check_box_setting : public generic_setting {
public:
    check_box_setting(const std::string& id, core::value* value, bool inverted = false);

    value_type get_value_type() const override { return value_type::boolean; }
    ui_type get_ui_type() const override { return ui_type::check_box; }
    QWidget* init_ui(QWidget* parent) override;
    void refresh() override;

    bool inverted;
    // Set for a field the layout keeps as an unsigned 0 or 1: the box then stores that number.
    bool stores_number = false;
    // Set before init to put the id on the box itself instead of a separate label.
    bool text_on_box = false;
};

} // namespace zar::zel
