/*
 * Supplies the sections that several switch models share, and leaves it to the derived page which
 * of them to show and in what order. The constructor only binds the enable and termination words
 * to their fields; the forms appear when a derived constructor calls the protected add methods.
 * Those look their fields up by name, so a section can be left out where the layout lacks its
 * field.
 */
#include "app/models/tesk_switch_prefix_settings.hpp"

#include "app/networks/dwcan_settings.hpp"
#include "app/networks/iso15765.hpp"
#include "app/networks/kline_settings.hpp"
#include "app/networks/lin_settings.hpp"
#include "app/sections/text_api.hpp"
#include "app/terminations/can_terminations.hpp"

namespace zar::zel {
namespace {

using core::cm_net;

const std::vector<cm_net> switch_prefix_networks = {cm_net::dwcan_01, cm_net::dwcan_02, cm_net::lin_01,
                                                    cm_net::iso9141_01, cm_net::ethernet_01};

// DW CAN 01 and 02 may be terminated in any combination.
constexpr int terminated_networks = 2;

} // namespace

tesk_switch_prefix_settings::tesk_switch_prefix_settings(core::device* device) : device_settings(device)
{
    for (const char* word : {"net_enables_1", "net_enables_2", "net_enables_3"})
        enables_.add(value(word), 16);
    terminations_.add(value("can_terminations_1"), 64);
}

const std::vector<core::cm_net>& tesk_switch_prefix_settings::networks()
{
    return switch_prefix_networks;
}

core::net_enables* tesk_switch_prefix_settings::net_enables()
{
    return &enables_;
}

void tesk_switch_prefix_settings::add_network_forms()
{
    add_network<dwcan_settings>(cm_net::dwcan_01, "dwcan_1");
    add_network<dwcan_settings>(cm_net::dwcan_02, "dwcan_2");
    add_network<lin_settings>(cm_net::lin_01, "lin_1");
    // The form can be missing, so its two extra values are attached only when add_network returned
    // one.
    if (auto* kline = add_network<kline_settings>(cm_net::iso9141_01, "kline_1")) {
        kline->set_tester_resistor(value("iso_enable_tester_resistor"));
        kline->set_parity(value("iso_parity"));
    }
}

void tesk_switch_prefix_settings::add_iso15765()
{
    if (core::value* offset = value("iso15765_offset"))
        add_group(std::make_unique<iso15765>(offset));
}

void tesk_switch_prefix_settings::add_terminations()
{
    // Relies on the constructor having offered can_terminations_1 already; with no word bound, no
    // section is added.
    if (terminations_.word_count() > 0)
        add<can_terminations>(&terminations_, terminated_networks);
}

void tesk_switch_prefix_settings::add_text_api()
{
    if (core::value* text = value("text_api"))
        add<text_api>(uart_and_can_text_api_networks(), text);
}

} // namespace zar::zel
