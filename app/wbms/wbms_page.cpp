/*
 * Builds a page with one section for a busy bar and one for an empty card, ties both to a
 * device_steps object, and returns the three pointers so the caller can fill the card.
 */
#include "app/wbms/wbms_page.hpp"

#include "app/forms/card_styled_form.hpp"
#include "app/pages/settings_page.hpp"
#include "app/wbms/device_steps.hpp"
#include "app/widgets/busy_bar.hpp"

namespace zar::zel {

wbms_page make_wbms_page(generic_setting* setting, QWidget* parent)
{
    auto* shown = new settings_page(setting, parent);
    margined_page::section* bar_slot = shown->add_section();
    auto* bar = new busy_bar(bar_slot);
    bar_slot->set_form(bar);
    margined_page::section* slot = shown->add_section();
    auto* card = new card_styled_form(slot);
    slot->set_form(card);
    return {shown, card, new device_steps(bar, card, shown)};
}

} // namespace zar::zel
