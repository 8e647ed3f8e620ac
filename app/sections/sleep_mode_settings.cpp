/*
 * Makes the mode list and the timeout box once, bound to the two fields, and puts them in a new
 * form on each init_ui.
 */
#include "app/sections/sleep_mode_settings.hpp"

#include "app/forms/generic_form.hpp"
#include "app/pages/settings_page.hpp"

namespace zar::zel {

sleep_mode_settings::sleep_mode_settings(core::value* mode, core::value* timeout)
    : group_settings("Sleep Mode", value_type::object, nullptr), mode(mode), timeout(timeout)
{}

QWidget* sleep_mode_settings::init_ui(QWidget* parent)
{
    if (mode_list == nullptr) {
        mode_list =
            add<list_setting>("Mode", std::vector<std::string>{"Disabled", "Power Management", "Instant Wakeup"}, mode);
        timeout_box = add<spin_box_setting<unsigned int>>("Sleep Mode Timeout (ms)", timeout);
        list_setting* source = mode_list;
        // The condition compares the mode with the option text "Disabled", so renaming that option
        // in the list alone would leave the timeout writable in that mode.
        timeout_box->add_write_condition(source, [source] { return *source->value != core::value("Disabled"); });
    }
    auto* made = new settings_page(this, parent);
    margined_page::section* slot = made->add_section();
    slot->set_form(new generic_form(QString(), {mode_list, timeout_box}, slot));
    return made;
}

} // namespace zar::zel
