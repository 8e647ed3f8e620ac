/*
 * Pins the receive and transmit networks of 40 models, one expected row per serial, and the
 * queries that answer from them. Each test builds a device with makeModelDevice from a record for
 * the serial, then compares its lists or asks isSupportedRxNetwork, isSupportedTxNetwork,
 * countNetworksOfType or getNthNetworkOfType. Order matters throughout: the lists are compared
 * element by element, and the nth-network query depends on it. The last entry is the device
 * itself, NetID::ORVIX, which has id 0.
 */
#include "tests/support/device/model_records.hpp"
#include "zarorv/models/model_catalogue.hpp"
#include "zarorv/models/model_networks.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zarorv {
namespace {

using zar::test_support::recordFor;
using NetID = Network::NetID;
using NetworkType = Network::Type;

// One model's expected lists as plain numeric ids. As an empty tx stands for a copy of rx, a model
// that transmits on nothing but itself while receiving more has to spell out {0}, as the rows for
// 401234 and 301234 do.
struct NetworkLists {
    std::string serial;
    std::vector<uint16_t> rx; // network ids, in order
    std::vector<uint16_t> tx; // empty: the same as rx (a real list always holds the device itself)
};

// The table is built once, on the first call, and later calls return the same object. The
// reference stays valid for the rest of the test run, so the loops below can iterate over it
// without copying.
const std::vector<NetworkLists>& networkLists()
{
    static const std::vector<NetworkLists> lists = {
        {"50000", // OrvixTOVEN
         {1, 2, 42, 44, 4, 3, 16, 48, 49, 50, 0},
         {}},
        {"X61234", // OrvixTOVEN2
         {1, 2, 42, 44, 61, 62, 96, 97, 4, 99, 3, 68, 93, 16, 48, 49, 50, 9, 14, 41, 47, 0},
         {}},
        {"X71234", // OrvixTOVEN3
         {1,   2,  42,  44,  61, 62, 96, 97, 534, 535, 536, 537, 538, 539, 540,
          541, 93, 520, 524, 16, 48, 49, 50, 84,  98,  542, 543, 545, 0},
         {}},
        {"X91234", // OrvixTOVEN3FlexRay
         {1,  2,   42,  44, 61, 62, 96, 97, 534, 535, 536, 537, 538, 539, 540,
          93, 520, 524, 16, 48, 49, 50, 85, 80,  81,  86,  82,  83,  545, 0},
         {}},
        {"X51234", // OrvixTOVEN3T1SLIN
         {1,   2, 42, 44, 61, 62, 96,  97, 16, 48, 49, 50, 84, 98, 542, 543, 563,
          564, 9, 14, 41, 47, 93, 520, 17, 18, 19, 45, 46, 73, 75, 76,  545, 0},
         {}},
        {"J71234", // OrvixSALK2
         {1, 2, 42, 44, 61, 62, 96, 97, 93, 520, 16, 48, 545, 0},
         {}},
        {"W91234", // OrvixTramel
         {1, 2, 42, 44, 61, 62, 96, 97, 93, 16, 48, 0},
         {}},
        {"401234", // OrvixQUIM
         {1, 2, 42, 44, 61, 62, 96, 97, 4, 99, 3, 68, 93, 16, 48, 49, 50, 85, 0},
         {0}},
        {"301234", // OrvixKRILON
         {1, 2, 42, 44, 61, 62, 96, 97, 4, 99, 3, 68, 93, 16, 48, 49, 50, 85, 0},
         {0}},
        {"W61234", // OrvOBD2PRO
         {1, 42, 0},
         {}},
        {"W81234", // OrvOBD2SIM
         {1, 42, 0},
         {}},
        {"W51234", // EtherPLOVET
         {1, 16, 17, 0},
         {}},
        {"J91234", // TeskA2B
         {1, 42, 93, 16, 522, 523, 88, 517, 545, 0},
         {}},
        {"K50300", // TeskKelder2
         {1, 42, 93, 17, 18, 19, 545, 546, 547, 548, 16, 9, 0},
         {}},
        {"K61234", // TeskKelder3
         {1, 42, 93, 17, 18, 19, 45, 46, 73, 75, 16, 9, 545, 546, 72, 544, 557, 558, 559, 560, 0},
         {}},
        {"K81234", // TeskNorrel
         {1, 42, 93, 16, 0},
         {}},
        {"K91234", // TeskNorrelXL
         {1, 42, 93, 16, 0},
         {}},
        {"Q51234", // TeskSennet
         {1,  2,  42, 44, 61, 62, 96, 97, 3,  68,  16,  93,  520, 17,  18, 19,
          45, 46, 73, 75, 76, 77, 78, 79, 87, 545, 546, 547, 548, 549, 0},
         {}},
        {"Q71234", // TeskSennet2
         {1,  2,  42, 44, 61, 62, 96,  97,  16,  48,  93, 520, 524, 17,  18,  19,  45,  46, 73,
          75, 76, 77, 78, 79, 87, 553, 554, 555, 556, 9,  14,  545, 546, 547, 548, 549, 0},
         {}},
        {"U81234", // TeskDunmor
         {545, 0},
         {}},
        {"Q91234", // TeskMorvane
         {1, 2, 42, 44, 61, 62, 93, 520, 17, 18, 16, 80, 81, 88, 517, 518, 545, 546, 0},
         {1, 2, 42, 44, 61, 62, 93, 520, 17, 18, 16, 88, 517, 518, 545, 546, 0}},
        {"Z51234", // TeskMorvane2
         {1,   42,  44, 61,  93,  520, 17, 18,  19,  45,  46,  73,  75,  76,  77,
          78,  16,  48, 49,  50,  84,  98, 542, 543, 563, 564, 565, 566, 567, 568,
          569, 570, 88, 517, 545, 546, 72, 544, 557, 558, 559, 560, 561, 562, 0},
         {}},
        {"Z91234", // TeskHadrel
         {1, 42, 16, 93, 0},
         {}},
        {"Q81234", // TeskTebel
         {1, 2, 42, 44, 61, 62, 96, 97, 93, 520, 524, 16, 80, 81, 88, 545, 546, 0},
         {1, 2, 42, 44, 61, 62, 96, 97, 93, 520, 524, 16, 88, 545, 546, 0}},
        {"U51234", // TeskLusk2
         {545, 546, 0},
         {}},
        {"U61234", // TeskLusk2ZL
         {545, 546, 0},
         {}},
        {"U71234", // TeskLusk3
         {93, 17, 545, 0},
         {}},
        {"U91234", // TeskLuskDuo
         {18, 0},
         {}},
        {"K71234", // TeskLuskT1S
         {93, 17, 545, 72, 0},
         {}},
        {"N71234", // TeskQuarn
         {1, 42, 16, 93, 17, 18, 19, 45, 0},
         {}},
        {"J51234", // TeskUlver2
         {1, 2, 93, 17, 18, 545, 546, 0},
         {}},
        {"J61234", // TeskBrannock
         {93, 17, 545, 546, 0},
         {}},
        {"J81234", // TeskwBMS
         {1, 42, 93, 0},
         {}},
        {"80000", // Brelo3
         {1, 2, 0},
         {}},
        {"Y51234", // Brelo4_1
         {1, 0},
         {}},
        {"Y81234", // Brelo4_2
         {1, 42, 0},
         {}},
        {"Y71234", // Brelo4_2EL
         {1, 42, 93, 16, 0},
         {}},
        {"Z81234", // Brelo4_4
         {1, 42, 44, 61, 0},
         {}},
        {"H91234", // Brelo4Industrial
         {1, 42, 93, 16, 0},
         {}},
        {"N61234", // Marlo
         {0},
         {}},
    };
    return lists;
}

// Keeps order and duplicates, so comparing the result with a row also catches a swapped or
// repeated network, not just a missing one.
std::vector<uint16_t> idsOf(const std::vector<Network>& networks)
{
    std::vector<uint16_t> ids;
    for (const auto& network : networks)
        ids.push_back(static_cast<uint16_t>(network.getNetID()));
    return ids;
}

TEST(ModelNetworks, everyModelHasItsListsInOrderWithItselfLast)
{
    // Guards against a row being dropped by accident. It counts this table, so adding a model
    // means adding its row and raising the number.
    EXPECT_EQ(networkLists().size(), 40u);
    for (const auto& lists : networkLists()) {
        const auto device = makeModelDevice(recordFor(lists.serial));
        // Stops the whole test at the first serial that yields no device, because the lines after
        // it dereference the pointer.
        ASSERT_NE(device, nullptr) << lists.serial;
        EXPECT_EQ(idsOf(device->supportedRXNetworks), lists.rx) << lists.serial;
        // Resolves the shorthand. For 50000, tx is empty, so the eleven rx ids are expected again;
        // for Q91234 the explicit tx is used, which is rx without 80 and 81.
        EXPECT_EQ(idsOf(device->supportedTXNetworks), lists.tx.empty() ? lists.rx : lists.tx) << lists.serial;
        // The id comparison above already places 0 last; this compares the complete Network
        // object, so whatever else takes part in its equality must match too.
        EXPECT_EQ(device->supportedRXNetworks.back(), Network(NetID::ORVIX, true)) << lists.serial;
        EXPECT_EQ(device->supportedTXNetworks.back(), Network(NetID::ORVIX, true)) << lists.serial;
        for (const auto& network : device->supportedRXNetworks) {
            // Rebuilds the network from its id alone and expects equality, which shows that a list
            // entry carries nothing that its id does not determine.
            EXPECT_EQ(network, Network(network.getNetID(), true)) << lists.serial;
            EXPECT_EQ(network.getSubDeviceSlot(), 0) << lists.serial;
        }
    }
}

// The network asked for is built from the id alone, without the second argument that the list
// entries are compared with, so the lookup has to match either way of constructing it.
TEST(ModelNetworks, everyModelSupportsItself)
{
    for (const auto& lists : networkLists()) {
        const auto device = makeModelDevice(recordFor(lists.serial));
        EXPECT_TRUE(device->isSupportedRxNetwork(Network(NetID::ORVIX))) << lists.serial;
        EXPECT_TRUE(device->isSupportedTxNetwork(Network(NetID::ORVIX))) << lists.serial;
    }
}

TEST(ModelNetworks, theMarloHasOnlyItself)
{
    const auto marlo = makeModelDevice(recordFor("N61234"));
    EXPECT_FALSE(marlo->isSupportedRxNetwork(Network(NetID::DWCAN_01)));
    EXPECT_FALSE(marlo->isSupportedTxNetwork(Network(NetID::DWCAN_01)));
    // The one internal network is the device's own entry, the single id 0 in the row for N61234.
    EXPECT_EQ(marlo->countNetworksOfType(NetworkType::Internal), 1u);
    for (const auto type :
         {NetworkType::CAN, NetworkType::LIN, NetworkType::Ethernet, NetworkType::FlexRay, NetworkType::MDIO})
        EXPECT_EQ(marlo->countNetworksOfType(type), 0u);
}

// For these two models the transmit query and the transmit list disagree on purpose: the list
// holds just the device itself, yet DWCAN_01 is accepted. Code that wants to know whether sending
// is possible must ask isSupportedTxNetwork rather than search supportedTXNetworks.
TEST(ModelNetworks, theQuimAndKrilonTakeEveryNetworkThoughTheyListNoneToTransmitOn)
{
    for (const auto* serial : {"401234", "301234"}) {
        const auto device = makeModelDevice(recordFor(serial));
        EXPECT_EQ(device->supportedTXNetworks, std::vector{Network(NetID::ORVIX, true)});
        for (const auto id : {NetID::DWCAN_01, NetID::AE_16, NetID::SPI_08}) {
            EXPECT_TRUE(device->isSupportedTxNetwork(Network(id))) << serial;
            EXPECT_TRUE(device->isSupportedRxNetwork(Network(id))) << serial;
        }
        // Eight CAN networks cannot come from the transmit list, which has a single entry here, so
        // the count reflects the receive list.
        EXPECT_EQ(device->countNetworksOfType(NetworkType::CAN), 8u) << serial;
    }
}

// These are the two rows whose tx differs from rx by exactly the ids 80 and 81, so a model that
// reused its receive list for transmitting would fail here.
TEST(ModelNetworks, theMorvaneAndTebelReceiveButDoNotSendFlexRay)
{
    for (const auto* serial : {"Q91234", "Q81234"}) {
        const auto device = makeModelDevice(recordFor(serial));
        for (const auto id : {NetID::FLEXRAY_01A, NetID::FLEXRAY_01B}) {
            EXPECT_TRUE(device->isSupportedRxNetwork(Network(id))) << serial;
            EXPECT_FALSE(device->isSupportedTxNetwork(Network(id))) << serial;
        }
    }
}

// Positions count from 1 within one type, skipping networks of other types, and follow the model's
// list rather than the numbers in the names: DWCAN_08 comes second and DWCAN_02 third because the
// row for X61234 starts 1, 2, 42.
TEST(ModelNetworks, networksOfATypeAreCountedInListOrder)
{
    const auto toven2 = makeModelDevice(recordFor("X61234"));
    EXPECT_EQ(toven2->getNthNetworkOfType(NetworkType::CAN, 1).getNetID(), NetID::DWCAN_01);
    EXPECT_EQ(toven2->getNthNetworkOfType(NetworkType::CAN, 2).getNetID(), NetID::DWCAN_08);
    EXPECT_EQ(toven2->getNthNetworkOfType(NetworkType::CAN, 3).getNetID(), NetID::DWCAN_02);
    // Both ends of the range: position 0 is before the first, and 9 is past the eight CAN networks
    // counted below. Either gives INVALID instead of an error or a neighbouring entry.
    EXPECT_EQ(toven2->getNthNetworkOfType(NetworkType::CAN, 0).getNetID(), NetID::INVALID);
    EXPECT_EQ(toven2->getNthNetworkOfType(NetworkType::CAN, 9).getNetID(), NetID::INVALID);
    EXPECT_EQ(toven2->countNetworksOfType(NetworkType::CAN), 8u);
    EXPECT_EQ(toven2->countNetworksOfType(NetworkType::LSFTCAN), 2u);
    EXPECT_EQ(toven2->countNetworksOfType(NetworkType::SWCAN), 2u);

    const auto flexray = makeModelDevice(recordFor("X91234"));
    // The row for X91234 holds these as 85, 80, 81, 86, 82, 83, so the expected order is that of
    // the list and not ascending ids.
    const std::vector<NetID> order = {NetID::FLEXRAY_01, NetID::FLEXRAY_01A, NetID::FLEXRAY_01B,
                                      NetID::FLEXRAY_02, NetID::FLEXRAY_02A, NetID::FLEXRAY_02B};
    // n is the position from 1 and the vector index is from 0, hence n - 1.
    for (size_t n = 1; n <= order.size(); ++n)
        EXPECT_EQ(flexray->getNthNetworkOfType(NetworkType::FlexRay, n).getNetID(), order[n - 1]);
    EXPECT_FALSE(flexray->isSupportedRxNetwork(Network(NetID::DWCAN_16)));
}

// Two serials of the same model must not share list storage, or changing one device's networks
// would change the other's.
TEST(ModelNetworks, eachDeviceHasItsOwnCopyOfTheModelsList)
{
    const auto first = makeModelDevice(recordFor("X71234"));
    const auto second = makeModelDevice(recordFor("X71235"));
    EXPECT_EQ(first->supportedRXNetworks, second->supportedRXNetworks);
    // The model's list leaves out the device itself, which is appended when the device is built:
    // 28 networks plus one give the 29 ids in the row for X71234.
    EXPECT_EQ(ModelNetworks::orvixTOVEN3().size() + 1, first->supportedRXNetworks.size());
    first->supportedRXNetworks.clear();
    // Checked after the other device's list was emptied. It would fail if the clear had reached
    // either the second device or the list they were both built from.
    EXPECT_EQ(ModelNetworks::orvixTOVEN3().size() + 1, second->supportedRXNetworks.size());
}

} // namespace
} // namespace zarorv
