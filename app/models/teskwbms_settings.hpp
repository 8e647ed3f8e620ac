#pragma once

#include "app/editor/device_settings.hpp"
#include "core/network/net_enables.hpp"

namespace zar::zel {

// The settings page of the Tesk-wBMS gateway (settings code 27): its CAN channels, Ethernet port and
// logger. Its Ethernet and logger sections are always offered, on private values where the block
// lacks them.
class teskwbms_settings : public device_settings {
public:
    explicit teskwbms_settings(core::device* device);

    const std::vector<core::cm_net>& networks() override;
    core::net_enables* net_enables() override;

private:
    void add_own_sections();

    // Four 16-bit words, then a 64-bit one.
    core::net_enables enables_;
    // One 64-bit word.
    core::net_enables terminations_;
};

} // namespace zar::zel
