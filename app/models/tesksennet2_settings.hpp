#pragma once

#include "app/editor/device_settings.hpp"
#include "core/network/net_enables.hpp"

namespace zar::zel {

// The settings page of the Tesk-Sennet 2 logger (settings code 13): eight CAN networks, three 10G
// Ethernet ports with the frame packer on the third, and the tap over the 10G ports.
class tesksennet2_settings : public device_settings {
public:
    explicit tesksennet2_settings(core::device* device);

    const std::vector<core::cm_net>& networks() override;
    core::net_enables* net_enables() override;

private:
    void add_10g_ports();
    void add_tap();
    void add_terminations();

    // Four 16-bit words, then one 64-bit word.
    core::net_enables enables_;
    // One 64-bit word: bit n terminates network n.
    core::net_enables terminations_;
};

} // namespace zar::zel
