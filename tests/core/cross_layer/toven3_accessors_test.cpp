/*
 * Holds one 1722-byte block between the library's TOVEN 3 settings object and core's layout
 * serializer and checks that both read it alike. `toven3_block` owns the block: `tree` shows it
 * through core, `write` changes it through core, and the library accessors work on it directly.
 * One test makes a library change and looks in the tree; the other writes a tree and asks the
 * library's getters.
 */
#include "core/settings/layouts/toven3_settings.hpp"
#include "tests/support/core/settings/value_builders.hpp"
#include "tests/zarorv/device/settings_test_device.hpp"
#include "zarorv/device/device_settings.hpp"
#include "zarorv/models/settings/orvix_toven3_settings.hpp"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// The library's TOVEN 3 accessors and core's TOVEN 3 layout describe one block independently: what
// one writes, the other reads under the matching name.
namespace zar::core {
namespace {

using test_support::at_path;
using zarorv::IDeviceSettings;
using zarorv::Network;
using LinkMode = IDeviceSettings::LinkMode;
using namespace zar::test_support;

struct toven3_block {
    // The block has to be loaded before either side is used: `tree` and `write` pass 1722 as the
    // length without checking the buffer. Starting from zeros gives each case the same known
    // state.
    toven3_block() { zarorv::test::loadBlock(settings, std::vector<std::uint8_t>(1722, 0)); }

    value tree() { return settings_serializer<toven3_settings>(&events).get(settings.workingBlock.data(), 1722); }

    // Writes `changes` over the working block and loads it as if the device had sent it.
    void write(const value& changes)
    {
        // The change is made on a copy, so a `set` that fails leaves the library's block as it
        // was. On success the copy is loaded through the same helper as the first block, and the
        // getters then see the new bytes.
        std::vector<std::uint8_t> block = settings.workingBlock;
        // `ASSERT_TRUE` leaves only this function when it fails; the calling test goes on to its
        // own checks with the old block.
        ASSERT_TRUE(settings_serializer<toven3_settings>(&events).set(changes, block.data(), 1722));
        zarorv::test::loadBlock(settings, std::move(block));
    }

    event_manager events;
    zarorv::test::SettingsTestDevice device;
    // Must stay below `device`, because members are built in the order of declaration and this one
    // is constructed from it.
    zarorv::OrvixTOVEN3Settings settings{device};
};

struct toven3_library_write_case {
    const char* what;
    std::function<bool(IDeviceSettings&)> change;
    std::vector<std::string> path;
    value shown;
};

TEST(toven3_accessors, a_library_change_shows_under_the_layouts_key)
{
    const std::vector<toven3_library_write_case> cases{
        {"CAN 9 rate",
         [](IDeviceSettings& s) { return s.setBaudrateFor(Network(Network::NetID::DWCAN_09), 500000); },
         {"dwcan_9", "baud_rate"},
         "500000"},
        {"CAN 8 rate",
         [](IDeviceSettings& s) { return s.setBaudrateFor(Network(Network::NetID::DWCAN_08), 125000); },
         {"dwcan_8", "baud_rate"},
         "125000"},
        {"LIN 5 rate",
         [](IDeviceSettings& s) { return s.setBaudrateFor(Network(Network::NetID::LIN_05), 19200); },
         {"lin_5", "baud_rate"},
         "19200"},
        {"Ethernet 3 speed",
         [](IDeviceSettings& s) {
             // The key for `ETHERNET_03` is `ethernet_2_3`. Only the speed label is compared, so
             // full duplex is not checked by this row.
             return s.setLinkModeFor(Network(Network::NetID::ETHERNET_03), LinkMode::Speed100FullDuplex);
         },
         {"ethernet_2_3", "link_speed"},
         "100Mbps"},
    };
    for (const auto& [what, change, path, shown] : cases) {
        SCOPED_TRACE(what);
        // A fresh block for each case keeps an earlier change from making a later case pass.
        toven3_block block;
        ASSERT_TRUE(change(block.settings));
        EXPECT_EQ(at_path(block.tree(), path), shown);
    }
}

TEST(toven3_accessors, a_tree_change_reads_back_through_the_library)
{
    toven3_block block;
    // A link mode is spread over three tree values. With `full_duplex` and `auto_negotiate` both
    // false and the speed "10Mbps", the library has to put them together as `Speed10HalfDuplex`.
    block.write(object(
        {{"dwcan_16", object({{"baud_rate", "250000"}})},
         {"lin_8", object({{"baud_rate", "10400"}})},
         {"ethernet_2_2", object({{"flags", object({{"full_duplex", value(false)}, {"auto_negotiate", value(false)}})},
                                  {"link_speed", "10Mbps"}})}}));
    EXPECT_EQ(block.settings.getBaudrateFor(Network(Network::NetID::DWCAN_16)), 250000);
    EXPECT_EQ(block.settings.getBaudrateFor(Network(Network::NetID::LIN_08)), 10400);
    EXPECT_EQ(block.settings.getLinkModeFor(Network(Network::NetID::ETHERNET_02)), LinkMode::Speed10HalfDuplex);
}

} // namespace
} // namespace zar::core
