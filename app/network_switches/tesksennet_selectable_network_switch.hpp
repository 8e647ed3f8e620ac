#pragma once

#include "app/network_switches/selectable_network_switch.hpp"

#include <string>
#include <vector>

namespace zar::core {
struct net_enables;
}

namespace zar::zel {

// The Tesk-Sennet's switch page over `can_switch_mode`: "DW CAN" (DW CAN 6 and 7) or "SW CAN" (SW
// CAN 1 and 2), each kind a block of two forms in the page's card. Any record may be null; its form
// then edits a private value.
class tesksennet_selectable_network_switch : public selectable_network_switch {
public:
    tesksennet_selectable_network_switch(const std::string& id, core::value* switch_value, core::value* dwcan_6,
                                         core::value* dwcan_7, core::value* swcan_1, core::value* swcan_2);

    // The page's networks in container order: DW CAN 06, DW CAN 07, SW CAN 01, SW CAN 02 (bits 32,
    // 33, 7, 27).
    static const std::vector<core::cm_net>& networks();

    using selectable_network_switch::name_networks;
    // Names the four forms after their networks and, when `ne` has a word, gives each its bit.
    void name_networks(core::net_enables* ne);
};

} // namespace zar::zel
