#pragma once

#include "app/network_switches/selectable_network_switch.hpp"

namespace zar::zel {

// A TOVEN 3 switch page over one selectable-network field: "DW CAN", "LSFT CAN", "SW CAN" or "LIN",
// one network each, the blocks nested in one form of the page's card. The model page names the four
// forms after its networks. Any record may be null; its form then edits a private value.
class toven3_selectable_network_switch : public selectable_network_switch {
public:
    toven3_selectable_network_switch(const std::string& id, core::value* switch_value, core::value* dwcan,
                                     core::value* lsftcan, core::value* swcan, core::value* lin);
};

} // namespace zar::zel
