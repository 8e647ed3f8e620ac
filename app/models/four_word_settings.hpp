#pragma once

#include "app/editor/device_settings.hpp"
#include "core/network/net_enables.hpp"

#include <vector>

namespace zar::zel {

// The base of the pages of the Tesk-Lusk 2, Lusk 3 and Ulver 2, whose network-enable words are
// `net_enables_1` to `_3` of 16 bits and `net_enables_4` of 64.
class four_word_settings : public device_settings {
public:
    // `networks` lives as long as the page.
    four_word_settings(core::device* device, const std::vector<core::cm_net>& networks);

    const std::vector<core::cm_net>& networks() override { return networks_; }
    core::net_enables* net_enables() override { return &enables_; }

private:
    const std::vector<core::cm_net>& networks_;
    core::net_enables enables_;
};

} // namespace zar::zel
