/*
 * Assembles its page in the constructor alone, out of steps inherited from the media base. The
 * constants below set the number of T1S ports and their option groups, and networks() hands out
 * the fixed list those ports belong to.
 */
#include "app/models/teskkelder3_settings.hpp"

#include "app/models/tesk_link_speeds.hpp"
#include "app/networks/ethernet2_settings.hpp"

namespace zar::zel {
namespace {

using core::cm_net;

const std::vector<cm_net> kelder3_networks = {
    cm_net::dwcan_01, cm_net::dwcan_02, cm_net::lin_01,  cm_net::iso9141_01, cm_net::ethernet_01,
    cm_net::ae_01,    cm_net::ae_02,    cm_net::ae_03,   cm_net::ae_04,      cm_net::ae_05,
    cm_net::ae_06,    cm_net::ae_07,    cm_net::mdio_01, cm_net::mdio_02,    cm_net::spi_01,
    cm_net::spi_02,   cm_net::spi_03,   cm_net::spi_04,  cm_net::spi_05,     cm_net::spi_06,
};

// Added to the single eth_t1 port on AE 01, six give seven, which is AE 01 to AE 07.
constexpr int kelder3_t1s_ports = 6;
// No termination group is offered, so t1s_termination stays out of the mask.
constexpr int kelder3_t1s_options = ethernet2_settings::t1s_plca | ethernet2_settings::t1s_csma |
                                    ethernet2_settings::t1s_special_symbols | ethernet2_settings::t1s_beacons |
                                    ethernet2_settings::t1s_frame_priority | ethernet2_settings::t1s_disable_decoder;

} // namespace

teskkelder3_settings::teskkelder3_settings(core::device* device) : tesk_media_settings(device)
{
    add_can_networks();
    add_iso15765();
    add_lin_and_kline();
    add_logger();
    add_port(cm_net::ethernet_01, "eth", tesk_ethernet_link_speeds(), 0);
    add_ethernet_tap();
    add_port(cm_net::ae_01, "eth_t1", tesk_automotive_link_speeds(), ethernet2_settings::link_mode);
    add_t1s_ports(kelder3_t1s_ports, kelder3_t1s_options);
    add_terminations();
    add_time_sync();
    // Names the same seven AE networks as kelder3_networks, so a change to one list calls for the
    // same change in the other.
    add_gptp({cm_net::ae_01, cm_net::ae_02, cm_net::ae_03, cm_net::ae_04, cm_net::ae_05, cm_net::ae_06, cm_net::ae_07});
    add_performance_tests();
    add_reporting();
    add_cmp();
}

const std::vector<core::cm_net>& teskkelder3_settings::networks()
{
    return kelder3_networks;
}

} // namespace zar::zel
