/*
 * Checks that library accessors and core layouts agree for the A2B model and two Kelder models.
 * Three tests run library setters and look up the changed value in the layout's tree; the fourth
 * writes trees and asks the library's getters. Besides CAN and LIN rates the rows cover T1S ports
 * and, on Kelder 3, the role and speed of the automotive port. Each model is exercised through its
 * own `model_block` alias, and the read-back test builds a separate block per model.
 */
#include "core/settings/layouts/teska2b_settings.hpp"
#include "core/settings/layouts/teskkelder2_settings.hpp"
#include "core/settings/layouts/teskkelder3_settings.hpp"
#include "tests/core/cross_layer/library_block.hpp"
#include "tests/support/core/settings/value_builders.hpp"
#include "zarorv/device/device_settings.hpp"
#include "zarorv/models/settings/tesk_a2b_settings.hpp"
#include "zarorv/models/settings/tesk_kelder2_settings.hpp"
#include "zarorv/models/settings/tesk_kelder3_settings.hpp"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

// The library's Tesk-A2B and Kelder accessors and core's layouts describe one block independently:
// what one writes, the other reads under the matching name.
namespace zar::core {
namespace {

using zarorv::IDeviceSettings;
using zarorv::Network;
using LinkMode = IDeviceSettings::LinkMode;
using PhyRole = IDeviceSettings::PhyRole;
using NetID = Network::NetID;
using namespace zar::test_support;
using namespace library_block;

using a2b_block = model_block<zarorv::TeskA2BSettings, teska2b_settings>;
using kelder2_block = model_block<zarorv::TeskKelder2Settings, teskkelder2_settings>;
using kelder3_block = model_block<zarorv::TeskKelder3Settings, teskkelder3_settings>;

TEST(tesk_media_accessors, a2b_library_changes_show_under_the_layouts_keys)
{
    expect_changes_show_in_the_tree<a2b_block>({
        {"CAN 2 rate", baud_rate(NetID::DWCAN_02, 500000), {"dwcan_2", "baud_rate"}, "500000"},
        {"LIN 1 rate", baud_rate(NetID::LIN_01, 19200), {"lin_1", "baud_rate"}, "19200"},
    });
}

// T1S ports are numbered one below their network id on this model, so `t1s_2` is reached as
// `AE_03`. The read-back test relies on the same step when it pairs `t1s_1` with `AE_02`.
TEST(tesk_media_accessors, kelder2_library_changes_show_under_the_layouts_keys)
{
    expect_changes_show_in_the_tree<kelder2_block>({
        {"CAN 2 rate", baud_rate(NetID::DWCAN_02, 250000), {"dwcan_2", "baud_rate"}, "250000"},
        {"T1S 2 local id", t1s_local_id(NetID::AE_03, 5), {"t1s_2", "local_id"}, u(5)},
    });
}

TEST(tesk_media_accessors, kelder3_library_changes_show_under_the_layouts_keys)
{
    // `AE_01` is the automotive port `ae_1`, and the T1S ports follow it: `t1s_3` is `AE_04` and
    // `t1s_6` is `AE_07`. The role shows directly under `mode`, while the speed lies one level
    // deeper, under `flags`. A full duplex gigabit link mode is checked by its speed label "1Gbps"
    // alone; no row here looks at duplex.
    expect_changes_show_in_the_tree<kelder3_block>({
        {"CAN 1 rate", baud_rate(NetID::DWCAN_01, 125000), {"dwcan_1", "baud_rate"}, "125000"},
        {"T1S 3 local id", t1s_local_id(NetID::AE_04, 7), {"t1s_3", "local_id"}, u(7)},
        {"T1S 6 multi id",
         [](IDeviceSettings& s) { return s.setT1SMultiIdEnabledFor(Network(NetID::AE_07), true); },
         {"t1s_ext_6", "enable_multi_id"},
         value(true)},
        {"automotive port role",
         [](IDeviceSettings& s) { return s.setPhyRoleFor(Network(NetID::AE_01), PhyRole::Master); },
         {"ae_1", "mode"},
         "Master"},
        {"automotive port speed",
         [](IDeviceSettings& s) { return s.setLinkModeFor(Network(NetID::AE_01), LinkMode::Speed1000FullDuplex); },
         {"ae_1", "flags", "link_speed"},
         "1Gbps"},
    });
}

TEST(tesk_media_accessors, tree_changes_read_back_through_the_library)
{
    a2b_block a2b;
    // Rates are written as label strings and come back from the getters as plain integers.
    a2b.write(object({{"dwcan_1", object({{"baud_rate", "250000"}})}, {"lin_1", object({{"baud_rate", "10400"}})}}));
    EXPECT_EQ(a2b.settings.getBaudrateFor(Network(NetID::DWCAN_01)), 250000);
    EXPECT_EQ(a2b.settings.getBaudrateFor(Network(NetID::LIN_01)), 10400);

    kelder2_block kelder2;
    kelder2.write(object({{"t1s_1", object({{"max_num_nodes", u(4)}})}}));
    EXPECT_EQ(kelder2.settings.getT1SMaxNodesFor(Network(NetID::AE_02)), 4);

    kelder3_block kelder3;
    // One write touches two kinds of port, and the getters then have to find the role at `AE_01`
    // and the local id at `AE_07`. The role written is "Slave", the counterpart of the "Master"
    // used in the library-to-tree test, so both labels are covered between the two tests.
    kelder3.write(object({{"ae_1", object({{"mode", "Slave"}})}, {"t1s_6", object({{"local_id", u(9)}})}}));
    EXPECT_EQ(kelder3.settings.getPhyRoleFor(Network(NetID::AE_01)), PhyRole::Slave);
    EXPECT_EQ(kelder3.settings.getT1SLocalIdFor(Network(NetID::AE_07)), 9);
}

} // namespace
} // namespace zar::core
