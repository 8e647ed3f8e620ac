/*
 * Checks, for four models, that a library settings class and a core layout place the same value at
 * the same spot of a block. A `model_block` alias pairs the two sides of each model. The first
 * four tests change values through library setters and compare what the layout's tree shows under
 * a key path. The last test goes the other way: it writes a partial tree into a block and reads
 * the result with library getters. There each model has its own block, so a value set for one
 * cannot satisfy a check on another.
 */
#include "core/settings/layouts/teskmorvane2_settings.hpp"
#include "core/settings/layouts/teskmorvane_settings.hpp"
#include "core/settings/layouts/tesksennet2_settings.hpp"
#include "core/settings/layouts/tesksennet_settings.hpp"
#include "tests/core/cross_layer/library_block.hpp"
#include "tests/support/core/settings/value_builders.hpp"
#include "zarorv/device/device_settings.hpp"
#include "zarorv/models/settings/tesk_morvane2_settings.hpp"
#include "zarorv/models/settings/tesk_morvane_settings.hpp"
#include "zarorv/models/settings/tesk_sennet2_settings.hpp"
#include "zarorv/models/settings/tesk_sennet_settings.hpp"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

// The library's Sennet and Morvane accessors and core's layouts describe one block independently:
// what one writes, the other reads under the matching name. The library names two CAN rates by
// their rounded values, 33000 and 83000, where core's labels say 33333 and 83333.
namespace zar::core {
namespace {

using zarorv::IDeviceSettings;
using zarorv::Network;
using NetID = Network::NetID;
using namespace zar::test_support;
using namespace library_block;

using sennet_block = model_block<zarorv::TeskSennetSettings, tesksennet_settings>;
using sennet2_block = model_block<zarorv::TeskSennet2Settings, tesksennet2_settings>;
using morvane_block = model_block<zarorv::TeskMorvaneSettings, teskmorvane_settings>;
using morvane2_block = model_block<zarorv::TeskMorvane2Settings, teskmorvane2_settings>;

TEST(tesk_logger_accessors, sennet_library_changes_show_under_the_layouts_keys)
{
    // A row gives a label, the library change, the key path in the tree and the value expected
    // there. Rates are expected as strings because the tree shows them as labels, so the SW CAN
    // row sets 33000 and looks for "33333".
    expect_changes_show_in_the_tree<sennet_block>({
        {"CAN 8 rate", baud_rate(NetID::DWCAN_08, 250000), {"dwcan_8", "baud_rate"}, "250000"},
        {"CAN 7 rate", baud_rate(NetID::DWCAN_07, 125000), {"dwcan_7", "baud_rate"}, "125000"},
        {"SW CAN 2 rate", baud_rate(NetID::SWCAN_02, 33000), {"swcan_2", "baud_rate"}, "33333"},
        {"LIN 1 rate", baud_rate(NetID::LIN_01, 19200), {"lin_1", "baud_rate"}, "19200"},
    });
}

TEST(tesk_logger_accessors, sennet2_library_changes_show_under_the_layouts_keys)
{
    expect_changes_show_in_the_tree<sennet2_block>({
        {"CAN 8 rate", baud_rate(NetID::DWCAN_08, 500000), {"dwcan_8", "baud_rate"}, "500000"},
        {"LIN 2 rate", baud_rate(NetID::LIN_02, 10400), {"lin_2", "baud_rate"}, "10400"},
    });
}

TEST(tesk_logger_accessors, morvane_library_changes_show_under_the_layouts_keys)
{
    expect_changes_show_in_the_tree<morvane_block>({
        {"CAN 5 rate", baud_rate(NetID::DWCAN_05, 250000), {"dwcan_5", "baud_rate"}, "250000"},
        {"LIN 1 rate", baud_rate(NetID::LIN_01, 9600), {"lin_1", "baud_rate"}, "9600"},
    });
}

// T1S ports and network ids are numbered two apart on this model: `t1s_8` is `AE_10` and `t1s_3`
// is `AE_05`. A new row has to pair `t1s_n` with the id n + 2.
TEST(tesk_logger_accessors, morvane2_library_changes_show_under_the_layouts_keys)
{
    // The multi id switch sits under a key of its own, `t1s_ext_3`, and not under `t1s_3`. Local
    // ids and switches compare as numbers and booleans, unlike the rates.
    expect_changes_show_in_the_tree<morvane2_block>({
        {"CAN 4 rate", baud_rate(NetID::DWCAN_04, 125000), {"dwcan_4", "baud_rate"}, "125000"},
        {"LIN 16 rate", baud_rate(NetID::LIN_16, 19200), {"lin_16", "baud_rate"}, "19200"},
        {"T1S port 8 local id", t1s_local_id(NetID::AE_10, 6), {"t1s_8", "local_id"}, u(6)},
        {"T1S port 3 multi id",
         [](IDeviceSettings& s) { return s.setT1SMultiIdEnabledFor(Network(NetID::AE_05), true); },
         {"t1s_ext_3", "enable_multi_id"},
         value(true)},
    });
}

TEST(tesk_logger_accessors, tree_changes_read_back_through_the_library)
{
    sennet_block sennet;
    // Both rates go in with one write, so the two checks also show that neither entry displaces
    // the other.
    sennet.write(
        object({{"swcan_1", object({{"baud_rate", "83333"}})}, {"dwcan_8", object({{"baud_rate", "1000000"}})}}));
    EXPECT_EQ(sennet.settings.getBaudrateFor(Network(NetID::SWCAN_01)), 83000);
    EXPECT_EQ(sennet.settings.getBaudrateFor(Network(NetID::DWCAN_08)), 1000000);

    sennet2_block sennet2;
    sennet2.write(object({{"lin_2", object({{"baud_rate", "19200"}})}}));
    EXPECT_EQ(sennet2.settings.getBaudrateFor(Network(NetID::LIN_02)), 19200);

    morvane_block morvane;
    morvane.write(object({{"dwcan_8", object({{"baud_rate", "500000"}})}}));
    EXPECT_EQ(morvane.settings.getBaudrateFor(Network(NetID::DWCAN_08)), 500000);

    morvane2_block morvane2;
    // `t1s_6` is read back through `AE_08`, by the same distance of two as in the library-to-tree
    // test.
    morvane2.write(
        object({{"t1s_6", object({{"max_num_nodes", u(12)}})}, {"lin_11", object({{"baud_rate", "10400"}})}}));
    EXPECT_EQ(morvane2.settings.getT1SMaxNodesFor(Network(NetID::AE_08)), 12);
    EXPECT_EQ(morvane2.settings.getBaudrateFor(Network(NetID::LIN_11)), 10400);
}

} // namespace
} // namespace zar::core
