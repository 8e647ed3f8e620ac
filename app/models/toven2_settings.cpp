/*
 * Builds an interface's settings page: the constructor binds the enable words, then adds the
 * logger, network, termination and test sections in turn. Networks with a plain form are listed in
 * small tables that pair a network with its field, while those that share hardware lines go
 * together to one selectable network switch. Optional sections are guarded by a lookup of their
 * field and are left out when it is missing. The enable and termination words are members whose
 * addresses are handed to sections and callers, so they must outlive both uses.
 */
#include "app/models/toven2_settings.hpp"

#include "app/editor/value_path.hpp"
#include "app/models/toven_sections.hpp"
#include "app/network_switches/toven2_selectable_network_switch.hpp"
#include "app/networks/dwcan_settings.hpp"
#include "app/networks/ethernet2_settings.hpp"
#include "app/networks/iso15765.hpp"
#include "app/networks/kline_settings.hpp"
#include "app/networks/lin_settings.hpp"
#include "app/sections/logger_settings.hpp"
#include "app/sections/performance_tests.hpp"
#include "app/sections/text_api.hpp"
#include "app/sections/time_sync_settings.hpp"
#include "app/sections/toven2_misc_io.hpp"
#include "app/storage/storage_disk_section.hpp"
#include "app/terminations/dual_multiset_terminations.hpp"

#include <string>
#include <utility>

namespace zar::zel {
namespace {

using core::cm_net;

// Three words of this width give 48 bits, numbers 0 to 47.
constexpr std::uint32_t enable_word_bits = 16;

// The full set the page reports, including the alternatives of the selectable network, which have
// no plain forms.
const std::vector<cm_net> toven2_networks = {
    cm_net::dwcan_01,    cm_net::dwcan_02,   cm_net::dwcan_03,   cm_net::dwcan_04,   cm_net::dwcan_05,
    cm_net::dwcan_06,    cm_net::dwcan_07,   cm_net::dwcan_08,   cm_net::swcan_01,   cm_net::swcan_02,
    cm_net::lsftcan_01,  cm_net::lsftcan_02, cm_net::lin_01,     cm_net::lin_02,     cm_net::lin_03,
    cm_net::lin_04,      cm_net::iso9141_01, cm_net::iso9141_02, cm_net::iso9141_03, cm_net::iso9141_04,
    cm_net::ethernet_01,
};

constexpr std::uint32_t termination_word_bits = 64;
// Up to two networks of a set may be terminated at once.
constexpr int split_terminations = 2;

// The odd-numbered channels form the first set and the even-numbered ones the second, so each DW
// CAN network belongs to exactly one set and the limit of two counts per set.
const std::vector<cm_net> termination_set_1 = {cm_net::dwcan_01, cm_net::dwcan_03, cm_net::dwcan_05, cm_net::dwcan_07};
const std::vector<cm_net> termination_set_2 = {cm_net::dwcan_02, cm_net::dwcan_04, cm_net::dwcan_06, cm_net::dwcan_08};

const std::vector<cm_net> toven2_time_sync_networks = {cm_net::dwcan_01, cm_net::dwcan_02, cm_net::dwcan_03,
                                                       cm_net::dwcan_04, cm_net::dwcan_05, cm_net::dwcan_06,
                                                       cm_net::dwcan_07, cm_net::dwcan_08};

} // namespace

toven2_settings::toven2_settings(core::device* device) : device_settings(device)
{
    // The order fixes which bits a word holds: bit 35, for example, falls in the third word as its
    // bit 35 - 32 = 3.
    for (const char* word : {"net_enables_1", "net_enables_2", "net_enables_3"})
        enables_.add(value(word), enable_word_bits);

    core::value* root = generic_setting::value.get();
    add<logger_settings>(logger_values{
        .load_script_on_boot = find_path(root, {"flags", "disable_usb_check_on_boot"}),
        .extraction = nullptr,
        .always_log = find_path(root, {"flags", "enable_default_logger"}),
    });

    // DW CAN 06 and 07 are missing here because add_selectable_network passes their records to the
    // switch.
    const std::pair<cm_net, const char*> can_forms[] = {
        {cm_net::dwcan_01, "dwcan_1"}, {cm_net::dwcan_02, "dwcan_2"}, {cm_net::dwcan_03, "dwcan_3"},
        {cm_net::dwcan_04, "dwcan_4"}, {cm_net::dwcan_05, "dwcan_5"}, {cm_net::dwcan_08, "dwcan_8"},
    };
    for (const auto& [net, field] : can_forms)
        add_network<dwcan_settings>(net, field);

    const std::pair<cm_net, const char*> lin_forms[] = {
        {cm_net::lin_01, "lin_1"}, {cm_net::lin_02, "lin_2"}, {cm_net::lin_03, "lin_3"}, {cm_net::lin_04, "lin_4"}};
    for (const auto& [net, field] : lin_forms)
        add_network<lin_settings>(net, field);

    add_kline(cm_net::iso9141_01, 1);
    add_kline(cm_net::iso9141_02, 2);
    add_kline(cm_net::iso9141_03, 3);
    add_kline(cm_net::iso9141_04, 4);

    add_network<ethernet2_settings>(cm_net::ethernet_01, "ethernet_2");

    // Looked up first so that a layout without the offset gets no group; the page takes ownership
    // of the one made here.
    if (core::value* offset = value("iso15765_offset"))
        add_group(std::make_unique<iso15765>(offset));

    add_selectable_network();
    add_terminations();

    if (core::value* text = value("text_api"))
        add<text_api>(uart_and_can_text_api_networks(), text);

    add_storage_disk(*this);

    add<performance_tests>(performance_tests::fields{
        .blast = value("enable_performance_blast_test"),
        .latency = find_path(root, {"flags", "enable_latency_test"}),
    });

    add<time_sync_settings>(toven2_time_sync_networks, value("time_sync"));

    add<toven2_misc_io>(misc_io_fields(*this));
}

const std::vector<core::cm_net>& toven2_settings::networks()
{
    return toven2_networks;
}

core::net_enables* toven2_settings::net_enables()
{
    return &enables_;
}

void toven2_settings::add_selectable_network()
{
    // Six records of one pointer type, in pairs: DW CAN, LSFT CAN, SW CAN. The order is the only
    // thing that ties a record to its network.
    auto* selectable = add<toven2_selectable_network_switch>("Selectable Network", value("can_switch_mode"),
                                                             value("dwcan_6"), value("dwcan_7"), value("lsftcan_1"),
                                                             value("lsftcan_2"), value("swcan_1"), value("swcan_2"));
    // Passes the page's own enable words, which the constructor has filled before it calls this
    // method.
    selectable->name_networks(&enables_);
}

void toven2_settings::add_terminations()
{
    terminations_.add(value("can_terminations"), termination_word_bits);
    // No section is added when no termination word was registered.
    if (terminations_.word_count() > 0)
        add<dual_multiset_terminations>(&terminations_, termination_set_1, termination_set_2, split_terminations);
}

void toven2_settings::add_kline(core::cm_net net, int number)
{
    // One number picks all the fields of a channel: 2 gives kline_2, iso_enable_tester_resistor_2
    // and iso_parity_2.
    const std::string n = std::to_string(number);
    // The temporary name is valid only until this statement ends, so it serves for the lookup and
    // must not be kept.
    auto* form = add_network<kline_settings>(net, ("kline_" + n).c_str());
    if (form == nullptr)
        return;
    // The resistor and parity fields lie outside the K-line record, so they are attached after the
    // form is made; without a form there is nothing to attach them to.
    form->set_tester_resistor(value("iso_enable_tester_resistor_" + n));
    form->set_parity(value("iso_parity_" + n));
}

} // namespace zar::zel
