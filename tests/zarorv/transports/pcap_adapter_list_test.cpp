/*
 * Checks how a list of capture adapters grows through repeated merges: the address decides what is
 * new, entries keep their place, and the size is bounded. An adapter's position serves as its
 * index.
 */
#include "zarorv/transports/pcap_adapter_list.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zarorv {
namespace {

// The number fills the last two address bytes, high byte first: 300 is 0x012C and ends the address
// in 01 2C. Different numbers therefore give different addresses.
PcapAdapter adapter(const std::string& name, uint16_t macLow)
{
    PcapAdapter a;
    a.mac = {0x02, 0x00, 0x00, 0x00, static_cast<uint8_t>(macLow >> 8), static_cast<uint8_t>(macLow)};
    a.captureName = a.systemName = a.displayName = name;
    return a;
}

TEST(PcapAdapterList, AppendsOnlyAdaptersWithANewAddress)
{
    PcapAdapterList list;
    list.merge({adapter("eth0", 1), adapter("eth1", 2)});
    // "eth0.100" has a new name but the address of eth0, so it is left out and eth2 alone is
    // added.
    list.merge({adapter("eth2", 3), adapter("eth0.100", 1), adapter("eth1", 2)});
    const auto entries = list.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].systemName, "eth0");
    EXPECT_EQ(entries[1].systemName, "eth1");
    EXPECT_EQ(entries[2].systemName, "eth2");
}

TEST(PcapAdapterList, AnIndexStaysWithItsAdapter)
{
    PcapAdapterList list;
    list.merge({adapter("eth0", 1), adapter("eth1", 2)});
    // eth0 is missing from this merge, yet eth1 stays at index 1: a merge removes nothing.
    list.merge({adapter("eth1", 2)});
    EXPECT_EQ(list.at(1), adapter("eth1", 2));
    EXPECT_EQ(list.at(2), std::nullopt);
}

TEST(PcapAdapterList, StopsAtTheIndexesAHandleCanHold)
{
    std::vector<PcapAdapter> many;
    for (uint16_t i = 0; i < 300; ++i)
        many.push_back(adapter("eth" + std::to_string(i), i));
    PcapAdapterList list;
    list.merge(many);
    list.merge({adapter("late", 1000)});
    const auto entries = list.entries();
    ASSERT_EQ(entries.size(), PcapAdapterList::maxAdapters);
    // Indexes run from 0 to 255, so of the 300 adapters the first 256 stay and "late" finds no
    // room.
    EXPECT_EQ(entries.back().systemName, "eth255");
}

} // namespace
} // namespace zarorv
