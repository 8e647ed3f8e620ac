/*
 * Builds the page of a single model in its constructor: enable and termination words first, then
 * the network forms, terminations, ISO 15765 and performance tests. Forms added through
 * add_network depend on their field being in the layout, while the Ethernet and performance
 * sections are added directly and so appear regardless. The other two methods hand the page's
 * fixed network list and its enable words to the caller.
 */
#include "app/models/brelo4_industrial_settings.hpp"

#include "app/models/adapter_sections.hpp"
#include "app/models/fast_ethernet_link_speeds.hpp"
#include "app/networks/dwcan_settings.hpp"
#include "app/networks/ethernet2_settings.hpp"
#include "app/networks/iso15765.hpp"
#include "app/networks/kline_settings.hpp"
#include "app/networks/lin_settings.hpp"

namespace zar::zel {
namespace {

using core::cm_net;

const std::vector<cm_net> industrial_networks = {cm_net::dwcan_01, cm_net::dwcan_02, cm_net::lin_01, cm_net::iso9141_01,
                                                 cm_net::ethernet_01};

constexpr int industrial_terminated_networks = 2;

} // namespace

brelo4_industrial_settings::brelo4_industrial_settings(core::device* device) : device_settings(device)
{
    // The order fixes the bit numbers: network 20 is bit 4 of the second word, as 20 - 16 = 4.
    for (const char* word : {"net_enables_1", "net_enables_2", "net_enables_3"})
        enables_.add(value(word), 16);
    terminations_.add(value("can_terminations"), 64);

    add_network<dwcan_settings>(cm_net::dwcan_01, "dwcan_1");
    add_network<dwcan_settings>(cm_net::dwcan_02, "dwcan_2");
    add_network<lin_settings>(cm_net::lin_01, "lin_1");
    add_network<kline_settings>(cm_net::iso9141_01, "kline_1");
    // Added without testing the record, which may be null; add_network would drop the form in that
    // case.
    add<ethernet2_settings>(core::cm_net_name(cm_net::ethernet_01), fast_ethernet_link_speeds(), value("ethernet_2"),
                            0);

    add_can_terminations(*this, &terminations_, industrial_terminated_networks);

    if (core::value* offset = value("iso15765_offset"))
        add_group(std::make_unique<iso15765>(offset));

    add<performance_tests>(performance_fields(*this));
}

const std::vector<core::cm_net>& brelo4_industrial_settings::networks()
{
    return industrial_networks;
}

core::net_enables* brelo4_industrial_settings::net_enables()
{
    return &enables_;
}

} // namespace zar::zel
