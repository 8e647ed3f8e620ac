/*
 * Sets bit rates on one side of a settings block and reads them on the other, for three Brelo 4
 * models and the Marlo. Four tests change a rate through the library's accessors and look for it
 * in core's settings tree; the last writes a tree and asks the library for the rates. Each alias
 * pairs the library's settings class with core's struct for the same model, and the shared helpers
 * do their work on that pair.
 */
#include "core/settings/layouts/brelo4_2_settings.hpp"
#include "core/settings/layouts/brelo4_4_settings.hpp"
#include "core/settings/layouts/brelo4_industrial_settings.hpp"
#include "core/settings/layouts/marlo_settings.hpp"
#include "tests/core/cross_layer/library_block.hpp"
#include "tests/support/core/settings/value_builders.hpp"
#include "zarorv/device/device_settings.hpp"
#include "zarorv/models/settings/brelo4_2_settings.hpp"
#include "zarorv/models/settings/brelo4_4_settings.hpp"
#include "zarorv/models/settings/brelo4_industrial_settings.hpp"
#include "zarorv/models/settings/marlo_settings.hpp"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

// The library's Brelo 4 and Marlo accessors and core's layouts describe one block independently:
// what one writes, the other reads under the matching name.
namespace zar::core {
namespace {

using zarorv::IDeviceSettings;
using zarorv::Network;
using NetID = Network::NetID;
using namespace zar::test_support;
using namespace library_block;

using brelo4_2_block = model_block<zarorv::Brelo4_2Settings, brelo4_2_settings>;
using brelo4_4_block = model_block<zarorv::Brelo4_4Settings, brelo4_4_settings>;
using industrial_block = model_block<zarorv::Brelo4IndustrialSettings, brelo4_industrial_settings>;
using marlo_block = model_block<zarorv::MarloSettings, marlo_settings>;

TEST(brelo4_marlo_accessors, brelo4_2_library_changes_show_under_the_layouts_keys)
{
    // A row holds a label for failures, the change made through the library, the path of keys in
    // the tree and the text expected there. Rates are numbers on the library's side and strings in
    // the tree. The two rows use different channels, so a mix-up between channels 1 and 2 would
    // show.
    expect_changes_show_in_the_tree<brelo4_2_block>({
        {"CAN 2 rate", baud_rate(NetID::DWCAN_02, 500000), {"dwcan_2", "baud_rate"}, "500000"},
        {"CAN 1 FD rate", fd_baud_rate(NetID::DWCAN_01, 2000000), {"dwcan_1", "fd_baud_rate"}, "2000000"},
    });
}

TEST(brelo4_marlo_accessors, brelo4_4_library_changes_show_under_the_layouts_keys)
{
    // This model has more channels, so the rows take the higher ones, 4 and 3, and its LIN
    // channel, whose rate sits under the same "baud_rate" key as a CAN rate.
    expect_changes_show_in_the_tree<brelo4_4_block>({
        {"CAN 4 rate", baud_rate(NetID::DWCAN_04, 250000), {"dwcan_4", "baud_rate"}, "250000"},
        {"CAN 3 FD rate", fd_baud_rate(NetID::DWCAN_03, 5000000), {"dwcan_3", "fd_baud_rate"}, "5000000"},
        {"LIN 1 rate", baud_rate(NetID::LIN_01, 19200), {"lin_1", "baud_rate"}, "19200"},
    });
}

TEST(brelo4_marlo_accessors, industrial_library_changes_show_under_the_layouts_keys)
{
    // The plain rate and the FD rate are tried on different channels.
    expect_changes_show_in_the_tree<industrial_block>({
        {"CAN 1 rate", baud_rate(NetID::DWCAN_01, 125000), {"dwcan_1", "baud_rate"}, "125000"},
        {"CAN 2 FD rate", fd_baud_rate(NetID::DWCAN_02, 8000000), {"dwcan_2", "fd_baud_rate"}, "8000000"},
    });
}

// The library gives the single-wire rates round, 33000 and 83000, where core labels 33333 and 83333.
TEST(brelo4_marlo_accessors, marlo_library_changes_show_under_the_layouts_keys)
{
    // The SW CAN row is where the two sides differ: 83000 goes in and "83333" is expected. The
    // other two rates read the same on both sides.
    expect_changes_show_in_the_tree<marlo_block>({
        {"DW CAN rate", baud_rate(NetID::DWCAN_01, 500000), {"dwcan_1", "baud_rate"}, "500000"},
        {"SW CAN rate", baud_rate(NetID::SWCAN_01, 83000), {"swcan_1", "baud_rate"}, "83333"},
        {"LSFT CAN rate", baud_rate(NetID::LSFTCAN_01, 125000), {"lsftcan_1", "baud_rate"}, "125000"},
    });
}

TEST(brelo4_marlo_accessors, tree_changes_read_back_through_the_library)
{
    brelo4_2_block brelo4_2;
    // Both rates of one channel go in with a single write, and each must come back through its own
    // getter.
    brelo4_2.write(object({{"dwcan_1", object({{"baud_rate", "250000"}, {"fd_baud_rate", "4000000"}})}}));
    EXPECT_EQ(brelo4_2.settings.getBaudrateFor(Network(NetID::DWCAN_01)), 250000);
    EXPECT_EQ(brelo4_2.settings.getFDBaudrateFor(Network(NetID::DWCAN_01)), 4000000);

    brelo4_4_block brelo4_4;
    brelo4_4.write(
        object({{"dwcan_3", object({{"baud_rate", "1000000"}})}, {"lin_1", object({{"baud_rate", "10400"}})}}));
    EXPECT_EQ(brelo4_4.settings.getBaudrateFor(Network(NetID::DWCAN_03)), 1000000);
    EXPECT_EQ(brelo4_4.settings.getBaudrateFor(Network(NetID::LIN_01)), 10400);

    industrial_block industrial;
    industrial.write(object({{"dwcan_2", object({{"baud_rate", "500000"}})}}));
    EXPECT_EQ(industrial.settings.getBaudrateFor(Network(NetID::DWCAN_02)), 500000);

    marlo_block marlo;
    marlo.write(
        object({{"swcan_1", object({{"baud_rate", "33333"}})}, {"lsftcan_1", object({{"baud_rate", "100000"}})}}));
    // The label "33333" comes back as the library's round 33000, the reverse of the SW CAN case
    // above.
    EXPECT_EQ(marlo.settings.getBaudrateFor(Network(NetID::SWCAN_01)), 33000);
    EXPECT_EQ(marlo.settings.getBaudrateFor(Network(NetID::LSFTCAN_01)), 100000);
}

} // namespace
} // namespace zar::core
