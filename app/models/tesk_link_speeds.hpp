#pragma once

#include <QStringList>

namespace zar::zel {

// The link speeds the Tesk media converters and small Ethernet devices offer on their ports.

// A full Ethernet port.
inline QStringList tesk_ethernet_link_speeds()
{
    return {"Auto Negotiation", "10Mbps, Full Duplex", "100Mbps, Full Duplex", "1Gbps, Full Duplex"};
}

// An automotive Ethernet port (100BASE-T1 or 1000BASE-T1).
inline QStringList tesk_automotive_link_speeds()
{
    return {"Auto Negotiation", "100Mbps, Full Duplex", "1Gbps, Full Duplex"};
}

// A 10BASE-T1S port, which runs only one way.
inline QStringList tesk_t1s_link_speeds()
{
    return {"10Mbps, Half Duplex"};
}

} // namespace zar::zel
