#pragma once

#include "app/editor/device_settings.hpp"
#include "core/network/net_enables.hpp"

namespace zar::zel {

// The settings page of the Brelo 4 Industrial (settings code 19). Its Ethernet port and performance
// tests are always offered, on private values where the block lacks them.
class brelo4_industrial_settings : public device_settings {
public:
    explicit brelo4_industrial_settings(core::device* device);

    const std::vector<core::cm_net>& networks() override;
    core::net_enables* net_enables() override;

private:
    // Three 16-bit words: bit n is network n for n up to 47.
    core::net_enables enables_;
    // One 64-bit word.
    core::net_enables terminations_;
};

} // namespace zar::zel
