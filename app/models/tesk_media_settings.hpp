#pragma once

#include "app/editor/device_settings.hpp"
#include "core/network/net_enables.hpp"

#include <QStringList>
#include <cstdint>

namespace zar::zel {

class ethernet2_settings;

// What the settings pages of the Tesk media converters (Kelder 2, Kelder 3, A2B) share: two 64-bit
// enable words, one 64-bit termination word over DW CAN 01 and 02, and the same small sections.
class tesk_media_settings : public device_settings {
public:
    explicit tesk_media_settings(core::device* device);

    core::net_enables* net_enables() override;

protected:
    void add_can_networks();
    void add_lin_and_kline();
    void add_iso15765();
    // Only the load-script switch: these devices have no logger options of their own.
    void add_logger();
    void add_time_sync();
    void add_terminations();
    void add_performance_tests();
    void add_reporting();
    // An Ethernet form over `field`, titled with the network's name; nothing when the field is absent.
    ethernet2_settings* add_port(core::cm_net net, const char* field, const QStringList& link_speeds, int options);
    // The section is added only when the layout has `eth_gptp`; `ae` are the automotive ports it offers.
    void add_gptp(const std::vector<core::cm_net>& ae);
    // Streams out of Ethernet 01, over the model's networks.
    void add_cmp();
    // The Kelders' tap between Ethernet 01, AE 01 and AE 02.
    void add_ethernet_tap();
    // The 10BASE-T1S ports AE 02 onwards over `eth_t1s_<n>`, each with its group over `t1s_<n>`.
    void add_t1s_ports(int count, int t1s_options);

private:
    core::net_enables enables_;
    core::net_enables terminations_;
};

} // namespace zar::zel
