#pragma once

#include "app/networks/ethernet2_settings.hpp"

#include <QStringList>
#include <string>

namespace zar::zel {

// The link speeds of a 10G port: auto-negotiation, then 10 Mbps to 10 Gbps.
const QStringList& ethernet10g_link_speeds();

// The form of a 10G Ethernet port: the Ethernet port form over the 10G link-speed list.
class ethernet10g_settings : public ethernet2_settings {
public:
    ethernet10g_settings(const std::string& id, core::value* value)
        : ethernet2_settings(id, ethernet10g_link_speeds(), value, 0)
    {}
};

} // namespace zar::zel
