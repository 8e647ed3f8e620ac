/*
 * Turns a settings group into widgets in one of two shapes: a card to nest in a parent's row, or a
 * settings page with one section holding one card. Both card_page overloads go through
 * make_card_page and differ only in how the card's rows are chosen.
 */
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
        // An empty id has to be skipped here, since add_header would insert a header even for an
        // empty title.
        if (!id.empty())
            card->add_header(QString::fromStdString(id));
        form::add_group(card, this);
        return card;
    }
    return card_page(this, parent);
}

namespace {

template <typename Fill>
QWidget* make_card_page(group_settings* group, QWidget* parent, Fill fill)
{
    auto* made = new settings_page(group, parent);
    margined_page::section* slot = made->add_section();
    auto* card = new card_styled_form(slot);
    fill(card);
    slot->set_form(card);
    return made;
}

} // namespace

QWidget* card_page(group_settings* group, QWidget* parent)
{
    return make_card_page(group, parent, [group](form* card) { form::add_group(card, group); });
}

QWidget* card_page(group_settings* group, QWidget* parent, const std::vector<generic_setting*>& rows)
{
    // Capturing the rows by reference works because fill is run before make_card_page returns.
    return make_card_page(group, parent, [&rows](form* card) { card->add_settings(rows); });
}

} // namespace zar::zel
