#pragma once

#include "app/editor/group_settings.hpp"
#include "core/network/cm_net.hpp"

#include <string>

namespace zar::core {
struct net_enables;
}

namespace zar::zel {

class net_enable_setting;

// The base of every network form: a group that a "Network Enable" check box can switch on and off.
class network_settings : public group_settings {
public:
    network_settings(const std::string& id, value_type type, core::value* value);

    // Adds the form's "Network Enable" box over the network's bit; the form is enabled only while
    // the bit is set. Nothing is added when the bit lies beyond the words.
    void add_network_enable(core::net_enables* ne, core::cm_net network);

    net_enable_setting* network_enable = nullptr;
    net_enable_setting* shared_pin_partner = nullptr;
    core::net_enables* net_enables = nullptr;
    core::cm_net net = core::cm_net::none;
};

} // namespace zar::zel
