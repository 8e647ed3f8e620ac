/*
 * Holds the choices of a 10G port in display order, each speed written as "speed, duplex" because
 * the link-speed list splits at the comma.
 */
#include "app/networks/ethernet10g_settings.hpp"

namespace zar::zel {
namespace {

const QStringList link_speeds_10g = {
    "Auto Negotiation",   "10Mbps, Full Duplex",  "10Mbps, Half Duplex", "100Mbps, Full Duplex", "100Mbps, Half Duplex",
    "1Gbps, Full Duplex", "2.5Gbps, Full Duplex", "5Gbps, Full Duplex",  "10Gbps, Full Duplex",
};

} // namespace

const QStringList& ethernet10g_link_speeds()
{
    return link_speeds_10g;
}

} // namespace zar::zel
