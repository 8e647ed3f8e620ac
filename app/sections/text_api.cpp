#include "app/sections/text_api.hpp"

#include "app/editor/check_box_setting.hpp"
#include "app/editor/list_setting.hpp"
#include "app/editor/numeric_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/form_container_settings.hpp"
#include "app/networks/network_form.hpp"
#include "core/value/value_conversions.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zar::zel {
namespace {

using core::cm_net;

const char* const no_network = "None";

// Every network the text API can use, in the order a stored mask is read.
const cm_net text_api_networks[] = {cm_net::uart_01,  cm_net::uart_02,  cm_net::dwcan_01,
                                    cm_net::dwcan_02, cm_net::dwcan_03, cm_net::dwcan_08};

// The CAN networks with identifiers of their own and the member that holds them.
struct can_card {
    cm_net net;
    const char* field;
};
const can_card can_cards[] = {
    {cm_net::dwcan_01, "can_1"},
    {cm_net::dwcan_02, "can_3"},
    {cm_net::dwcan_03, "can_4"},
    {cm_net::dwcan_08, "can_2"},
};

std::vector<std::string> network_options(const std::vector<cm_net>& networks)
{
    std::vector<std::string> options{no_network};
    for (const cm_net net : networks)
        options.emplace_back(core::cm_net_name(net));
    return options;
}

// "None" for no bit, else the first of the text API's networks whose bit is set; empty, selecting
// nothing, when none is, so showing such a mask never writes a choice back.
std::string shown_network(std::uint64_t bits)
{
    if (bits == 0)
        return no_network;
    const auto* first = std::find_if(std::begin(text_api_networks), std::end(text_api_networks),
                                     [bits](cm_net net) { return ((bits >> (static_cast<int>(net) % 64)) & 1U) != 0; });
    return first != std::end(text_api_networks) ? core::cm_net_name(*first) : std::string();
}

} // namespace

text_api::text_api(const std::vector<core::cm_net>& networks, core::value* value)
    : form_settings("Text API", value, false), networks(networks)
{
    network = add<list_setting>("Network", network_options(networks), nullptr);
    network->add_edit_listener([this](const core::value& chosen) {
        if (chosen.is_string())
            write_mask(chosen.get_string());
    });
    core::value* api = generic_setting::value.get();
    for (const auto& [net, field] : can_cards) {
        if (std::find(networks.begin(), networks.end(), net) == networks.end())
            continue;
        const char* name = core::cm_net_name(net);
        auto* card = add<form_container_settings>(name, find_path(api, {field}));
        core::value* ids = card->generic_setting::value.get();
        constexpr unsigned int max_id = std::numeric_limits<unsigned int>::max();
        card->add<numeric_setting<unsigned int>>("Tx ID", find_path(ids, {"tx_id"}), 0U, max_id);
        card->add<numeric_setting<unsigned int>>("Rx ID", find_path(ids, {"rx_id"}), 0U, max_id);
        card->add<check_box_setting>("29 Bit ArbIDs", find_path(ids, {"use_extended_arbid"}));
        generic_setting* list = network;
        card->add_write_condition(list, [list, name] { return holds_text(list, name); });
    }
}

void text_api::refresh()
{
    // A missing member reads as no network.
    const core::value* mask = find_path(generic_setting::value.get(), {"net_enables"});
    if (mask != nullptr && !core::is_uint64_convertible(*mask)) {
        warn_wrong_kind("no network");
        *network->value = "";
    } else {
        *network->value = shown_network(mask != nullptr ? core::to_uint64(*mask) : 0);
    }
    group_settings::refresh();
}

void text_api::write_mask(const std::string& chosen)
{
    core::value* mask = find_path(generic_setting::value.get(), {"net_enables"});
    // Without the member there is nothing the choice could be kept in.
    if (mask == nullptr)
        return;
    if (chosen == no_network) {
        *mask = std::uint64_t{0};
        return;
    }
    const auto found = std::find_if(networks.begin(), networks.end(),
                                    [&chosen](cm_net net) { return chosen == core::cm_net_name(net); });
    if (found != networks.end())
        *mask = std::uint64_t{1} << (static_cast<unsigned>(*found) % 32);
}

const std::vector<core::cm_net>& uart_and_can_text_api_networks()
{
    using core::cm_net;
    static const std::vector<cm_net> networks = {cm_net::uart_01,  cm_net::uart_02,  cm_net::dwcan_01,
                                                 cm_net::dwcan_02, cm_net::dwcan_03, cm_net::dwcan_08};
    return networks;
}

} // namespace zar::zel
