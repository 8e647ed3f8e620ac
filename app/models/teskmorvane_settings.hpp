#pragma once

#include "app/editor/device_settings.hpp"
#include "core/network/net_enables.hpp"

namespace zar::zel {

// The settings page of the Tesk-Morvane logger (settings code 4).
class teskmorvane_settings : public device_settings {
public:
    explicit teskmorvane_settings(core::device* device);

    const std::vector<core::cm_net>& networks() override;
    core::net_enables* net_enables() override;

private:
    void add_terminations();
    void add_taps();

    // Four 16-bit words, then one 64-bit word.
    core::net_enables enables_;
    // One 64-bit word: bit n terminates network n.
    core::net_enables terminations_;
};

} // namespace zar::zel
