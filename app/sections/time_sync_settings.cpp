/*
 * Offers two roles, master and slave, each with an enable box and a list of networks, and
 * translates between the listed name and the index the record stores. The lists have no backing
 * value, so the translation runs on two one-way paths: an edit listener turns a picked name into
 * an index, and refresh turns the index back into a name. Rows are made once, by the first
 * init_ui, and refresh leaves the lists alone until then.
 */
#include "app/sections/time_sync_settings.hpp"

#include "app/editor/check_box_setting.hpp"
#include "app/editor/list_setting.hpp"
#include "app/editor/value_path.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/pages/settings_page.hpp"
#include "core/options/option_table.hpp"
#include "core/value/value_conversions.hpp"

#include <string>

namespace zar::zel {
namespace {

using core::cm_net;

std::vector<std::string> names_of(const std::vector<cm_net>& networks)
{
    std::vector<std::string> names;
    for (cm_net net : networks)
        names.emplace_back(core::cm_net_name(net));
    return names;
}

} // namespace

// An index cannot be worked out from the number in a name: dwcan_08 holds 1, between dwcan_01 at 0
// and dwcan_02 at 2, and ae_01 follows dwcan_07 at 8. These numbers are what records hold, so
// changing one changes the meaning of stored settings.
const std::unordered_map<cm_net, std::uint64_t> time_sync_network_index = {
    {cm_net::dwcan_01, 0}, {cm_net::dwcan_08, 1}, {cm_net::dwcan_02, 2}, {cm_net::dwcan_03, 3}, {cm_net::dwcan_04, 4},
    {cm_net::dwcan_05, 5}, {cm_net::dwcan_06, 6}, {cm_net::dwcan_07, 7}, {cm_net::ae_01, 8},    {cm_net::ae_02, 9},
    {cm_net::ae_03, 10},   {cm_net::ae_04, 11},   {cm_net::ae_05, 12},   {cm_net::ae_06, 13},   {cm_net::ae_07, 14},
    {cm_net::ae_08, 15},   {cm_net::ae_09, 16},   {cm_net::ae_10, 17},   {cm_net::ae_11, 18},   {cm_net::ae_12, 19},
};

time_sync_settings::time_sync_settings(const std::vector<core::cm_net>& networks, core::value* value)
    : group_settings("Time Sync ZAR Hardware", value_type::object, value), networks(networks)
{}

QWidget* time_sync_settings::init_ui(QWidget* parent)
{
    // The rows belong to the section and outlast a page, so a later call builds only new widgets
    // around them instead of adding each row twice.
    if (master_network == nullptr) {
        master_network = add_role("Master Enabled", "master_enable", "Master Network", "master_network");
        slave_network = add_role("Slave Enabled", "slave_enable", "Slave Network", "slave_network");
    }
    auto* made = new settings_page(this, parent);
    margined_page::section* slot = made->add_section();
    auto* card = new card_styled_form(slot);
    card->add_settings({find("Master Enabled"), master_network, find("Slave Enabled"), slave_network});
    slot->set_form(card);
    return made;
}

void time_sync_settings::refresh()
{
    if (master_network != nullptr) {
        *master_network->value = shown_network("master_network");
        *slave_network->value = shown_network("slave_network");
    }
    group_settings::refresh();
}

core::value* time_sync_settings::field(const char* name)
{
    return find_path(generic_setting::value.get(), {name});
}

list_setting* time_sync_settings::add_role(const char* enable_label, const char* enable_field, const char* list_label,
                                           const char* network_field)
{
    generic_setting* enabled = add<check_box_setting>(enable_label, field(enable_field));
    auto* list = add<list_setting>(list_label, names_of(networks), nullptr);
    // Looked up once and kept by the listener, so the member must stay at this address for as long
    // as the list can be edited.
    core::value* stored = field(network_field);
    list->add_edit_listener([stored](const core::value& chosen) {
        if (stored == nullptr || !chosen.is_string())
            return;
        // A name outside the numbering (nothing chosen yet, "N/A") stores nothing.
        const auto found = time_sync_network_index.find(core::cm_net_from_name(chosen.get_string()));
        if (found != time_sync_network_index.end())
            *stored = found->second;
    });
    // The list can be changed only while the enable box of its own role is ticked.
    list->add_write_condition(enabled, [enabled] { return flag_of(enabled->value.get()); });
    return list;
}

std::string time_sync_settings::shown_network(const char* network_field)
{
    const core::value* stored = field(network_field);
    if (stored == nullptr || !core::is_uint64_convertible(*stored))
        return core::no_option_label;
    const std::uint64_t index = core::to_uint64(*stored);
    // Searches the offered networks, not the whole numbering. With dwcan_01 and dwcan_02 offered,
    // a stored 2 skips dwcan_01 (index 0) and returns the name of dwcan_02, while a stored 8
    // matches neither and gives the no-option label.
    for (cm_net net : networks) {
        const auto found = time_sync_network_index.find(net);
        if (found != time_sync_network_index.end() && found->second == index)
            return core::cm_net_name(net);
    }
    return core::no_option_label;
}

} // namespace zar::zel
