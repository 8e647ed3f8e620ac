#pragma once

#include "app/editor/device_settings.hpp"
#include "core/network/net_enables.hpp"

namespace zar::zel {

// The settings page of the Brelo 4-4 (settings code 17), four CAN channels, and of the Brelo 4-2EL
// (code 18), two CAN channels with LIN, K-line and an Ethernet port. Both share one layout.
class brelo4_4_settings : public device_settings {
public:
    explicit brelo4_4_settings(core::device* device);

    const std::vector<core::cm_net>& networks() override;
    core::net_enables* net_enables() override;

private:
    void add_networks();
    void add_terminations();
    void add_communication();

    bool four_channels_;
    // A 32-bit word, then a 16-bit one: bit n is network n for n up to 47.
    core::net_enables enables_;
    // One 64-bit word.
    core::net_enables terminations_;
};

} // namespace zar::zel
