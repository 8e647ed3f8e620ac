/*
 * Returns a reference to one fixed network list, built on the first call and shared by later
 * callers.
 */
#include "app/models/lusk_networks.hpp"

namespace zar::zel {

const std::vector<core::cm_net>& lusk_networks()
{
    static const std::vector<core::cm_net> networks = {core::cm_net::ethernet_01, core::cm_net::ae_01,
                                                       core::cm_net::mdio_01};
    return networks;
}

} // namespace zar::zel
