/*
 * Checks four device models in both directions between the library's setters and getters and
 * core's settings tree. The first four tests hand tables of library calls to a shared helper,
 * which applies each call to a block of its own and looks up one path in the resulting tree. The
 * last test goes the other way: it writes tree fragments into a block, loads it and asks the
 * library's getters. Blocks start zeroed, so a non-zero expectation has to come from the change
 * under test.
 */
#include "core/settings/layouts/teskhadrel_settings.hpp"
#include "core/settings/layouts/teskluskt1s_settings.hpp"
#include "core/settings/layouts/tesknorrel_settings.hpp"
#include "core/settings/layouts/teskulver2_settings.hpp"
#include "tests/core/cross_layer/library_block.hpp"
#include "tests/support/core/settings/value_builders.hpp"
#include "zarorv/device/device_settings.hpp"
#include "zarorv/models/settings/tesk_hadrel_settings.hpp"
#include "zarorv/models/settings/tesk_lusk_t1s_settings.hpp"
#include "zarorv/models/settings/tesk_norrel_settings.hpp"
#include "zarorv/models/settings/tesk_ulver2_settings.hpp"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

// The library's accessors of the Lusk T1S, Ulver 2, Norrel and Hadrel and core's layouts describe
// one block independently: what one writes, the other reads under the matching name.
namespace zar::core {
namespace {

using zarorv::IDeviceSettings;
using zarorv::Network;
using LinkMode = IDeviceSettings::LinkMode;
using PhyRole = IDeviceSettings::PhyRole;
using NetID = Network::NetID;
using namespace zar::test_support;
using namespace library_block;

using lusk_t1s_block = model_block<zarorv::TeskLuskT1SSettings, teskluskt1s_settings>;
using ulver2_block = model_block<zarorv::TeskUlver2Settings, teskulver2_settings>;
using norrel_block = model_block<zarorv::TeskNorrelSettings, tesknorrel_settings>;
using hadrel_block = model_block<zarorv::TeskHadrelSettings, teskhadrel_settings>;

// Shared by the Lusk T1S, Ulver 2 and Hadrel tables, whose layouts all show the flag under the
// same top-level key.
const std::function<bool(IDeviceSettings&)> blast_test = [](IDeviceSettings& s) {
    return s.setPerformanceBlastTestEnabled(true);
};

TEST(small_ethernet_accessors, lusk_t1s_library_changes_show_under_the_layouts_keys)
{
    // Path steps into a list are zero-based indexes written as text, so the third multi id is "2",
    // matching the index 2 passed to the setter.
    expect_changes_show_in_the_tree<lusk_t1s_block>({
        {"T1S local id",
         [](IDeviceSettings& s) { return s.setT1SLocalIdFor(Network(NetID::AE_01), 6); },
         {"t1s", "local_id"},
         u(6)},
        {"T1S PLCA",
         [](IDeviceSettings& s) { return s.setT1SPLCAEnabledFor(Network(NetID::AE_01), true); },
         {"t1s", "flags", "enable_plca"},
         value(true)},
        {"T1S third multi id",
         [](IDeviceSettings& s) { return s.setT1SMultiIdFor(Network(NetID::AE_01), 2, 1); },
         {"t1s_ext", "multi_id", "2"},
         value(true)},
        {"blast test", blast_test, {"enable_performance_blast_test"}, value(true)},
    });
}

TEST(small_ethernet_accessors, ulver2_library_changes_show_under_the_layouts_keys)
{
    // The key's number is not always the network's: DWCAN_08 shows under dwcan_2 on this model.
    // Rates go in as integers and come out of the tree as text, 250000 as "250000".
    expect_changes_show_in_the_tree<ulver2_block>({
        {"CAN 1 rate", baud_rate(NetID::DWCAN_01, 250000), {"dwcan_1", "baud_rate"}, "250000"},
        {"second CAN rate", baud_rate(NetID::DWCAN_08, 500000), {"dwcan_2", "baud_rate"}, "500000"},
        {"LIN rate", baud_rate(NetID::LIN_01, 19200), {"lin_1", "baud_rate"}, "19200"},
        {"blast test", blast_test, {"enable_performance_blast_test"}, value(true)},
    });
}

TEST(small_ethernet_accessors, norrel_library_changes_show_under_the_layouts_keys)
{
    // Switch ports keep their number on both sides: port 5 in the setter is element 5 of the list.
    // Speeds change form, Speed10G reading as "10000Mbps".
    expect_changes_show_in_the_tree<norrel_block>({
        {"CAN 2 rate", baud_rate(NetID::DWCAN_02, 125000), {"dwcan_2", "baud_rate"}, "125000"},
        {"LIN rate", baud_rate(NetID::LIN_01, 10400), {"lin_1", "baud_rate"}, "10400"},
        {"port 5 role",
         [](IDeviceSettings& s) { return s.setSwitchPortModeFor(5, PhyRole::Master); },
         {"switch_settings", "phy_mode", "5"},
         "Master"},
        {"port 17 enabled",
         [](IDeviceSettings& s) { return s.setSwitchPortEnabledFor(17, true); },
         {"switch_settings", "phy_enable", "17"},
         value(true)},
        {"port 7 at 10G",
         [](IDeviceSettings& s) { return s.setSwitchPortSpeedFor(7, LinkMode::Speed10G); },
         {"switch_settings", "phy_speed", "7"},
         "10000Mbps"},
    });
}

TEST(small_ethernet_accessors, hadrel_library_changes_show_under_the_layouts_keys)
{
    // Here dwcan_2 is left to the read-back test below, which reaches it from the tree side.
    expect_changes_show_in_the_tree<hadrel_block>({
        {"CAN 1 rate", baud_rate(NetID::DWCAN_01, 1000000), {"dwcan_1", "baud_rate"}, "1000000"},
        {"LIN rate", baud_rate(NetID::LIN_01, 9600), {"lin_1", "baud_rate"}, "9600"},
        {"blast test", blast_test, {"enable_performance_blast_test"}, value(true)},
    });
}

TEST(small_ethernet_accessors, tree_changes_read_back_through_the_library)
{
    lusk_t1s_block lusk_t1s;
    // A failed write ends only the helper, not this test, so the getters below would then report
    // failures as well.
    lusk_t1s.write(object({{"t1s", object({{"max_num_nodes", u(4)}, {"burst_timer", u(9)}})}}));
    EXPECT_EQ(lusk_t1s.settings.getT1SMaxNodesFor(Network(NetID::AE_01)), 4);
    EXPECT_EQ(lusk_t1s.settings.getT1SBurstTimerFor(Network(NetID::AE_01)), 9);

    ulver2_block ulver2;
    ulver2.write(object({{"dwcan_2", object({{"baud_rate", "250000"}})}}));
    // The same key belongs to different networks by model: dwcan_2 is DWCAN_08 here but DWCAN_02
    // on the Hadrel below.
    EXPECT_EQ(ulver2.settings.getBaudrateFor(Network(NetID::DWCAN_08)), 250000);

    norrel_block norrel;
    // Taken by value because tree() returns a temporary, to which a reference would dangle.
    // Starting from the whole section lets single list elements change while the others keep what
    // the block held.
    value section = norrel.tree().at("switch_settings");
    section.at("phy_mode").get_array()[3] = "Slave";
    section.at("phy_enable").get_array()[0] = value(true);
    section.at("phy_speed").get_array()[17] = "10000Mbps";
    // Until this call the edits live only in the copy; the block is unchanged.
    norrel.write(object({{"switch_settings", section}}));
    EXPECT_EQ(norrel.settings.getSwitchPortModeFor(3), PhyRole::Slave);
    EXPECT_EQ(norrel.settings.getSwitchPortEnabledFor(0), true);
    EXPECT_EQ(norrel.settings.getSwitchPortSpeedFor(17), LinkMode::Speed10G);
    // Port 16 was not edited, so its stored speed is still zero, which the library reads as 100
    // full duplex. This shows that the change to port 17 did not spill into its neighbour.
    EXPECT_EQ(norrel.settings.getSwitchPortSpeedFor(16), LinkMode::Speed100FullDuplex);

    hadrel_block hadrel;
    hadrel.write(object({{"dwcan_2", object({{"baud_rate", "500000"}})}}));
    EXPECT_EQ(hadrel.settings.getBaudrateFor(Network(NetID::DWCAN_02)), 500000);
}

} // namespace
} // namespace zar::core
