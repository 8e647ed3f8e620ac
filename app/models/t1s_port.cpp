/*
 * Creates an Ethernet form limited to the single T1S speed, with no form options, attaches its T1S
 * group and returns it for further set-up.
 */
#include "app/models/t1s_port.hpp"

#include "app/editor/group_settings.hpp"
#include "app/models/tesk_link_speeds.hpp"
#include "app/networks/ethernet2_settings.hpp"

namespace zar::zel {

ethernet2_settings* add_t1s_port(group_settings& page, const std::string& title, core::value* ethernet,
                                 core::value* t1s, int t1s_options)
{
    auto* port = page.add<ethernet2_settings>(title, tesk_t1s_link_speeds(), ethernet, 0);
    port->set_t1s(t1s, t1s_options);
    return port;
}

} // namespace zar::zel
