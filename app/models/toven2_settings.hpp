#pragma once

#include "app/editor/device_settings.hpp"
#include "core/network/net_enables.hpp"

namespace zar::zel {

// The settings page of the Orvix TOVEN 2 (settings code 0).
class toven2_settings : public device_settings {
public:
    explicit toven2_settings(core::device* device);

    const std::vector<core::cm_net>& networks() override;
    core::net_enables* net_enables() override;

private:
    void add_kline(core::cm_net net, int number);
    void add_selectable_network();
    void add_terminations();

    // Three 16-bit words: bit n is network n for n up to 47.
    core::net_enables enables_;
    // One 64-bit word: bit n terminates network n.
    core::net_enables terminations_;
};

} // namespace zar::zel
