/*
 * Builds the settings page of a CAN adapter with one or two channels. The constructor compares the
 * device's model once and keeps the result in two_channels_, which decides the network pages, the
 * termination section and the network lists. The enable and termination words are registered
 * first, because add_can_terminations looks at the word count to decide whether to add its
 * section.
 */
#include "app/models/brelo4_2_settings.hpp"

#include "app/models/adapter_sections.hpp"
#include "app/networks/dwcan_settings.hpp"
#include "app/networks/iso15765.hpp"
#include "app/sections/text_api.hpp"
#include "core/device/device.hpp"
#include "core/settings/settings_code.hpp"

namespace zar::zel {
namespace {

using core::cm_net;

constexpr std::uint32_t brelo4_2_word_bits = 64;
constexpr int brelo4_2_terminated_networks = 2;

// Static storage lets networks() return a reference to one of these.
const std::vector<cm_net> brelo4_1_networks = {cm_net::dwcan_01};
const std::vector<cm_net> brelo4_2_networks = {cm_net::dwcan_01, cm_net::dwcan_02};

const std::vector<cm_net> brelo4_1_text_api_networks = {cm_net::uart_01, cm_net::uart_02, cm_net::dwcan_01};
const std::vector<cm_net> brelo4_2_text_api_networks = {cm_net::uart_01, cm_net::uart_02, cm_net::dwcan_01,
                                                        cm_net::dwcan_02};

} // namespace

// A model other than brelo4_2 is treated as having one channel.
brelo4_2_settings::brelo4_2_settings(core::device* device)
    : device_settings(device), two_channels_(device->model() == core::settings_codes::brelo4_2)
{
    enables_.add(value("net_enables"), brelo4_2_word_bits);
    terminations_.add(value("can_terminations"), brelo4_2_word_bits);

    add_network<dwcan_settings>(cm_net::dwcan_01, "dwcan_1");
    if (two_channels_)
        add_network<dwcan_settings>(cm_net::dwcan_02, "dwcan_2");

    // The lookup gives null when the field is missing, and the group is then left out.
    if (core::value* offset = value("iso15765_offset"))
        add_group(std::make_unique<iso15765>(offset));

    if (two_channels_)
        add_can_terminations(*this, &terminations_, brelo4_2_terminated_networks);

    if (core::value* text = value("text_api"))
        add<text_api>(two_channels_ ? brelo4_2_text_api_networks : brelo4_1_text_api_networks, text);

    add_performance_tests_if_any(*this);
}

const std::vector<core::cm_net>& brelo4_2_settings::networks()
{
    return two_channels_ ? brelo4_2_networks : brelo4_1_networks;
}

core::net_enables* brelo4_2_settings::net_enables()
{
    // The pointer leads into this page, so it must not be used after the page is gone.
    return &enables_;
}

} // namespace zar::zel
