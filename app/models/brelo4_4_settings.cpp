/*
 * Builds one page for two models that share a record layout; a flag taken from the device's model
 * code picks the variant. The constructor registers the enable and termination words first and
 * then adds the sections one after another. The same flag steers the network forms, the
 * termination form, the communication section and the list from networks(), so a change to one
 * variant usually touches several of these. The termination step tests the words registered
 * earlier, so it has to run after them.
 */
#include "app/models/brelo4_4_settings.hpp"

#include "app/editor/enum_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/form_settings.hpp"
#include "app/models/adapter_sections.hpp"
#include "app/networks/dwcan_settings.hpp"
#include "app/networks/ethernet2_settings.hpp"
#include "app/networks/iso15765.hpp"
#include "app/networks/kline_settings.hpp"
#include "app/networks/lin_settings.hpp"
#include "app/terminations/dual_set_terminations.hpp"
#include "core/device/device.hpp"
#include "core/options/device_options.hpp"
#include "core/settings/settings_code.hpp"

namespace zar::zel {
namespace {

using core::cm_net;

const std::vector<cm_net> brelo4_4_networks = {cm_net::dwcan_01, cm_net::dwcan_02, cm_net::dwcan_03, cm_net::dwcan_04};
const std::vector<cm_net> brelo4_2el_networks = {cm_net::dwcan_01, cm_net::dwcan_02, cm_net::lin_01, cm_net::iso9141_01,
                                                 cm_net::ethernet_01};

// Networks of one set share a termination line: at most one of them is terminated.
const std::vector<cm_net> brelo4_4_termination_set_1 = {cm_net::dwcan_01, cm_net::dwcan_03};
const std::vector<cm_net> brelo4_4_termination_set_2 = {cm_net::dwcan_02, cm_net::dwcan_04};

constexpr int brelo4_2el_terminated_networks = 2;

} // namespace

// Any model code other than the 4-4's takes the 4-2EL path. The flag is set before the body runs,
// and the helpers called there read it.
brelo4_4_settings::brelo4_4_settings(core::device* device)
    : device_settings(device), four_channels_(device->model() == core::settings_codes::brelo4_4)
{
    // Bits are counted on from one word to the next, so the order of these two calls matters:
    // network 40 is bit 8 of the second word, as 40 - 32 = 8.
    enables_.add(value("net_enables_1"), 32);
    enables_.add(value("net_enables_2"), 16);
    terminations_.add(value("can_terminations"), 64);

    add_networks();

    if (core::value* offset = value("iso15765_offset"))
        add_group(std::make_unique<iso15765>(offset));

    add_terminations();

    add_performance_tests_if_any(*this);

    if (!four_channels_ && has_value("flags"))
        add_communication();
}

const std::vector<core::cm_net>& brelo4_4_settings::networks()
{
    return four_channels_ ? brelo4_4_networks : brelo4_2el_networks;
}

core::net_enables* brelo4_4_settings::net_enables()
{
    return &enables_;
}

void brelo4_4_settings::add_networks()
{
    add_network<dwcan_settings>(cm_net::dwcan_01, "dwcan_1");
    add_network<dwcan_settings>(cm_net::dwcan_02, "dwcan_2");
    if (four_channels_) {
        add_network<dwcan_settings>(cm_net::dwcan_03, "dwcan_3");
        add_network<dwcan_settings>(cm_net::dwcan_04, "dwcan_4");
        // Leaving here keeps the LIN, K-line and Ethernet forms off the 4-4.
        return;
    }
    add_network<lin_settings>(cm_net::lin_01, "lin_1");
    add_network<kline_settings>(cm_net::iso9141_01, "kline_1");
    // The block's first Ethernet record has no form: the port's settings are the second one.
    add_network<ethernet2_settings>(cm_net::ethernet_01, "ethernet_2");
}

void brelo4_4_settings::add_terminations()
{
    // The 4-4 needs its own form because its channels are terminated in pairs: DW CAN 01 and 02
    // may both be terminated, DW CAN 01 and 03 may not. That form is added only when a termination
    // word was registered.
    if (!four_channels_)
        add_can_terminations(*this, &terminations_, brelo4_2el_terminated_networks);
    else if (terminations_.word_count() > 0)
        add<dual_set_terminations>(&terminations_, brelo4_4_termination_set_1, brelo4_4_termination_set_2);
}

// How the host reaches the device.
void brelo4_4_settings::add_communication()
{
    auto* section = add<form_settings>("Communication Settings", nullptr, false);
    // The qualified name reaches the page's root record; a plain `value` here is the lookup by
    // field name.
    section->add<enum_setting<core::brelo4_4_interface>>(
        "Device Interface", find_path(generic_setting::value.get(), {"flags", "interface_type"}));
}

} // namespace zar::zel
