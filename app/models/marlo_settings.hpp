#pragma once

#include "app/editor/device_settings.hpp"
#include "core/network/net_enables.hpp"

namespace zar::zel {

// The settings page of the Marlo (settings code 26): one CAN line used as dual-wire, fault-tolerant
// or single-wire CAN. Its networks are enabled only through the switch page's forms, so it has no
// "Network Enables" page.
class marlo_settings : public device_settings {
public:
    explicit marlo_settings(core::device* device);

    const std::vector<core::cm_net>& networks() override;
    // Always null.
    core::net_enables* net_enables() override;

private:
    // One 16-bit word each.
    core::net_enables enables_;
    core::net_enables terminations_;
};

} // namespace zar::zel
