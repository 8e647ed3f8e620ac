/*
 * Builds a logger's settings page in the constructor, which adds the sections one by one from
 * fields looked up by name in the device's settings record. The class's own add_ helpers leave out
 * a section, or part of one, when a field they test for is missing. The enable and termination
 * words are members because callers and sections are given their addresses, so they have to live
 * as long as the page.
 */
#include "app/models/tesksennet2_settings.hpp"

#include "app/editor/value_path.hpp"
#include "app/models/model_sections.hpp"
#include "app/networks/ae_settings.hpp"
#include "app/networks/dwcan_settings.hpp"
#include "app/networks/ethernet10g_settings.hpp"
#include "app/networks/lin_settings.hpp"
#include "app/sections/tesk_gptp.hpp"
#include "app/taps/tesksennet2_tap.hpp"
#include "app/terminations/can_terminations.hpp"

namespace zar::zel {
namespace {

using core::cm_net;

// Read in three places: networks() returns it by reference, and the gPTP and CMP sections are
// built from it, so a change here reaches all three.
const std::vector<cm_net> tesksennet2_networks = {
    cm_net::dwcan_01, cm_net::dwcan_02, cm_net::dwcan_03,    cm_net::dwcan_04,    cm_net::dwcan_05,    cm_net::dwcan_06,
    cm_net::dwcan_07, cm_net::dwcan_08, cm_net::lin_01,      cm_net::lin_02,      cm_net::ae_01,       cm_net::ae_02,
    cm_net::ae_03,    cm_net::ae_04,    cm_net::ae_05,       cm_net::ae_06,       cm_net::ae_07,       cm_net::ae_08,
    cm_net::ae_09,    cm_net::ae_10,    cm_net::ae_11,       cm_net::ae_12,       cm_net::ae_13,       cm_net::ae_14,
    cm_net::ae_15,    cm_net::ae_16,    cm_net::ethernet_01, cm_net::ethernet_02, cm_net::ethernet_03, cm_net::mdio_01,
    cm_net::mdio_02,  cm_net::mdio_03,  cm_net::mdio_04,     cm_net::mdio_05,
};

// The count handed to the termination section. It matches the DW CAN 01 to 08 entries of the list
// above, so the two change together.
constexpr int tesksennet2_terminable = 8;

} // namespace

tesksennet2_settings::tesksennet2_settings(core::device* device) : device_settings(device)
{
    add_tesk_enable_words(enables_, *this);

    add_network_forms<dwcan_settings>(*this, {{cm_net::dwcan_01, "dwcan_1"},
                                              {cm_net::dwcan_02, "dwcan_2"},
                                              {cm_net::dwcan_03, "dwcan_3"},
                                              {cm_net::dwcan_04, "dwcan_4"},
                                              {cm_net::dwcan_05, "dwcan_5"},
                                              {cm_net::dwcan_06, "dwcan_6"},
                                              {cm_net::dwcan_07, "dwcan_7"},
                                              {cm_net::dwcan_08, "dwcan_8"}});
    add_network_forms<lin_settings>(*this, {{cm_net::lin_01, "lin_1"}, {cm_net::lin_02, "lin_2"}});
    add_10g_ports();
    add_tap();
    add_ae_forms(*this, 16, ae_settings::no_phy_mode, true);
    add_iso15765(*this);
    add_terminations();
    // add_gptp may answer null, so the flag is set only on a section that was really added.
    if (tesk_gptp* gptp = add_gptp(*this, tesksennet2_networks))
        gptp->multi_master_allowed = true;
    add_performance_tests(*this, find_path(generic_setting::value.get(), {"flags", "enable_latency_test"}), false);
    add_temperature_and_fan_reporting(*this);
    add_cmp(*this, tesksennet2_networks);
}

const std::vector<core::cm_net>& tesksennet2_settings::networks()
{
    return tesksennet2_networks;
}

core::net_enables* tesksennet2_settings::net_enables()
{
    return &enables_;
}

void tesksennet2_settings::add_10g_ports()
{
    // Overwritten on each pass, so after the loop it holds the form of the last port, or null.
    // With records for ports 1 and 2 but not 3 it ends null, and the frame packer is attached to
    // nothing.
    ethernet10g_settings* third = nullptr;
    const char* const ports[][2] = {{"Ethernet 10G 01", "ethernet_10g_1"},
                                    {"Ethernet 10G 02", "ethernet_10g_2"},
                                    {"Ethernet 10G 03", "ethernet_10g_3"}};
    for (const auto& [id, field] : ports) {
        if (core::value* record = value(field))
            third = add<ethernet10g_settings>(id, record);
        else
            third = nullptr;
    }
    if (third == nullptr)
        return;
    core::value* root = generic_setting::value.get();
    third->set_frame_packer(find_path(root, {"flags", "frame_packer_enabled"}));
    // The stream's switch lies under flags and its destination address in a separate record; the
    // stream is attached only when both the switch and that record exist.
    core::value* stream = find_path(root, {"flags", "frame_packer_stream_enabled"});
    core::value* stream_settings = value("frame_packer_stream_settings_10g_1");
    if (stream != nullptr && stream_settings != nullptr)
        third->set_frame_packer_stream(stream, find_path(stream_settings, {"stream_dest_mac"}));
}

void tesksennet2_settings::add_tap()
{
    // The tap works on three records at once, so one missing record is enough to leave it out. The
    // third port takes no part.
    core::value* general = value("ae_general");
    core::value* port_1 = value("ethernet_10g_1");
    core::value* port_2 = value("ethernet_10g_2");
    if (general != nullptr && port_1 != nullptr && port_2 != nullptr)
        add<tesksennet2_tap>("Ethernet Tap", general, port_1, port_2);
}

void tesksennet2_settings::add_terminations()
{
    terminations_.add(value("can_terminations_1"), 64);
    // With no termination word registered, the page gets no termination section.
    if (terminations_.word_count() > 0)
        add<can_terminations>(&terminations_, tesksennet2_terminable);
}

} // namespace zar::zel
