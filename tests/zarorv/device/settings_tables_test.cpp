/*
 * Checks two static lookups of IDeviceSettings: CAN baud index to rate and back, and network ID to
 * core network index. The expected entries stand here as literals, so a table edit that shifts or
 * reorders an entry fails against them. Input outside a table gives -1 from the baud lookups and
 * an empty optional from the network one.
 */
#include "zarorv/device/device_settings.hpp"

#include <gtest/gtest.h>
#include <map>

namespace zarorv {
namespace {

using NetID = Network::NetID;

TEST(CanBitRateTable, MapsEveryIndexToItsRateAndBack)
{
    // The position is the index, and the order is not by size: 666000 sits at index 11, after
    // 1000000 at index 10.
    const int64_t rates[] = {20000,  33000,   50000,  62000,   83000,   100000,  125000,  250000,  500000,
                             800000, 1000000, 666000, 2000000, 4000000, 5000000, 6667000, 8000000, 10000000};
    for (int32_t index = 0; index < 18; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(IDeviceSettings::baudIndexToRate(index), rates[index]);
        EXPECT_EQ(IDeviceSettings::baudRateToIndex(rates[index]), index);
    }
}

TEST(CanBitRateTable, HasNothingOutsideIt)
{
    EXPECT_EQ(IDeviceSettings::baudIndexToRate(18), -1);
    EXPECT_EQ(IDeviceSettings::baudIndexToRate(-1), -1);
    EXPECT_EQ(IDeviceSettings::baudIndexToRate(255), -1);
    // Rates match exactly, not to the nearest: 1000001 gives -1 although 1000000 has index 10.
    EXPECT_EQ(IDeviceSettings::baudRateToIndex(123), -1);
    EXPECT_EQ(IDeviceSettings::baudRateToIndex(0), -1);
    EXPECT_EQ(IDeviceSettings::baudRateToIndex(1000001), -1);
}

TEST(CoreNetworkIndex, GivesTheBitOfEachNetwork)
{
    const std::pair<uint16_t, int> cases[] = {
        {1, 0},    {2, 1},    {0, 4},    {42, 5},  {93, 29},  {17, 36},  {99, 35},   {514, 49},
        {532, 61}, {534, 62}, {543, 71}, {72, 72}, {544, 73}, {545, 75}, {570, 100},
    };
    for (const auto& [id, index] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(IDeviceSettings::coreNetworkIndexFor(static_cast<NetID>(id)), index);
    }
}

TEST(CoreNetworkIndex, IsEmptyForNetworksWithoutABit)
{
    for (const uint16_t id : {5, 7, 10, 60, 92, 240, 512, 513, 515, 521, 533, 571, 572, 0xFFFF}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(IDeviceSettings::coreNetworkIndexFor(static_cast<NetID>(id)));
    }
}

TEST(CoreNetworkIndex, GivesEachIndexButSeventyFourToExactlyOneNetwork)
{
    std::map<int, int> owners;
    // The counter is wider than the ID because a 16-bit one would wrap at 0xFFFF and never end the
    // loop.
    for (uint32_t id = 0; id <= 0xFFFF; ++id) {
        if (const auto index = IDeviceSettings::coreNetworkIndexFor(static_cast<NetID>(id)))
            ++owners[*index];
    }
    // 0 to 100 is 101 values; without 74 that leaves 100, so with the highest at 100 no other
    // index is unused, as long as none is negative.
    EXPECT_EQ(owners.size(), 100u);
    EXPECT_FALSE(owners.contains(74));
    for (const auto& [index, count] : owners)
        EXPECT_EQ(count, 1) << index;
    EXPECT_EQ(owners.rbegin()->first, 100);
}

} // namespace
} // namespace zarorv
