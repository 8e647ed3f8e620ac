/*
 * Sets up a switch page whose two kinds own two networks each, so one choice turns a pair of
 * networks on and the other pair off. The counts of 2 split the containers by position: the first
 * two belong to "DW CAN", the last two to "SW CAN". Both kinds carry a title, so renaming the
 * forms through name_networks leaves the block titles alone.
 */
#include "app/network_switches/tesksennet_selectable_network_switch.hpp"

#include "app/networks/dwcan_settings.hpp"
#include "app/networks/swcan_settings.hpp"
#include "core/options/device_options.hpp"

namespace zar::zel {

tesksennet_selectable_network_switch::tesksennet_selectable_network_switch(const std::string& id,
                                                                           core::value* switch_value,
                                                                           core::value* dwcan_6, core::value* dwcan_7,
                                                                           core::value* swcan_1, core::value* swcan_2)
    : selectable_network_switch(id, switch_value, {{"DW CAN", "DW CAN", 2}, {"SW CAN", "SW CAN", 2}},
                                block_placement::card_rows)
{
    add_container<dwcan_container_settings>("DW CAN 6", dwcan_6);
    add_container<dwcan_container_settings>("DW CAN 7", dwcan_7);
    add_container<swcan_container_settings>("SW CAN 1", swcan_1);
    add_container<swcan_container_settings>("SW CAN 2", swcan_2);
    add_switch_list<core::tesksennet_selectable_network>();
}

const std::vector<core::cm_net>& tesksennet_selectable_network_switch::networks()
{
    using core::cm_net;
    // Entry 2, swcan_01, goes to the container added third; a swapped pair would attach a bit to
    // the wrong form.
    static const std::vector<cm_net> nets = {cm_net::dwcan_06, cm_net::dwcan_07, cm_net::swcan_01, cm_net::swcan_02};
    return nets;
}

void tesksennet_selectable_network_switch::name_networks(core::net_enables* ne)
{
    selectable_network_switch::name_networks(networks(), ne);
}

} // namespace zar::zel
