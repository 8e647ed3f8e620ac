/*
 * Builds one settings page for a family of models that share a layout style but differ in their
 * networks. The settings code selects the network list before anything else, and later steps read
 * that list to count terminations, pick the AE ports and filter time synchronisation. The code
 * also decides how many forms to try, while many other sections depend on whether their field is
 * present. The enable words are shared with the FlexRay section, the selectable network switches
 * and callers of net_enables(), so they are filled first and live as long as the page.
 */
#include "app/models/toven3_settings.hpp"

#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"
#include "app/editor/value_path.hpp"
#include "app/models/t1s_port.hpp"
#include "app/models/toven_sections.hpp"
#include "app/network_switches/toven3_selectable_network_switch.hpp"
#include "app/networks/dwcan_settings.hpp"
#include "app/networks/ethernet2_settings.hpp"
#include "app/networks/flexray_settings.hpp"
#include "app/networks/iso15765.hpp"
#include "app/networks/kline_settings.hpp"
#include "app/networks/lin_settings.hpp"
#include "app/sections/cmp_protocol.hpp"
#include "app/sections/performance_tests.hpp"
#include "app/sections/tesk_gptp.hpp"
#include "app/sections/text_api.hpp"
#include "app/sections/time_sync_settings.hpp"
#include "app/sections/toven3_linux.hpp"
#include "app/sections/toven3_misc_io.hpp"
#include "app/storage/storage_disk_section.hpp"
#include "app/terminations/can_terminations.hpp"
#include "core/device/components/software_updater.hpp"
#include "core/device/device.hpp"
#include "core/network/network_lists.hpp"
#include "core/settings/settings_code.hpp"
#include "core/value/value_conversions.hpp"

#include <algorithm>
#include <climits>
#include <string>

namespace zar::zel {
namespace {

using core::cm_net;
namespace codes = core::settings_codes;

constexpr std::uint32_t word_bits = 64;

// Every 10BASE-T1S group but the termination.
constexpr int toven3_t1s_groups = 123;

// The candidates for time synchronisation; add_time_sync drops those the current model does not
// have.
const std::vector<cm_net> toven3_time_sync_networks = {cm_net::dwcan_01, cm_net::dwcan_02, cm_net::dwcan_03,
                                                       cm_net::dwcan_04, cm_net::dwcan_05, cm_net::dwcan_06,
                                                       cm_net::dwcan_07, cm_net::dwcan_08};

// The networks first..last of one kind, by their numbers.
std::vector<cm_net> numbered(void (*append)(std::vector<cm_net>&, int, int), int first, int last)
{
    // Both ends are included, so with first = 1 network n sits at index n - 1. The loops in
    // add_networks and add_t1s_ports count on that.
    std::vector<cm_net> made;
    append(made, first, last);
    return made;
}

std::string field_name(const char* prefix, int number)
{
    // For example, "lin_" and 7 give "lin_7".
    return prefix + std::to_string(number);
}

} // namespace

// The list is made in the initialiser because the add_ methods called from the body read it. The
// device is dereferenced for its code at once, so it must not be null.
toven3_settings::toven3_settings(core::device* device)
    : device_settings(device), networks_(network_list(device->model()))
{
    // The order matters: the first word holds bits 0 to 63, the second the 64 bits after them.
    enables_.add(value("net_enables_1"), word_bits);
    enables_.add(value("net_enables_2"), word_bits);

    add_networks();
    if (core::value* offset = value("iso15765_offset"))
        add_group(std::make_unique<iso15765>(offset));
    // The field names and the networks are parallel lists: the entry at one index of the first is
    // the record of the network at the same index of the second.
    add_selectable_network("Selectable Network 01", "selectable_network_1",
                           {"dwcan_14", "lsftcan_1", "swcan_2", "lin_8"},
                           {cm_net::dwcan_14, cm_net::lsftcan_01, cm_net::swcan_02, cm_net::lin_08});
    // The SW CAN and LIN numbers run against the switch numbers: this second switch has SW CAN 01
    // and LIN 07, the first has SW CAN 02 and LIN 08.
    add_selectable_network("Selectable Network 02", "selectable_network_2",
                           {"dwcan_15", "lsftcan_2", "swcan_1", "lin_7"},
                           {cm_net::dwcan_15, cm_net::lsftcan_02, cm_net::swcan_01, cm_net::lin_07});
    add_terminations();
    add_gptp();
    if (core::value* text = value("text_api"))
        add<text_api>(uart_and_can_text_api_networks(), text);
    add_cmp();
    add_linux();
    add_storage_disk(*this);
    add_performance_tests();
    add_time_sync();
    add<toven3_misc_io>(misc_io_fields(*this));
}

// Depends on the code alone, not on the fields of the record, so it can run before the members are
// filled. The order of the appends is the order in which networks() lists them.
std::vector<cm_net> toven3_settings::network_list(core::settings_code code)
{
    std::vector<cm_net> list;
    // The same four networks go to two of the models, so they are kept in one place.
    const auto add_fault_tolerant_cans = [&list] {
        list.insert(list.end(), {cm_net::lsftcan_01, cm_net::lsftcan_02, cm_net::swcan_01, cm_net::swcan_02});
    };
    switch (code) {
    case codes::toven3:
        core::append_dwcan_networks(list, 1, 16);
        core::append_lin_networks(list, 1, 8);
        core::append_iso9141_networks(list, 1, 2);
        core::append_ethernet_networks(list, 1, 3);
        add_fault_tolerant_cans();
        break;
    // These two models differ only in Ethernet: the first gets ports 1 and 2, the second port 1.
    case codes::salk2:
    case codes::orvix_tramel:
        core::append_dwcan_networks(list, 1, 8);
        core::append_lin_networks(list, 1, 2);
        core::append_iso9141_networks(list, 1, 2);
        core::append_ethernet_networks(list, 1, code == codes::salk2 ? 2 : 1);
        break;
    // Stops at DW CAN 15 and has no LSFT or SW CAN networks, unlike the base model.
    case codes::toven3_flexray:
        core::append_dwcan_networks(list, 1, 15);
        core::append_lin_networks(list, 1, 4);
        core::append_iso9141_networks(list, 1, 4);
        core::append_ethernet_networks(list, 1, 3);
        list.insert(list.end(), {cm_net::flexray_01, cm_net::flexray_02, cm_net::flexray_1a, cm_net::flexray_1b,
                                 cm_net::flexray_2a, cm_net::flexray_2b});
        break;
    // The only case that adds AE networks, so add_gptp finds AE ports on this model alone.
    case codes::toven3_t1s_lin:
        core::append_dwcan_networks(list, 1, 8);
        core::append_lin_networks(list, 1, 10);
        core::append_iso9141_networks(list, 1, 4);
        core::append_ethernet_networks(list, 1, 2);
        core::append_ae_networks(list, 1, 8);
        add_fault_tolerant_cans();
        break;
    // A code without a case leaves the list empty; the termination count is then 0 and time
    // synchronisation has no networks to offer.
    default:
        break;
    }
    return list;
}

const std::vector<cm_net>& toven3_settings::networks()
{
    return networks_;
}

core::net_enables* toven3_settings::net_enables()
{
    return &enables_;
}

bool toven3_settings::code_is(std::initializer_list<core::settings_code> codes) const
{
    return std::find(codes.begin(), codes.end(), device->model()) != codes.end();
}

void toven3_settings::add_networks()
{
    // DW CAN 14 and 15 have forms of their own only on the FlexRay model; elsewhere they sit on the
    // selectable networks.
    const std::vector<cm_net> cans = numbered(core::append_dwcan_networks, 1, 16);
    // Tries the same numbers on each model without looking at networks_; only 14 and 15 depend on
    // the settings code.
    for (int n = 1; n <= 16; ++n) {
        if ((n == 14 || n == 15) && !code_is({codes::toven3_flexray}))
            continue;
        add_network<dwcan_settings>(cans[static_cast<std::size_t>(n - 1)], field_name("dwcan_", n).c_str());
    }
    const std::vector<cm_net> lins = numbered(core::append_lin_networks, 1, 10);
    // LIN 07 and 08 belong to the selectable networks, so most models stop at 6. The T1S model
    // goes on to 10 and tries them as plain forms too.
    const int last_lin = code_is({codes::toven3_t1s_lin}) ? 10 : 6;
    for (int n = 1; n <= last_lin; ++n)
        add_network<lin_settings>(lins[static_cast<std::size_t>(n - 1)], field_name("lin_", n).c_str());
    const std::vector<cm_net> klines = numbered(core::append_iso9141_networks, 1, 4);
    // Follows network_list: four ISO 9141 networks on the FlexRay and T1S models, two on the
    // others.
    const int last_kline = code_is({codes::toven3_flexray, codes::toven3_t1s_lin}) ? 4 : 2;
    for (int n = 1; n <= last_kline; ++n)
        add_network<kline_settings>(klines[static_cast<std::size_t>(n - 1)], field_name("kline_", n).c_str());
    add_flexray();
    const std::vector<cm_net> ethernets = numbered(core::append_ethernet_networks, 1, 3);
    for (int n = 1; n <= 3; ++n)
        add_network<ethernet2_settings>(ethernets[static_cast<std::size_t>(n - 1)],
                                        field_name("ethernet_2_", n).c_str());
    add_t1s_ports();
}

// Finds the module's number in the versions of the device's components. It falls back to 1 in
// three cases: no record with the module's name, no component_info property in it, or a property
// that cannot be read as a number.
int toven3_settings::flexray_module(const std::vector<core::component_info>& components)
{
    const auto record = std::find_if(components.begin(), components.end(),
                                     [](const core::component_info& c) { return c.name == "PALK-02-F"; });
    if (record == components.end())
        return 1;
    const auto info = record->properties.find("component_info");
    if (info == record->properties.end() || !core::is_uint64_convertible(info->second))
        return 1;
    // Clamped while still 64 bits wide, because a larger number would not fit an int: 3 stays 3,
    // but 5000000000 becomes 2147483647.
    return static_cast<int>(std::min<std::uint64_t>(core::to_uint64(info->second), INT_MAX));
}

void toven3_settings::add_flexray()
{
    // Needs the right model and both fields; if one of the three is missing, the page has no
    // FlexRay section.
    core::value* mode = value("flex_mode");
    core::value* termination = value("flex_termination");
    if (!code_is({codes::toven3_flexray}) || mode == nullptr || termination == nullptr)
        return;
    // The versions the view read with the device; the page never asks the device while it is built.
    const device_view* view = view_of(*device);
    // Without a view there are no versions to search, so the module is 1, the same fallback
    // flexray_module uses.
    const int module = view != nullptr ? flexray_module(view->component_versions()) : 1;
    add<flexray_settings>(module, &enables_, mode, termination);
}

void toven3_settings::add_t1s_ports()
{
    // The ports are tied to the settings code, so their fields are not even looked up on other
    // models.
    if (!code_is({codes::toven3_t1s_lin}))
        return;
    const std::vector<cm_net> ports = numbered(core::append_ae_networks, 1, 8);
    for (int n = 1; n <= 8; ++n) {
        // Each port draws on two records with the same number: port 3 uses eth_t1s_3 and t1s_3 and
        // is titled with the name of AE 03.
        add_t1s_port(*this, core::cm_net_name(ports[static_cast<std::size_t>(n - 1)]), value(field_name("eth_t1s_", n)),
                     value(field_name("t1s_", n)), toven3_t1s_groups);
    }
}

void toven3_settings::add_selectable_network(const char* title, const char* switch_field,
                                             const std::array<const char*, 4>& fields,
                                             const std::vector<cm_net>& networks)
{
    // The switch value alone decides whether the page appears. The four records are passed on
    // unchecked, so some of them may be null.
    core::value* chosen = value(switch_field);
    if (chosen == nullptr)
        return;
    auto* page = add<toven3_selectable_network_switch>(title, chosen, value(fields[0]), value(fields[1]),
                                                       value(fields[2]), value(fields[3]));
    // Must follow the order of fields. The list is a temporary from the constructor's call and is
    // gone once this method has returned.
    page->name_networks(networks, &enables_);
}

void toven3_settings::add_terminations()
{
    // Both words are offered before the count is tested, so the section appears if at least one of
    // them was registered.
    terminations_.add(value("can_terminations_1"), word_bits);
    terminations_.add(value("can_terminations_2"), word_bits);
    if (terminations_.word_count() == 0)
        return;
    // Counted from the model's list instead of a constant: 16 on the base model, 15 with FlexRay
    // and 8 on the others that have a case in network_list.
    const auto count = std::count_if(networks_.begin(), networks_.end(), core::is_dwcan_network);
    add<can_terminations>(&terminations_, static_cast<int>(count));
}

void toven3_settings::add_gptp()
{
    core::value* gptp = value("eth_gptp");
    if (gptp == nullptr)
        return;
    std::vector<cm_net> ae;
    // Keeps the order of networks_. On a model without AE networks the result is empty, and the
    // section is still added with the Ethernet ports.
    std::copy_if(networks_.begin(), networks_.end(), std::back_inserter(ae), core::is_ae_network);
    add<tesk_gptp>(ae, std::vector<cm_net>{cm_net::ethernet_01, cm_net::ethernet_02}, gptp);
}

void toven3_settings::add_cmp()
{
    // The global settings and the stream table are needed together; one without the other gives no
    // section.
    core::value* global = value("cmp_global");
    core::value* streams = value("cmp_stream_data");
    if (global == nullptr || streams == nullptr)
        return;
    // One output for the model with a single Ethernet port, two for the rest. The names are plain
    // text, apart from the network list passed beside them.
    std::vector<std::string> outputs = {"Ethernet 01"};
    if (!code_is({codes::orvix_tramel}))
        outputs.emplace_back("Ethernet 02");
    add<cmp_protocol>(networks_, outputs, global, streams,
                      find_path(generic_setting::value.get(), {"linux_settings", "ethernet_config_port"}));
}

void toven3_settings::add_linux()
{
    core::value* linux_settings = value("linux_settings");
    if (linux_settings == nullptr)
        return;
    // Null when the device has no updater component or one of another kind; the section is added
    // all the same and receives the null.
    auto* updater = dynamic_cast<core::software_updater*>(device->component(core::component_type::software_updater));
    const device_view* view = view_of(*device);
    // Gets an empty list of versions when the device has no view, so the section does not depend
    // on one being open.
    add<toven3_linux>(linux_settings, updater, value("network_time_sync"),
                      view != nullptr ? view->component_versions() : std::vector<core::component_info>{});
}

void toven3_settings::add_performance_tests()
{
    core::value* blast = value("enable_performance_blast_test");
    core::value* latency = find_path(generic_setting::value.get(), {"flags", "enable_latency_test"});
    // One of the two fields is enough for the section; the missing one is passed as null.
    if (blast != nullptr || latency != nullptr)
        add<performance_tests>(performance_tests::fields{.blast = blast, .latency = latency});
}

void toven3_settings::add_time_sync()
{
    core::value* time_sync = value("time_sync");
    if (time_sync == nullptr)
        return;
    std::vector<cm_net> listed;
    // Keeps the order of the candidate list, not that of networks_. If nothing matches, the
    // section is still added with an empty list, since only the time_sync field decides whether it
    // exists.
    std::copy_if(toven3_time_sync_networks.begin(), toven3_time_sync_networks.end(), std::back_inserter(listed),
                 [this](cm_net net) { return std::find(networks_.begin(), networks_.end(), net) != networks_.end(); });
    add<time_sync_settings>(listed, time_sync);
}

} // namespace zar::zel
