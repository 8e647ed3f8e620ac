#pragma once

#include "app/network_switches/selectable_network_switch.hpp"

#include <string>
#include <vector>

namespace zar::core {
struct net_enables;
}

namespace zar::zel {

// The Marlo's switch page over `selectable_network`: "DW CAN", "LSFT CAN" or "SW CAN", one network
// each, every block titled after its form in a nested form of the page's card. The DW CAN record has
// the fault-tolerant layout, so it gets the LSFT CAN form. Any record may be null; its form then
// edits a private value.
class marlo_selectable_network_switch : public selectable_network_switch {
public:
    marlo_selectable_network_switch(const std::string& id, core::value* switch_value, core::value* dwcan,
                                    core::value* lsftcan, core::value* swcan);

    // The page's networks in container order: DW CAN 01, LSFT CAN 01, SW CAN 01 (bits 0, 6, 7).
    static const std::vector<core::cm_net>& networks();

    using selectable_network_switch::name_networks;
    // Names the three forms after their networks and, when `ne` has a word, gives each its bit.
    void name_networks(core::net_enables* ne);
};

} // namespace zar::zel
