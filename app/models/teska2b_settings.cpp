/*
 * Builds the page entirely in its constructor, mixing sections inherited from the media base with
 * two A2B sections of its own. networks() reports a fixed list that includes the A2B, I2C and MDIO
 * networks.
 */
#include "app/models/teska2b_settings.hpp"

#include "app/networks/a2b_settings.hpp"
#include "app/networks/ethernet2_settings.hpp"

namespace zar::zel {
namespace {

using core::cm_net;

const std::vector<cm_net> a2b_networks = {
    cm_net::dwcan_01,    cm_net::dwcan_02, cm_net::lin_01, cm_net::iso9141_01, cm_net::ethernet_01,
    cm_net::a2b_monitor, cm_net::a2b_node, cm_net::i2c_01, cm_net::i2c_02,     cm_net::mdio_01,
};

} // namespace

teska2b_settings::teska2b_settings(core::device* device) : tesk_media_settings(device)
{
    add_can_networks();
    add_lin_and_kline();
    add_a2b<a2b_monitor>(cm_net::a2b_monitor, "monitor");
    add_a2b<a2b_node>(cm_net::a2b_node, "node");
    add_iso15765();
    add_network<ethernet2_settings>(cm_net::ethernet_01, "ethernet");
    add_terminations();
    add_time_sync();
    // The model has no automotive Ethernet port.
    add_gptp({});
    add_logger();
    add_performance_tests();
    add_reporting();
    add_cmp();
}

const std::vector<core::cm_net>& teska2b_settings::networks()
{
    return a2b_networks;
}

// Titles the section with the network's name and skips it when the record is absent. Both
// instantiations, monitor and node, are made by the constructor above, so the template body can
// stay in this file.
template <typename T>
void teska2b_settings::add_a2b(core::cm_net net, const char* field)
{
    if (core::value* record = value(field))
        add<T>(core::cm_net_name(net), record);
}

} // namespace zar::zel
