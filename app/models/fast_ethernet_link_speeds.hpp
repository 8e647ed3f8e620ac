#pragma once

#include <QStringList>

namespace zar::zel {

// The link speeds of an Ethernet port that reaches 100 Mbit/s at most: "Auto Negotiation", then
// 10 and 100 Mbit/s at full and half duplex.
const QStringList& fast_ethernet_link_speeds();

} // namespace zar::zel
