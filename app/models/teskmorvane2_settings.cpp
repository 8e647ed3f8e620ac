/*
 * Builds a logger page whose networks and sections follow the firmware variant given at
 * construction. The constructor first fills networks_, then adds the sections both variants have
 * and calls add_variant_networks() for the rest. Termination, time sync, gPTP and CMP take their
 * networks from networks_, directly or through dwcan_networks(), so that list must be complete
 * before they run.
 */
#include "app/models/teskmorvane2_settings.hpp"

#include "app/editor/value_path.hpp"
#include "app/models/model_sections.hpp"
#include "app/networks/dwcan_settings.hpp"
#include "app/networks/ethernet2_settings.hpp"
#include "app/networks/kline_settings.hpp"
#include "app/networks/lin_settings.hpp"
#include "app/sections/time_sync_settings.hpp"
#include "app/taps/multitap_settings.hpp"
#include "app/terminations/can_terminations.hpp"
#include "core/network/network_lists.hpp"

#include <algorithm>

namespace zar::zel {
namespace {

using core::cm_net;

const QStringList& morvane2_t1_speeds()
{
    static const QStringList speeds = {"Auto Negotiation", "100Mbps, Full Duplex", "1Gbps, Full Duplex"};
    return speeds;
}

const QStringList& morvane2_t1s_speeds()
{
    static const QStringList speeds = {"10Mbps, Half Duplex"};
    return speeds;
}

constexpr int morvane2_t1s_options = 127;

// Four entries are enough because build_networks() goes no higher than DW CAN 04; a fifth would
// have to be added here too, or termination and time sync would leave it out.
bool is_dwcan(cm_net net)
{
    const cm_net dwcans[] = {cm_net::dwcan_01, cm_net::dwcan_02, cm_net::dwcan_03, cm_net::dwcan_04};
    return std::find(std::begin(dwcans), std::end(dwcans), net) != std::end(dwcans);
}

std::string numbered(const char* prefix, int number)
{
    return prefix + std::to_string(number);
}

} // namespace

// Member and parameter share a name: variant(variant) copies the parameter into the member, and in
// the body the bare name means the parameter.
teskmorvane2_settings::teskmorvane2_settings(core::device* device, std::uint32_t variant)
    : device_settings(device), variant(variant)
{
    build_networks();
    add_enable_words(enables_, *this, {"net_enables_1", "net_enables_2"}, 64);

    add_network<dwcan_settings>(cm_net::dwcan_01, "dwcan_1");
    add_network_forms<lin_settings>(*this, {{cm_net::lin_01, "lin_1"},
                                            {cm_net::lin_02, "lin_2"},
                                            {cm_net::lin_03, "lin_3"},
                                            {cm_net::lin_04, "lin_4"},
                                            {cm_net::lin_05, "lin_5"},
                                            {cm_net::lin_06, "lin_6"}});
    add_ae_ports();
    add_variant_networks();
    add_sfp_ports(*this);
    add_network_forms<kline_settings>(*this, {{cm_net::iso9141_01, "kline_1"},
                                              {cm_net::iso9141_02, "kline_2"},
                                              {cm_net::iso9141_03, "kline_3"},
                                              {cm_net::iso9141_04, "kline_4"}});
    add_iso15765(*this);
    if (core::value* sync = value("time_sync"))
        add<time_sync_settings>(dwcan_networks(), sync);
    add_terminations();
    add_gptp(*this, networks_);
    add_storage_disk(*this);
    add_performance_tests(*this, find_path(generic_setting::value.get(), {"flags", "enable_latency_test"}), false);
    add_logger_rows(*this);
    add_temperature_and_fan_reporting(*this);
    add_taps();
    add_cmp(*this, networks_);
}

const std::vector<core::cm_net>& teskmorvane2_settings::networks()
{
    return networks_;
}

core::net_enables* teskmorvane2_settings::net_enables()
{
    return &enables_;
}

// Every range starts at 1, so the last argument is also the count. A nonzero variant gives 4 + 6 +
// 10 + 4 + 2 + 8 + 4 = 38 networks, zero gives 1 + 16 + 8 + 4 + 2 + 8 + 4 = 43.
void teskmorvane2_settings::build_networks()
{
    const bool can_variant = variant != 0;
    // Emptied first so that a second call rebuilds the list instead of doubling it.
    networks_.clear();
    core::append_dwcan_networks(networks_, 1, can_variant ? 4 : 1);
    core::append_lin_networks(networks_, 1, can_variant ? 6 : 16);
    core::append_ae_networks(networks_, 1, can_variant ? 10 : 8);
    core::append_iso9141_networks(networks_, 1, 4);
    core::append_ethernet_networks(networks_, 1, 2);
    core::append_spi_networks(networks_, 1, 8);
    networks_.insert(networks_.end(), {cm_net::mdio_01, cm_net::mdio_02, cm_net::i2c_01, cm_net::i2c_02});
}

// Returns a fresh list in the order of networks_: DW CAN 01 to 04 for a nonzero variant, DW CAN 01
// alone for zero.
std::vector<core::cm_net> teskmorvane2_settings::dwcan_networks() const
{
    std::vector<cm_net> found;
    std::copy_if(networks_.begin(), networks_.end(), std::back_inserter(found), is_dwcan);
    return found;
}

void teskmorvane2_settings::add_ae_ports()
{
    const std::pair<cm_net, int> t1_ports[] = {{cm_net::ae_01, 1}, {cm_net::ae_02, 2}};
    for (const auto& [net, n] : t1_ports) {
        core::value* record = value(numbered("eth_t1_", n));
        if (record == nullptr)
            continue;
        auto* form = add<ethernet2_settings>(core::cm_net_name(net), morvane2_t1_speeds(), record, 0);
        // The spoofing values live in a separate record, ae_1 or ae_2; without it the form stays,
        // only with no spoofing attached.
        if (core::value* spoofing = value(numbered("ae_", n))) {
            form->set_mac_spoofing(find_path(spoofing, {"spoof_addr"}),
                                   find_path(spoofing, {"flags", "mac_spoofing_enabled"}));
        }
    }
    const cm_net t1s_ports[] = {cm_net::ae_03, cm_net::ae_04, cm_net::ae_05,
                                cm_net::ae_06, cm_net::ae_07, cm_net::ae_08};
    // T1S records count from 1 while the networks start at AE 03, so the network number is the
    // record number plus 2: i = 0 pairs AE 03 with eth_t1s_1, i = 5 pairs AE 08 with eth_t1s_6.
    for (int i = 0; i < 6; ++i)
        add_t1s_port(t1s_ports[i], i + 1);
}

void teskmorvane2_settings::add_t1s_port(core::cm_net net, int number)
{
    // Only the eth_t1s_ record decides whether the port gets a form; the option values come from
    // the t1s_ field of the same number.
    core::value* record = value(numbered("eth_t1s_", number));
    if (record == nullptr)
        return;
    auto* form = add<ethernet2_settings>(core::cm_net_name(net), morvane2_t1s_speeds(), record, 0);
    form->set_t1s(value(numbered("t1s_", number)), morvane2_t1s_options);
}

void teskmorvane2_settings::add_variant_networks()
{
    // Adds just what the constructor leaves out: DW CAN 01, LIN 01 to 06 and AE 01 to 08 are
    // common to both variants. The T1S numbering runs on, with records 7 and 8 for AE 09 and AE
    // 10.
    if (variant != 0) {
        add_network_forms<dwcan_settings>(
            *this, {{cm_net::dwcan_02, "dwcan_2"}, {cm_net::dwcan_03, "dwcan_3"}, {cm_net::dwcan_04, "dwcan_4"}});
        add_t1s_port(cm_net::ae_09, 7);
        add_t1s_port(cm_net::ae_10, 8);
        return;
    }
    add_network_forms<lin_settings>(*this, {{cm_net::lin_07, "lin_7"},
                                            {cm_net::lin_08, "lin_8"},
                                            {cm_net::lin_09, "lin_9"},
                                            {cm_net::lin_10, "lin_10"},
                                            {cm_net::lin_11, "lin_11"},
                                            {cm_net::lin_12, "lin_12"},
                                            {cm_net::lin_13, "lin_13"},
                                            {cm_net::lin_14, "lin_14"},
                                            {cm_net::lin_15, "lin_15"},
                                            {cm_net::lin_16, "lin_16"}});
}

// Meant to run once per page, since it adds to terminations_. The section is told how many CAN
// networks there are, 4 or 1 by variant.
void teskmorvane2_settings::add_terminations()
{
    terminations_.add(value("can_terminations_1"), 64);
    if (terminations_.word_count() > 0)
        add<can_terminations>(&terminations_, static_cast<int>(dwcan_networks().size()));
}

void teskmorvane2_settings::add_taps()
{
    core::value* root = generic_setting::value.get();
    using taps = multitap_settings;
    // Ethernet to Ethernet and AE 01 to AE 02 get the wide set, Ethernet to AE 01 or AE 02 loses
    // cut-through, and pairs with a T1S port swap bridge and cut-through for show-tx.
    constexpr int wide = taps::offers_bridge | taps::offers_tc10 | taps::offers_cut_through;
    constexpr int cross = taps::offers_bridge | taps::offers_tc10;
    constexpr int t1s = taps::offers_show_tx | taps::offers_tc10;
    // Each tap names two ports registered earlier in the chain. Reading the first number with the
    // first port and the second with the second, no port repeats a number: Ethernet 01 has 0, 1
    // and 2 in its three taps, AE 03 has 0 and 1.
    add<multitap_settings>("Ethernet Tap")
        ->add_port("Ethernet 01", find_path(root, {"ethernet_1", "extended_flags"}))
        .add_port("Ethernet 02", find_path(root, {"ethernet_2", "extended_flags"}))
        .add_port("AE 01", find_path(root, {"eth_t1_1", "extended_flags"}))
        .add_port("AE 02", find_path(root, {"eth_t1_2", "extended_flags"}))
        .add_port("AE 03", find_path(root, {"eth_t1s_1", "extended_flags"}))
        .add_port("AE 04", find_path(root, {"eth_t1s_2", "extended_flags"}))
        .add_tap("Ethernet 01", "Ethernet 02", 0, 0, wide)
        .add_tap("AE 01", "AE 02", 0, 0, wide)
        .add_tap("Ethernet 01", "AE 01", 1, 1, cross)
        .add_tap("Ethernet 02", "AE 02", 1, 1, cross)
        .add_tap("Ethernet 01", "AE 03", 2, 0, t1s)
        .add_tap("Ethernet 02", "AE 04", 2, 0, t1s)
        .add_tap("AE 01", "AE 03", 2, 1, t1s)
        .add_tap("AE 02", "AE 04", 2, 1, t1s);
}

} // namespace zar::zel
