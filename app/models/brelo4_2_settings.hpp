#pragma once

#include "app/editor/device_settings.hpp"
#include "core/network/net_enables.hpp"

namespace zar::zel {

// The settings page of the Brelo 4-1 (settings code 15) and 4-2 (code 16). The 4-1's block holds a
// second CAN channel and terminations too, but the page offers neither.
class brelo4_2_settings : public device_settings {
public:
    explicit brelo4_2_settings(core::device* device);

    const std::vector<core::cm_net>& networks() override;
    core::net_enables* net_enables() override;

private:
    bool two_channels_;
    // One 64-bit word each.
    core::net_enables enables_;
    core::net_enables terminations_;
};

} // namespace zar::zel
