/*
 * Shows one mode number and two switch flags as a port function with check boxes, and turns edits
 * back into those fields. refresh() derives the widget values from the fields; an edit of the
 * function or of a box runs update(), which goes the other way. The list does not offer Switch
 * Mode, so only refresh() can select it.
 */
#include "app/taps/tap_settings.hpp"

#include "app/editor/check_box_setting.hpp"
#include "app/editor/list_setting.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/pages/settings_page.hpp"

namespace zar::zel {
namespace {

const char* const tap_function_tap = "Tap";
const char* const tap_function_independent = "Independent";
// Not offered: only the device's fields select it.
const char* const tap_function_switch = "Switch Mode";

void tap_uncheck(generic_setting* s)
{
    if (s != nullptr)
        *s->value = false;
}

} // namespace

tap_settings::tap_settings(const std::string& label, core::value* ae_general, int options)
    : tap_section(label, value_type::object, ae_general), options_(options)
{
    port_function = add<list_setting>("Port Function",
                                      std::vector<std::string>{tap_function_tap, tap_function_independent}, nullptr);
    cut_through = add_check_box("Cut Through");
    if ((options_ & no_tx_messages) == 0)
        show_tx = add_check_box("Show TX Messages");
    // The casts give the braced list one element type. show_tx is null with option bit 0, hence
    // the check in the loop.
    for (generic_setting* s : {static_cast<generic_setting*>(port_function), static_cast<generic_setting*>(cut_through),
                               static_cast<generic_setting*>(show_tx)}) {
        if (s != nullptr)
            s->add_edit_listener([this](const core::value&) { update(); });
    }
    const list_setting* function = port_function;
    cut_through->add_write_condition(port_function, [function] { return text_of(function) == tap_function_tap; });
    if (show_tx != nullptr) {
        show_tx->add_write_condition(port_function, [function] { return text_of(function) == tap_function_switch; });
    }
}

QWidget* tap_settings::init_ui(QWidget* parent)
{
    auto* made = new settings_page(this, parent);
    margined_page::section* slot = made->add_section();
    auto* card = new card_styled_form(slot);
    card->add_settings({port_function, cut_through});
    if (show_tx != nullptr)
        card->add_setting(show_tx);
    slot->set_form(card);
    return made;
}

void tap_settings::refresh()
{
    core::value* general = generic_setting::value.get();
    const std::uint64_t mode = stored_mode();
    *port_function->value = "";
    // Modes 0 and 2 are the same function and differ only in the Cut Through box; a mode above 2
    // matches neither branch.
    if (mode == snf_tap_mode || mode == cut_through_mode) {
        *cut_through->value = mode == cut_through_mode;
        *port_function->value = tap_function_tap;
        tap_uncheck(show_tx);
    } else if (mode == independent_mode) {
        tap_uncheck(cut_through);
        // Two functions share mode 1, and enable_switch tells them apart. Without the Show TX box
        // the page shows Independent even if the flag is set.
        if (show_tx != nullptr && flag_at(general, {"flags", "enable_switch"})) {
            *port_function->value = tap_function_switch;
            *show_tx->value = flag_at(general, {"flags", "enable_tx_receipts"});
        } else {
            *port_function->value = tap_function_independent;
            tap_uncheck(show_tx);
        }
    }
    group_settings::refresh();
}

void tap_settings::update()
{
    const std::string function = text_of(port_function);
    if (function == tap_function_independent)
        tap_uncheck(cut_through);
    if (function == tap_function_tap || function == tap_function_independent) {
        // Tap stores 2 with Cut Through checked and 0 without it; Independent stores 1.
        store_mode(function == tap_function_independent ? independent_mode
                   : is_checked(cut_through)            ? cut_through_mode
                                                        : snf_tap_mode);
        if (show_tx != nullptr) {
            // With mode 1 and this flag left on, refresh() would read Independent back as Switch
            // Mode.
            store_at(generic_setting::value.get(), {"flags", "enable_switch"}, false);
            tap_uncheck(show_tx);
        }
    } else if (function == tap_function_switch && show_tx != nullptr) {
        // Reached when the user edits Show TX Messages while the fields have Switch Mode selected.
        // Mode 1 and enable_switch are stored together because refresh() needs both to recognise
        // it.
        core::value* general = generic_setting::value.get();
        store_at(general, {"flags", "enable_tx_receipts"}, is_checked(show_tx));
        store_mode(independent_mode);
        store_at(general, {"flags", "enable_switch"}, true);
        tap_uncheck(cut_through);
    }
    // Calls the base version on purpose: this class's refresh() would derive the choice from the
    // fields again, and with no `mode` field to hold the edit it would fall back to Tap.
    group_settings::refresh();
}

void tap_settings::store_mode(std::uint64_t mode)
{
    store_at(generic_setting::value.get(), {"mode"}, mode);
}

} // namespace zar::zel
