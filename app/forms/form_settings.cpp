#include "app/forms/form_settings.hpp"

#include "app/forms/card_styled_form.hpp"
#include "app/forms/generic_form.hpp"
#include "app/pages/settings_page.hpp"

namespace zar::zel {

form_settings::form_settings(const std::string& id, core::value* value, bool embedded, value_type type)
    : group_settings(id, type, value), embedded(embedded)
{}

QWidget* form_settings::init_ui(QWidget* parent)
{
    if (embedded) {
        auto* card = new generic_form(parent);
        if (!id.empty())
            card->add_header(QString::fromStdString(id));
        form::add_group(card, this);
        return card;
    }
    return card_page(this, parent);
}

QWidget* card_page(group_settings* group, QWidget* parent)
{
    auto* made = new settings_page(group, parent);
    margined_page::section* slot = made->add_section();
    auto* card = new card_styled_form(slot);
    form::add_group(card, group);
    slot->set_form(card);
    return made;
}

} // namespace zar::zel
