#pragma once

#include "app/editor/device_settings.hpp"
#include "core/network/net_enables.hpp"

namespace zar::zel {

// The settings page of the Tesk-Lusk T1S (settings code 11): a standard Ethernet port, its
// 10BASE-T1S port, gPTP, reporting, performance tests, the logger's boot switch and a tap.
class teskluskt1s_settings : public device_settings {
public:
    explicit teskluskt1s_settings(core::device* device);

    const std::vector<core::cm_net>& networks() override;
    core::net_enables* net_enables() override;

private:
    void add_tap();

    // Two 64-bit words.
    core::net_enables enables_;
};

} // namespace zar::zel
