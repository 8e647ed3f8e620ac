/*
 * Sets up a switch page with four kinds of one container each and leaves the naming of the forms
 * to a caller of the inherited name_networks. The base finds a kind's form by position, so the
 * containers follow the order of the kind labels.
 */
#include "app/network_switches/toven3_selectable_network_switch.hpp"

#include "app/networks/dwcan_settings.hpp"
#include "app/networks/lin_settings.hpp"
#include "app/networks/lsftcan_settings.hpp"
#include "app/networks/swcan_settings.hpp"
#include "core/options/device_options.hpp"

namespace zar::zel {

toven3_selectable_network_switch::toven3_selectable_network_switch(const std::string& id, core::value* switch_value,
                                                                   core::value* dwcan, core::value* lsftcan,
                                                                   core::value* swcan, core::value* lin)
    // Untitled kinds: each block takes its network's name once the page has named the forms.
    : selectable_network_switch(id, switch_value,
                                {{"DW CAN", "", 1}, {"LSFT CAN", "", 1}, {"SW CAN", "", 1}, {"LIN", "", 1}},
                                block_placement::nested_form)
{
    add_container<dwcan_container_settings>("DW CAN", dwcan);
    add_container<lsftcan_container_settings>("LSFT CAN", lsftcan);
    add_container<swcan_container_settings>("SW CAN", swcan);
    add_container<lin_container_settings>("LIN", lin);
    // Goes last, since its rules loop over the containers present at this moment; one added
    // afterwards would get no write condition.
    add_switch_list<core::toven3_selectable_network>();
}

} // namespace zar::zel
