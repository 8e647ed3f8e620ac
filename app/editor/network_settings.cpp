/*
 * Adds an enable box to a network form and makes the form's write condition follow that box's bit.
 */
#include "app/editor/network_settings.hpp"

#include "app/editor/net_enable_setting.hpp"
#include "core/network/net_enables.hpp"

#include <memory>

namespace zar::zel {

network_settings::network_settings(const std::string& id, value_type type, core::value* value)
    : group_settings(id, type, value)
{}

void network_settings::add_network_enable(core::net_enables* ne, core::cm_net network)
{
    const core::net_enables::word* word = ne->find_word(network);
    // Leaves network_enable and net_enables null and net at none, so they also tell whether a box
    // was added.
    if (word == nullptr)
        return;
    network_enable = add<net_enable_setting>(network, *word);
    net_enables = ne;
    net = network;
    net_enable_setting* box = network_enable;
    // The condition reads the bit at each call instead of keeping the state from now.
    add_write_condition(box, [box] { return box->get(); });
}

} // namespace zar::zel
