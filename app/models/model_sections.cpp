/*
 * Holds free functions that model pages call to add the sections they have in common. A typical
 * one looks up a field of the page's record and adds its section only if the field is there, so
 * one call serves layouts with and without it. The functions keep no state between calls; what
 * they add goes to the page or to the enable words passed in. Sections follow the order of the
 * calls, which is therefore up to the calling page.
 */
#include "app/models/model_sections.hpp"

#include "app/editor/value_path.hpp"
#include "app/networks/ae_settings.hpp"
#include "app/networks/dwcan_settings.hpp"
#include "app/networks/iso15765.hpp"
#include "app/networks/sfp_port_settings.hpp"
#include "app/sections/cmp_protocol.hpp"
#include "app/sections/logger_settings.hpp"
#include "app/sections/performance_tests.hpp"
#include "app/sections/tesk_gptp.hpp"
#include "app/sections/tesk_reporting.hpp"
#include "core/network/net_enables.hpp"
#include "core/network/network_lists.hpp"

#include <algorithm>
#include <iterator>
#include <string>

namespace zar::zel {

void add_enable_words(core::net_enables& enables, device_settings& page, std::initializer_list<const char*> words,
                      std::uint32_t bits)
{
    // Words are appended in list order, and that order decides which bits they cover, so
    // reordering a caller's list would move networks to other bits.
    for (const char* word : words)
        enables.add(page.value(word), bits);
}

void add_tesk_enable_words(core::net_enables& enables, device_settings& page)
{
    // These four words cover bits 0 to 63 of an empty list, so the 64-bit word added next starts
    // at bit 64.
    add_enable_words(enables, page, {"net_enables_1", "net_enables_2", "net_enables_3", "net_enables_4"}, 16);
    add_enable_words(enables, page, {"net_enables_5"}, 64);
}

void add_dwcan_forms_1_to_5_and_8(device_settings& page)
{
    using core::cm_net;
    add_network_forms<dwcan_settings>(page, {{cm_net::dwcan_01, "dwcan_1"},
                                             {cm_net::dwcan_02, "dwcan_2"},
                                             {cm_net::dwcan_03, "dwcan_3"},
                                             {cm_net::dwcan_04, "dwcan_4"},
                                             {cm_net::dwcan_05, "dwcan_5"},
                                             {cm_net::dwcan_08, "dwcan_8"}});
}

void add_iso15765(device_settings& page, bool unsigned_offset)
{
    if (core::value* offset = page.value("iso15765_offset"))
        page.add_group(std::make_unique<iso15765>(offset, unsigned_offset));
}

void add_ae_forms(device_settings& page, int count, int options, bool always)
{
    std::vector<core::cm_net> nets;
    // Numbering starts at 1, so form n takes its title from entry n - 1: with a count of 3, `ae_3`
    // goes with nets[2], AE 03.
    core::append_ae_networks(nets, 1, count);
    for (int n = 1; n <= count; ++n) {
        core::value* record = page.value("ae_" + std::to_string(n));
        if (record != nullptr || always)
            page.add<ae_settings>(core::cm_net_name(nets[static_cast<std::size_t>(n - 1)]), record, options);
    }
}

void add_performance_tests(device_settings& page, core::value* latency, bool always)
{
    core::value* blast = page.value("enable_performance_blast_test");
    // One field is enough to bring up the section; the other is then passed on as null. `latency`
    // is looked up by the caller and may be null too.
    if (always || blast != nullptr || latency != nullptr)
        page.add<performance_tests>(performance_tests::fields{.blast = blast, .latency = latency});
}

void add_temperature_and_fan_reporting(device_settings& page)
{
    if (core::value* reporting = page.value("reporting"))
        page.add<tesk_reporting>(tesk_reporting::temperature | tesk_reporting::fan_speed, reporting);
}

void add_logger_rows(device_settings& page)
{
    if (!page.has_value("logger"))
        return;
    // The boot switch is looked up under `flags`, not `logger`, so the test above says nothing
    // about whether it exists.
    core::value* root = page.generic_setting::value.get();
    page.add<logger_settings>(logger_values{
        .load_script_on_boot = find_path(root, {"flags", "disable_usb_check_on_boot"}),
        .extraction = find_path(root, {"logger", "disable_extraction_timeout"}),
        .always_log = nullptr,
    });
}

void add_sfp_ports(device_settings& page)
{
    constexpr int sfp_t1s_options = 31;
    const char* const ports[][3] = {{"SFP Ethernet 01", "ethernet_1", "sfp_t1s_1"},
                                    {"SFP Ethernet 02", "ethernet_2", "sfp_t1s_2"}};
    // One row ties a title to its two fields: the second port is "SFP Ethernet 02" and reads
    // `ethernet_2` and `sfp_t1s_2`. Only the Ethernet record decides whether the form is added;
    // the T1S record is handed on even when null.
    for (const auto& [id, field, t1s] : ports) {
        if (core::value* record = page.value(field)) {
            page.add<sfp_port_settings>(id, page.settings, field, sfp_port_link_speeds(), record)
                ->set_t1s(page.value(t1s), sfp_t1s_options);
        }
    }
}

tesk_gptp* add_gptp(device_settings& page, const std::vector<core::cm_net>& networks)
{
    core::value* gptp = page.value("eth_gptp");
    if (gptp == nullptr)
        return nullptr;
    std::vector<core::cm_net> ae;
    std::vector<core::cm_net> ethernet;
    // The two passes keep the order of `networks`, and a network that meets neither test, such as
    // a CAN channel, is left out of both lists.
    std::copy_if(networks.begin(), networks.end(), std::back_inserter(ae), core::is_ae_network);
    std::copy_if(networks.begin(), networks.end(), std::back_inserter(ethernet), core::is_ethernet_network);
    return page.add<tesk_gptp>(ae, ethernet, gptp);
}

void add_cmp(device_settings& page, const std::vector<core::cm_net>& networks)
{
    core::value* global = page.value("cmp_global");
    core::value* streams = page.value("cmp_stream_data");
    // Both records are required: with only one of them in the layout no section is added.
    if (global != nullptr && streams != nullptr)
        page.add<cmp_protocol>(networks, std::vector<std::string>{"Ethernet 01", "Ethernet 02"}, global, streams,
                               nullptr);
}

} // namespace zar::zel
