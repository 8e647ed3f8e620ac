#pragma once

#include "app/editor/list_setting.hpp"
#include "app/editor/network_settings.hpp"

#include <string>

namespace zar::zel {

// The "Link Speed" list of an automotive Ethernet port, bound to `flags.link_speed`. The PHYs do not
// run at 10 Mbit/s, so that speed is not offered; a stored "10Mbps" shows no selection.
class ae_link_speed_setting : public list_setting {
public:
    ae_link_speed_setting(const std::string& id, core::value* value);
};

// The form of one automotive Ethernet port: PHY master/slave mode, link speed, PHY mode, frame
// preemption and MAC address spoofing.
class ae_settings : public network_settings {
public:
    // Bits of the options mask: each leaves rows out.
    static constexpr int no_link_speed = 1;
    static constexpr int no_phy_mode = 2;
    // Leaves out "Spoofing Direction" and "Original MAC Address".
    static constexpr int no_spoofing_source = 4;

    ae_settings(const std::string& id, core::value* value, int options);

    ui_type get_ui_type() const override { return ui_type::section; }
    QWidget* init_ui(QWidget* parent) override;

    int options;

private:
    void make_parts();

    generic_setting* preemption_ = nullptr;
    generic_setting* mac_spoofing_ = nullptr;
    std::vector<generic_setting*> rows_;
};

} // namespace zar::zel
