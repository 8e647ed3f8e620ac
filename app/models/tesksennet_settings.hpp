#pragma once

#include "app/editor/device_settings.hpp"
#include "core/network/net_enables.hpp"

namespace zar::zel {

// The settings page of the Tesk-Sennet logger (settings code 12). Most of its sections are shown
// whether or not the device's layout has their fields.
class tesksennet_settings : public device_settings {
public:
    explicit tesksennet_settings(core::device* device);

    const std::vector<core::cm_net>& networks() override;
    core::net_enables* net_enables() override;

private:
    void add_selectable_network();

    // Four 16-bit words, then one 64-bit word.
    core::net_enables enables_;
};

} // namespace zar::zel
