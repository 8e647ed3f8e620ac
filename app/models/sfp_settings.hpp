#pragma once

#include "app/editor/device_settings.hpp"

namespace zar::zel {

// The settings page of an SFP module (settings codes 28 to 32): "Phy Config" with the rows and link
// speeds of the module type and, for the KM-D, "T1S Config". A module has no networks to enable.
class sfp_settings : public device_settings {
public:
    explicit sfp_settings(core::device* device);

    const std::vector<core::cm_net>& networks() override;
    core::net_enables* net_enables() override { return nullptr; }

private:
    void add_phy_config(const std::vector<std::string>& link_speeds, int options, bool with_t1s);
};

} // namespace zar::zel
