#pragma once

#include "app/editor/group_settings.hpp"

#include <string>
#include <vector>

namespace zar::zel {

// A group drawn as one card of rows: inside its parent's card when embedded, else as a page of its
// own in the navigation list.
class form_settings : public group_settings {
public:
    // A form over one scalar field gives that field's type.
    form_settings(const std::string& id, core::value* value, bool embedded, value_type type = value_type::object);

    ui_type get_ui_type() const override { return embedded ? ui_type::custom : ui_type::section; }
    // Embedded: a card headed by the id. Otherwise: a settings page with the card in one section.
    QWidget* init_ui(QWidget* parent) override;

    bool embedded;
};

// A settings page for `group` with its rows as one card in a single section.
QWidget* card_page(group_settings* group, QWidget* parent);
// The same with the given rows, in their order.
QWidget* card_page(group_settings* group, QWidget* parent, const std::vector<generic_setting*>& rows);

} // namespace zar::zel
