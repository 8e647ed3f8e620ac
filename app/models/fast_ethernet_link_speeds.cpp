/*
 * Hands out one list of link-speed labels, built on the first call and shared by later callers.
 */
#include "app/models/fast_ethernet_link_speeds.hpp"

namespace zar::zel {

const QStringList& fast_ethernet_link_speeds()
{
    static const QStringList labels = {
        "Auto Negotiation",     "10Mbps, Full Duplex",  "10Mbps, Half Duplex",
        "100Mbps, Full Duplex", "100Mbps, Half Duplex",
    };
    return labels;
}

} // namespace zar::zel
