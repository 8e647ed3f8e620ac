/*
 * Assembles a logger's settings page in its constructor, mostly by passing looked-up fields
 * straight on to the sections, so a section may be handed null for a field the layout lacks. The
 * enable words are bound first, because the selectable network switch added later is given their
 * address. DW CAN 06 and 07 and both SW CAN networks are reached through that switch instead of
 * forms of their own.
 */
#include "app/models/tesksennet_settings.hpp"

#include "app/editor/value_path.hpp"
#include "app/models/model_sections.hpp"
#include "app/network_switches/tesksennet_selectable_network_switch.hpp"
#include "app/networks/ae_settings.hpp"
#include "app/networks/ethernet2_settings.hpp"
#include "app/networks/kline_settings.hpp"
#include "app/networks/lin_settings.hpp"
#include "app/sections/logger_settings.hpp"
#include "app/sections/tesk_reporting.hpp"
#include "app/sections/tesksennet_misc_io.hpp"
#include "app/sections/time_sync_settings.hpp"
#include "app/taps/tap_settings.hpp"

namespace zar::zel {
namespace {

using core::cm_net;

// Holds the alternatives of the selectable network too, DW CAN 06 and 07 and SW CAN 01 and 02,
// although they share one switch on the page.
const std::vector<cm_net> tesksennet_networks = {
    cm_net::dwcan_01, cm_net::dwcan_02,   cm_net::dwcan_03,     cm_net::dwcan_04,    cm_net::dwcan_05,
    cm_net::dwcan_06, cm_net::dwcan_07,   cm_net::dwcan_08,     cm_net::swcan_01,    cm_net::swcan_02,
    cm_net::lin_01,   cm_net::iso9141_01, cm_net::ethernet_daq, cm_net::ethernet_01, cm_net::ethernet_02,
    cm_net::ae_01,    cm_net::ae_02,      cm_net::ae_03,        cm_net::ae_04,       cm_net::ae_05,
    cm_net::ae_06,    cm_net::ae_07,      cm_net::ae_08,        cm_net::ae_09,       cm_net::ae_10,
    cm_net::ae_11,    cm_net::ae_12,      cm_net::mdio_01,      cm_net::mdio_02,     cm_net::mdio_03,
    cm_net::mdio_04,  cm_net::mdio_05,
};

// A subset of the list above: the DW CAN and AE networks only. A network added above joins time
// synchronisation only if it is added here as well.
const std::vector<cm_net> tesksennet_time_sync_networks = {
    cm_net::dwcan_01, cm_net::dwcan_02, cm_net::dwcan_03, cm_net::dwcan_04, cm_net::dwcan_05,
    cm_net::dwcan_06, cm_net::dwcan_07, cm_net::dwcan_08, cm_net::ae_01,    cm_net::ae_02,
    cm_net::ae_03,    cm_net::ae_04,    cm_net::ae_05,    cm_net::ae_06,    cm_net::ae_07,
    cm_net::ae_08,    cm_net::ae_09,    cm_net::ae_10,    cm_net::ae_11,    cm_net::ae_12,
};

} // namespace

tesksennet_settings::tesksennet_settings(core::device* device) : device_settings(device)
{
    add_tesk_enable_words(enables_, *this);

    // Numbers 6 and 7 are left out because their records go to the switch that
    // add_selectable_network makes.
    add_dwcan_forms_1_to_5_and_8(*this);
    add_selectable_network();
    add_network_forms<ethernet2_settings>(*this,
                                          {{cm_net::ethernet_01, "ethernet_1"}, {cm_net::ethernet_02, "ethernet_2"}});
    add_network<lin_settings>(cm_net::lin_01, "lin_1");
    add_network<kline_settings>(cm_net::iso9141_01, "kline_1");
    // The count 12 matches ae_01 to ae_12 in the network list; the two options are bits joined
    // with a bitwise or.
    add_ae_forms(*this, 12, ae_settings::no_link_speed | ae_settings::no_phy_mode, true);
    // The Sennet alone stores the shift unsigned.
    add_iso15765(*this, true);
    add_gptp(*this, tesksennet_networks);
    // The latency switch is a top-level field in this layout, so value() finds it without a path
    // through a flags record.
    add_performance_tests(*this, value("enable_latency_test"), true);
    add<tesk_reporting>(tesk_reporting::pelk2_gps | tesk_reporting::temperature | tesk_reporting::misc_io,
                        value("reporting"));
    add_storage_disk(*this);
    // Only the extraction timeout is bound to a field; it is nested in the logger record, hence
    // the path from the root.
    add<logger_settings>(logger_values{
        .load_script_on_boot = nullptr,
        .extraction = find_path(generic_setting::value.get(), {"logger", "disable_extraction_timeout"}),
        .always_log = nullptr,
    });
    add<time_sync_settings>(tesksennet_time_sync_networks, value("time_sync"));
    add<tesksennet_misc_io>(tesksennet_misc_io_values{
        .pin_modes = value("misc_io_initial_ddr"),
        .analog_enable = value("misc_io_analog_enable"),
        .voltages = value("misc_io_initial_latch"),
    });
    add<tap_settings>("Ethernet Tap", value("ae_general"), 0);
}

const std::vector<core::cm_net>& tesksennet_settings::networks()
{
    return tesksennet_networks;
}

core::net_enables* tesksennet_settings::net_enables()
{
    return &enables_;
}

void tesksennet_settings::add_selectable_network()
{
    // The records are pointers of one type, in the order DW CAN 6 and 7, then SW CAN 1 and 2. The
    // compiler would accept a swapped pair, which would put a record under the wrong network.
    auto* selectable =
        add<tesksennet_selectable_network_switch>("Selectable Network", value("can_switch_mode"), value("dwcan_6"),
                                                  value("dwcan_7"), value("swcan_1"), value("swcan_2"));
    // The switch gets the address of the page's own enable words, the same ones net_enables()
    // returns, so both act on one state.
    selectable->name_networks(&enables_);
}

} // namespace zar::zel
