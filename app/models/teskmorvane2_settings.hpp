#pragma once

#include "app/editor/device_settings.hpp"
#include "core/network/net_enables.hpp"

#include <cstdint>
#include <string>

namespace zar::zel {

// The settings page of the Tesk-Morvane 2 logger (settings code 5). Its networks and part of its
// sections follow the firmware variant: nonzero has four CAN networks and ten automotive-Ethernet
// ports, zero one CAN network and sixteen LIN networks.
class teskmorvane2_settings : public device_settings {
public:
    // `variant` is the device's current firmware variant, read off the GUI thread by the caller.
    teskmorvane2_settings(core::device* device, std::uint32_t variant);

    const std::vector<core::cm_net>& networks() override;
    core::net_enables* net_enables() override;

    std::uint32_t variant;

private:
    void build_networks();
    void add_ae_ports();
    void add_t1s_port(core::cm_net net, int number);
    void add_variant_networks();
    void add_terminations();
    void add_taps();
    std::vector<core::cm_net> dwcan_networks() const;

    std::vector<core::cm_net> networks_;
    // Two 64-bit words.
    core::net_enables enables_;
    // One 64-bit word: bit n terminates network n.
    core::net_enables terminations_;
};

} // namespace zar::zel
