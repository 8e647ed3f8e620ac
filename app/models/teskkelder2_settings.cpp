/*
 * Assembles a media converter page in one constructor, from steps inherited from the media base
 * and one Ethernet form added directly. The port count and option mask below feed the T1S step,
 * and networks() returns a fixed list that has to agree with the ports added here.
 */
#include "app/models/teskkelder2_settings.hpp"

#include "app/models/tesk_link_speeds.hpp"
#include "app/networks/ethernet2_settings.hpp"

namespace zar::zel {
namespace {

using core::cm_net;

const std::vector<cm_net> kelder2_networks = {
    cm_net::dwcan_01, cm_net::dwcan_02, cm_net::lin_01,  cm_net::iso9141_01, cm_net::ethernet_01, cm_net::ae_01,
    cm_net::ae_02,    cm_net::ae_03,    cm_net::mdio_01, cm_net::mdio_02,    cm_net::mdio_03,     cm_net::mdio_04,
};

// One eth_t1 port plus these two makes three, matching AE 01 to AE 03 in the network list and in
// the gPTP call.
constexpr int kelder2_t1s_ports = 2;
// Termination is among the groups here, while frame priority and the decoder switch are not.
constexpr int kelder2_t1s_options = ethernet2_settings::t1s_plca | ethernet2_settings::t1s_csma |
                                    ethernet2_settings::t1s_termination | ethernet2_settings::t1s_special_symbols |
                                    ethernet2_settings::t1s_beacons;

} // namespace

teskkelder2_settings::teskkelder2_settings(core::device* device) : tesk_media_settings(device)
{
    add_can_networks();
    add_iso15765();
    add_lin_and_kline();
    add_logger();
    add_time_sync();
    // Shown even when the layout has no record, over private values.
    add<ethernet2_settings>(core::cm_net_name(cm_net::ethernet_01), tesk_ethernet_link_speeds(), value("eth"), 0);
    add_ethernet_tap();
    add_port(cm_net::ae_01, "eth_t1", tesk_automotive_link_speeds(), ethernet2_settings::link_mode);
    add_t1s_ports(kelder2_t1s_ports, kelder2_t1s_options);
    add_terminations();
    add_gptp({cm_net::ae_01, cm_net::ae_02, cm_net::ae_03});
    add_performance_tests();
    add_reporting();
    add_cmp();
}

const std::vector<core::cm_net>& teskkelder2_settings::networks()
{
    return kelder2_networks;
}

} // namespace zar::zel
