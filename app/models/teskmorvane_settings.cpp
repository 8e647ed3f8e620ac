/*
 * Builds a logger page from shared section helpers and two steps of its own, for the terminations
 * and the Ethernet tap. Its network lists are constants, so networks() returns the same object for
 * every page. The constructor fills enables_ before adding any section, and add_terminations()
 * fills terminations_ just before its section needs it.
 */
#include "app/models/teskmorvane_settings.hpp"

#include "app/editor/value_path.hpp"
#include "app/models/model_sections.hpp"
#include "app/networks/ae_settings.hpp"
#include "app/networks/kline_settings.hpp"
#include "app/networks/lin_settings.hpp"
#include "app/sections/time_sync_settings.hpp"
#include "app/taps/multitap_settings.hpp"
#include "app/terminations/dual_set_terminations.hpp"

namespace zar::zel {
namespace {

using core::cm_net;

// CAN numbering skips from DW CAN 05 to DW CAN 08, so code here must not assume the numbers run
// on.
const std::vector<cm_net> teskmorvane_networks = {
    cm_net::dwcan_01,    cm_net::dwcan_02,   cm_net::dwcan_03,   cm_net::dwcan_04,   cm_net::dwcan_05,
    cm_net::dwcan_08,    cm_net::lin_01,     cm_net::ae_01,      cm_net::ae_02,      cm_net::ethernet_01,
    cm_net::ethernet_02, cm_net::mdio_01,    cm_net::mdio_02,    cm_net::i2c_01,     cm_net::i2c_02,
    cm_net::i2c_03,      cm_net::iso9141_01, cm_net::flexray_1a, cm_net::flexray_1b, cm_net::ethernet_daq,
};

// The two sets do not overlap and together hold the six CAN networks, 4 + 2, that the time sync
// list names.
const std::vector<cm_net> teskmorvane_termination_set_1 = {cm_net::dwcan_01, cm_net::dwcan_02, cm_net::dwcan_03,
                                                           cm_net::dwcan_04};
const std::vector<cm_net> teskmorvane_termination_set_2 = {cm_net::dwcan_05, cm_net::dwcan_08};

const std::vector<cm_net> teskmorvane_time_sync_networks = {cm_net::dwcan_01, cm_net::dwcan_02, cm_net::dwcan_03,
                                                            cm_net::dwcan_04, cm_net::dwcan_05, cm_net::dwcan_08};

} // namespace

teskmorvane_settings::teskmorvane_settings(core::device* device) : device_settings(device)
{
    add_tesk_enable_words(enables_, *this);

    add_dwcan_forms_1_to_5_and_8(*this);
    add_network<lin_settings>(cm_net::lin_01, "lin_1");
    add_network<kline_settings>(cm_net::iso9141_01, "kline_1");
    add_ae_forms(*this, 2, ae_settings::no_spoofing_source, false);
    add_sfp_ports(*this);
    add_iso15765(*this);
    add_terminations();
    add_gptp(*this, teskmorvane_networks);
    add_taps();
    add_performance_tests(*this, find_path(generic_setting::value.get(), {"flags", "enable_latency_test"}), false);
    add_temperature_and_fan_reporting(*this);
    add_logger_rows(*this);
    add_storage_disk(*this);
    if (core::value* sync = value("time_sync"))
        add<time_sync_settings>(teskmorvane_time_sync_networks, sync);
    add_cmp(*this, teskmorvane_networks);
}

const std::vector<core::cm_net>& teskmorvane_settings::networks()
{
    return teskmorvane_networks;
}

core::net_enables* teskmorvane_settings::net_enables()
{
    return &enables_;
}

void teskmorvane_settings::add_terminations()
{
    // Must come before the word count is tested, and run once per page, as it adds to whatever
    // terminations_ holds.
    terminations_.add(value("can_terminations_1"), 64);
    if (terminations_.word_count() > 0)
        add<dual_set_terminations>(&terminations_, teskmorvane_termination_set_1, teskmorvane_termination_set_2);
}

void teskmorvane_settings::add_taps()
{
    core::value* root = generic_setting::value.get();
    using taps = multitap_settings;
    // The flags sit in differently named fields: extended_flags in the Ethernet records, flags in
    // the AE ones. TC10 is offered only between the two Ethernet ports, and cut-through only
    // between ports of the same kind. Each port joins two taps, numbered 0 and 1 on its side: AE
    // 01 has 0 with AE 02 and 1 with Ethernet 01.
    add<multitap_settings>("Ethernet Tap")
        ->add_port("Ethernet 01", find_path(root, {"ethernet_1", "extended_flags"}))
        .add_port("Ethernet 02", find_path(root, {"ethernet_2", "extended_flags"}))
        .add_port("AE 01", find_path(root, {"ae_1", "flags"}))
        .add_port("AE 02", find_path(root, {"ae_2", "flags"}))
        .add_tap("Ethernet 01", "Ethernet 02", 0, 0, taps::offers_bridge | taps::offers_tc10 | taps::offers_cut_through)
        .add_tap("AE 01", "AE 02", 0, 0, taps::offers_bridge | taps::offers_cut_through)
        .add_tap("Ethernet 01", "AE 01", 1, 1, taps::offers_bridge)
        .add_tap("Ethernet 02", "AE 02", 1, 1, taps::offers_bridge);
}

} // namespace zar::zel
