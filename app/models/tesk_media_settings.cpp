/*
 * Supplies the building blocks from which the pages of several related models are put together.
 * The constructor registers only the enable words; a derived page then calls the add functions it
 * needs, in the order its sections should be added. Many of them look up their record first and
 * add nothing when it is missing, while the logger, time-sync and tap sections are added without
 * such a test. The termination words are shared state that stays empty until add_terminations
 * runs.
 */
#include "app/models/tesk_media_settings.hpp"

#include "app/editor/value_path.hpp"
#include "app/models/t1s_port.hpp"
#include "app/networks/dwcan_settings.hpp"
#include "app/networks/ethernet2_settings.hpp"
#include "app/networks/iso15765.hpp"
#include "app/networks/kline_settings.hpp"
#include "app/networks/lin_settings.hpp"
#include "app/sections/cmp_protocol.hpp"
#include "app/sections/logger_settings.hpp"
#include "app/sections/performance_tests.hpp"
#include "app/sections/tesk_gptp.hpp"
#include "app/sections/tesk_reporting.hpp"
#include "app/sections/time_sync_settings.hpp"
#include "app/taps/multitap_settings.hpp"
#include "app/terminations/can_terminations.hpp"

#include <string>

namespace zar::zel {
namespace {

using core::cm_net;

constexpr std::uint32_t tesk_word_bits = 64;
// DW CAN 01 and DW CAN 02.
constexpr int tesk_can_count = 2;

const std::vector<cm_net> tesk_time_sync_networks = {cm_net::dwcan_01, cm_net::dwcan_02};

} // namespace

tesk_media_settings::tesk_media_settings(core::device* device) : device_settings(device)
{
    // The first word covers bits 0 to 63 and the second continues at bit 64, so they must be added
    // in this order.
    for (const char* word : {"net_enables_1", "net_enables_2"})
        enables_.add(value(word), tesk_word_bits);
}

core::net_enables* tesk_media_settings::net_enables()
{
    return &enables_;
}

void tesk_media_settings::add_can_networks()
{
    add_network<dwcan_settings>(cm_net::dwcan_01, "dwcan_1");
    add_network<dwcan_settings>(cm_net::dwcan_02, "dwcan_2");
}

void tesk_media_settings::add_lin_and_kline()
{
    add_network<lin_settings>(cm_net::lin_01, "lin_1");
    add_network<kline_settings>(cm_net::iso9141_01, "kline_1");
}

void tesk_media_settings::add_iso15765()
{
    if (core::value* offset = value("iso15765_offset"))
        add_group(std::make_unique<iso15765>(offset));
}

void tesk_media_settings::add_logger()
{
    // Only one member is named, so the remaining ones take their default values.
    add<logger_settings>(logger_values{
        .load_script_on_boot = find_path(generic_setting::value.get(), {"flags", "disable_usb_check_on_boot"}),
    });
}

void tesk_media_settings::add_time_sync()
{
    // The record goes in untested, so the section is added even when the layout has no
    // `time_sync`.
    add<time_sync_settings>(tesk_time_sync_networks, value("time_sync"));
}

void tesk_media_settings::add_terminations()
{
    // Each call appends a word, so a page should call this once; a second call would register the
    // same word twice.
    terminations_.add(value("can_terminations"), tesk_word_bits);
    if (terminations_.word_count() > 0)
        add<can_terminations>(&terminations_, tesk_can_count);
}

void tesk_media_settings::add_performance_tests()
{
    core::value* blast = value("enable_performance_blast_test");
    // Unlike the blast test, a field of the root record, the latency switch sits inside `flags`
    // and needs a path lookup. Either one is enough to add the section.
    core::value* latency = find_path(generic_setting::value.get(), {"flags", "enable_latency_test"});
    if (blast != nullptr || latency != nullptr)
        add<performance_tests>(performance_tests::fields{.blast = blast, .latency = latency});
}

void tesk_media_settings::add_reporting()
{
    if (core::value* reporting = value("reporting"))
        add<tesk_reporting>(tesk_reporting::temperature, reporting);
}

void tesk_media_settings::add_gptp(const std::vector<cm_net>& ae)
{
    if (core::value* gptp = value("eth_gptp"))
        add<tesk_gptp>(ae, std::vector<cm_net>{cm_net::ethernet_01}, gptp);
}

void tesk_media_settings::add_cmp()
{
    core::value* global = value("cmp_global");
    core::value* streams = value("cmp_stream_data");
    // networks() is virtual and is not defined by this class, so call this from the derived page's
    // constructor body or later, when the model's own list can be reached.
    if (global != nullptr && streams != nullptr)
        add<cmp_protocol>(networks(), std::vector<std::string>{"Ethernet 01"}, global, streams, nullptr);
}

void tesk_media_settings::add_ethernet_tap()
{
    core::value* root = generic_setting::value.get();
    auto* tap = add<multitap_settings>("Ethernet Tap");
    // The three ports form three pairs, and each pair gets one tap. AE 02 reads `eth_t1s_1`
    // because the T1S records are numbered from AE 02 onwards. A tap names its ports by the titles
    // given to add_port, so the strings must match.
    tap->add_port("Ethernet 01", find_path(root, {"eth", "extended_flags"}))
        .add_port("AE 01", find_path(root, {"eth_t1", "extended_flags"}))
        .add_port("AE 02", find_path(root, {"eth_t1s_1", "extended_flags"}))
        .add_tap("Ethernet 01", "AE 01", 0, 0, 9)
        .add_tap("Ethernet 01", "AE 02", 1, 0, 2)
        .add_tap("AE 01", "AE 02", 1, 1, 6);
}

ethernet2_settings* tesk_media_settings::add_port(cm_net net, const char* field, const QStringList& link_speeds,
                                                  int options)
{
    core::value* record = value(field);
    // Callers that go on to configure the form must test the result, as an absent field gives
    // null.
    if (record == nullptr)
        return nullptr;
    return add<ethernet2_settings>(core::cm_net_name(net), link_speeds, record, options);
}

void tesk_media_settings::add_t1s_ports(int count, int t1s_options)
{
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        // The network number runs one ahead of the record number: i = 1 is AE 02 over `eth_t1s_1`,
        // and i = 3 is AE 04 over `eth_t1s_3`. The sum relies on the AE networks having
        // consecutive enum values from AE 02 up.
        const auto net = static_cast<cm_net>(static_cast<int>(cm_net::ae_02) + i - 1);
        // Only the port's own record decides; the `t1s_<n>` record is passed on even when null. A
        // missing port is skipped without ending the loop, so later ones are still added.
        if (core::value* port = value("eth_t1s_" + n))
            add_t1s_port(*this, core::cm_net_name(net), port, value("t1s_" + n), t1s_options);
    }
}

} // namespace zar::zel
