/*
 * Assembles the page from the inherited shared sections, with an Ethernet form after the network
 * forms and the performance tests at the end.
 */
#include "app/models/teskhadrel_settings.hpp"

#include "app/editor/value_path.hpp"
#include "app/networks/ethernet2_settings.hpp"
#include "app/sections/performance_tests.hpp"

namespace zar::zel {

teskhadrel_settings::teskhadrel_settings(core::device* device) : tesk_switch_prefix_settings(device)
{
    add_network_forms();
    // Shown even without its record; its rows then edit values of their own.
    add<ethernet2_settings>(core::cm_net_name(core::cm_net::ethernet_01), value("ethernet_2"),
                            ethernet2_settings::no_link_speed);
    add_iso15765();
    add_terminations();
    add_text_api();
    // The blast switch is a top-level field while the latency switch is nested under flags, hence
    // the two kinds of lookup.
    add<performance_tests>(performance_tests::fields{
        .blast = value("enable_performance_blast_test"),
        .latency = find_path(generic_setting::value.get(), {"flags", "enable_latency_test"}),
    });
}

} // namespace zar::zel
