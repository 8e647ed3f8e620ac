/*
 * Maps one list choice onto two stored flags and back. An edit runs the listener set up in the
 * constructor, which writes the flags; refresh goes the other way and derives the label from them,
 * with automatic mode taking precedence.
 */
#include "app/networks/link_mode_setting.hpp"

#include "app/editor/value_path.hpp"

#include <string>
#include <vector>

namespace zar::zel {
namespace {

const char* const automatic = "Auto";
const char* const master = "Master";
const char* const slave = "Slave";

} // namespace

link_mode_setting::link_mode_setting(core::value* link_mode, core::value* auto_mode)
    : list_setting("Link Mode", std::vector<std::string>{automatic, master, slave}, nullptr),
      link_mode(link_mode, core::value(false)), auto_mode(auto_mode, core::value(false))
{
    add_edit_listener([this](const core::value& chosen) {
        if (!chosen.is_string())
            return;
        // Automatic mode leaves the other flag as it was. The two other choices write both flags:
        // "Slave" stores true, then clears automatic mode.
        if (chosen.get_string() == automatic) {
            *this->auto_mode = true;
            return;
        }
        *this->link_mode = chosen.get_string() != master;
        *this->auto_mode = false;
    });
}

void link_mode_setting::refresh()
{
    if (flag_of(auto_mode.get()))
        *value = automatic;
    else
        *value = flag_of(link_mode.get()) ? slave : master;
    list_setting::refresh();
}

} // namespace zar::zel
