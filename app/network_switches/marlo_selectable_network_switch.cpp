/*
 * Sets up the shared switch page with three kinds of one container each. The base class matches
 * containers to kinds and to networks by position alone, so the containers are added in the order
 * of the kind labels and networks() repeats that order.
 */
#include "app/network_switches/marlo_selectable_network_switch.hpp"

#include "app/networks/lsftcan_settings.hpp"
#include "app/networks/swcan_settings.hpp"
#include "core/options/device_options.hpp"

namespace zar::zel {

marlo_selectable_network_switch::marlo_selectable_network_switch(const std::string& id, core::value* switch_value,
                                                                 core::value* dwcan, core::value* lsftcan,
                                                                 core::value* swcan)
    : selectable_network_switch(id, switch_value, {{"DW CAN", "", 1}, {"LSFT CAN", "", 1}, {"SW CAN", "", 1}},
                                block_placement::nested_form)
{
    add_container<lsftcan_container_settings>("DW CAN", dwcan);
    add_container<lsftcan_container_settings>("LSFT CAN", lsftcan);
    add_container<swcan_container_settings>("SW CAN", swcan);
    add_switch_list<core::marlo_selectable_network>();
}

const std::vector<core::cm_net>& marlo_selectable_network_switch::networks()
{
    using core::cm_net;
    // Entry 1, lsftcan_01, names the container added second and gives it its bit; reordering one
    // list without the other would cross them.
    static const std::vector<cm_net> nets = {cm_net::dwcan_01, cm_net::lsftcan_01, cm_net::swcan_01};
    return nets;
}

void marlo_selectable_network_switch::name_networks(core::net_enables* ne)
{
    selectable_network_switch::name_networks(networks(), ne);
}

} // namespace zar::zel
