/*
 * Builds a small logger's settings page entirely in the constructor: the network list goes to the
 * base class, and the body then adds the sections in turn. Fields are looked up by name from the
 * settings record, at the top level with value() and inside nested records with find_path(). Most
 * results are passed on unchecked, so a section may receive null; the ISO 15765 offset is tested
 * first and its group is left out without it.
 */
#include "app/models/teskulver2_settings.hpp"

#include "app/editor/value_path.hpp"
#include "app/networks/ae_settings.hpp"
#include "app/networks/dwcan_settings.hpp"
#include "app/networks/ethernet2_settings.hpp"
#include "app/networks/iso15765.hpp"
#include "app/sections/logger_settings.hpp"
#include "app/sections/performance_tests.hpp"
#include "app/sections/tesk_gptp.hpp"
#include "app/sections/tesk_reporting.hpp"
#include "app/sections/time_sync_settings.hpp"
#include "app/taps/tap_settings.hpp"

namespace zar::zel {
namespace {

using core::cm_net;

const std::vector<cm_net> ulver2_networks = {cm_net::dwcan_01, cm_net::dwcan_08, cm_net::ethernet_01, cm_net::ae_01,
                                             cm_net::ae_02,    cm_net::mdio_01,  cm_net::mdio_02};

// The CAN and AE networks of the list above, without Ethernet and MDIO; a new CAN or AE network
// has to be entered in both lists to be synchronised.
const std::vector<cm_net> ulver2_time_sync_networks = {cm_net::dwcan_01, cm_net::dwcan_08, cm_net::ae_01,
                                                       cm_net::ae_02};

} // namespace

teskulver2_settings::teskulver2_settings(core::device* device) : four_word_settings(device, ulver2_networks)
{
    core::value* root = generic_setting::value.get();

    // The second CAN channel is network DW CAN 08 (enable bit 1).
    add_network<dwcan_settings>(cm_net::dwcan_01, "dwcan_1");
    add_network<dwcan_settings>(cm_net::dwcan_08, "dwcan_2");
    add_network<ethernet2_settings>(cm_net::ethernet_01, "eth");
    // Shown even without their records, without the link speed and PHY mode rows.
    add<ae_settings>(core::cm_net_name(cm_net::ae_01), value("ae_1"),
                     ae_settings::no_link_speed | ae_settings::no_phy_mode);
    add<ae_settings>(core::cm_net_name(cm_net::ae_02), value("ae_2"),
                     ae_settings::no_link_speed | ae_settings::no_phy_mode);
    add<tap_settings>("Ethernet Tap", value("ae_general"), tap_settings::no_tx_messages);
    // The AE ports and the Ethernet port go in as two separate lists of the same type, so their
    // order matters and a swap would still compile.
    add<tesk_gptp>(std::vector<cm_net>{cm_net::ae_01, cm_net::ae_02}, std::vector<cm_net>{cm_net::ethernet_01},
                   value("eth_gptp"));
    add<time_sync_settings>(ulver2_time_sync_networks, value("time_sync"));
    add<tesk_reporting>(tesk_reporting::temperature, value("reporting"));
    // The two switches lie at different depths: the blast test is a top-level field, the latency
    // test sits inside flags.
    add<performance_tests>(performance_tests::fields{
        .blast = value("enable_performance_blast_test"),
        .latency = find_path(root, {"flags", "enable_latency_test"}),
    });
    // This model keeps the offset unsigned.
    if (core::value* offset = value("iso15765_offset"))
        add_group(std::make_unique<iso15765>(offset, true));
    // Only the boot switch is bound to a field on this model; the other two entries are null.
    add<logger_settings>(logger_values{
        .load_script_on_boot = find_path(root, {"flags", "disable_usb_check_on_boot"}),
        .extraction = nullptr,
        .always_log = nullptr,
    });
}

} // namespace zar::zel
