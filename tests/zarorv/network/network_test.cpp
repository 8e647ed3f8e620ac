/*
 * Pins down how Network turns a 16-bit id into a display name, a type, a base id and a sub-device
 * slot. Two hand-written tables hold the expected names and types, and the tests sweep all 65536
 * values against them, so an id missing from a table is checked as well as a listed one. The later
 * tests cover expansion, where one number stands for a base network on a numbered sub-device, and
 * the legacy index list that the short form of expansion relies on. A change to an id usually
 * touches several of these tables at once.
 */
#include "zarorv/network/network.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace zarorv {
namespace {

using NetID = Network::NetID;
using NetworkType = Network::Type;

// Makes ids from plain numbers, so the tests can also ask about values that have no name, such as
// 43.
NetID id(uint16_t value)
{
    return static_cast<NetID>(value);
}

struct NamedId {
    NetID id;
    uint16_t value;
    const char* text;
};

// Numbers and texts are spelled out so that a renumbered or renamed id fails here. The text cannot
// be derived from the enumerator: 23 reads "OrvMemorySDRead" and 187 reads "Logical Disk
// Information". The numbers have gaps too, for example at 43, 51 and 89.
const std::vector<NamedId> namedIds = {
    {NetID::ORVIX, 0, "Orvix"},
    {NetID::DWCAN_01, 1, "DW CAN 01"},
    {NetID::DWCAN_08, 2, "DW CAN 08"},
    {NetID::SWCAN_01, 3, "SW CAN 01"},
    {NetID::LSFTCAN_01, 4, "LSFT CAN 01"},
    {NetID::FORDSCP, 5, "FordSCP"},
    {NetID::J1708, 6, "J1708"},
    {NetID::AUX, 7, "Aux"},
    {NetID::J1850_VPW, 8, "J1850 VPW"},
    {NetID::ISO9141_01, 9, "ISO 9141 01"},
    {NetID::DISK_DATA, 10, "Disk Data"},
    {NetID::MAIN51, 11, "Main51"},
    {NetID::SALK, 12, "SALK"},
    {NetID::SCI, 13, "SCI"},
    {NetID::ISO9141_02, 14, "ISO 9141 02"},
    {NetID::ISO_14230, 15, "ISO 14230"},
    {NetID::LIN_01, 16, "LIN 01"},
    {NetID::AE_01, 17, "AE 01"},
    {NetID::AE_02, 18, "AE 02"},
    {NetID::AE_03, 19, "AE 03"},
    {NetID::SALK_EXT_MEMORYREAD, 20, "SALK_EXT_MEMORYREAD"},
    {NetID::SALK_INT_MEMORYREAD, 21, "SALK_INT_MEMORYREAD"},
    {NetID::SALK_DFLASH_READ, 22, "SALK_DFLASH_READ"},
    {NetID::ORV_MEMORY_SD_READ, 23, "OrvMemorySDRead"},
    {NetID::CAN_ERRBITS, 24, "CAN_ERRBITS"},
    {NetID::ORV_MEMORY_WRITE_DONE, 25, "OrvMemoryWriteDone"},
    {NetID::SALK_WAVE_CAN1_LOGICAL, 26, "SALK_WAVE_CAN1_LOGICAL"},
    {NetID::SALK_WAVE_CAN2_LOGICAL, 27, "SALK_WAVE_CAN2_LOGICAL"},
    {NetID::SALK_WAVE_LIN1_LOGICAL, 28, "SALK_WAVE_LIN1_LOGICAL"},
    {NetID::SALK_WAVE_LIN2_LOGICAL, 29, "SALK_WAVE_LIN2_LOGICAL"},
    {NetID::SALK_WAVE_LIN1_ANALOG, 30, "SALK_WAVE_LIN1_ANALOG"},
    {NetID::SALK_WAVE_LIN2_ANALOG, 31, "SALK_WAVE_LIN2_ANALOG"},
    {NetID::SALK_WAVE_MISC_ANALOG, 32, "SALK_WAVE_MISC_ANALOG"},
    {NetID::SALK_WAVE_MISCDIO2_LOGICAL, 33, "SALK_WAVE_MISCDIO2_LOGICAL"},
    {NetID::SALK_NETWORK_COM_ENABLE_EX, 34, "SALK_NETWORK_COM_ENABLE_EX"},
    {NetID::SALK_ORVIX_NETWORK, 35, "SALK_ORVIX_NETWORK"},
    {NetID::SALK_READ_BAUD_SETTINGS, 36, "SALK_READ_BAUD_SETTINGS"},
    {NetID::SALK_OLDFORMAT, 37, "SALK_OLDFORMAT"},
    {NetID::SALK_SCOPE_CAPTURE, 38, "SALK_SCOPE_CAPTURE"},
    {NetID::SALK_HARDWARE_EXCEP, 39, "SALK_HARDWARE_EXCEP"},
    {NetID::SALK_GET_RTC, 40, "SALK_GET_RTC"},
    {NetID::ISO9141_03, 41, "ISO 9141 03"},
    {NetID::DWCAN_02, 42, "DW CAN 02"},
    {NetID::DWCAN_03, 44, "DW CAN 03"},
    {NetID::AE_04, 45, "AE 04"},
    {NetID::AE_05, 46, "AE 05"},
    {NetID::ISO9141_04, 47, "ISO 9141 04"},
    {NetID::LIN_02, 48, "LIN 02"},
    {NetID::LIN_03, 49, "LIN 03"},
    {NetID::LIN_04, 50, "LIN 04"},
    {NetID::APP_ERROR, 52, "App Error"},
    {NetID::CGI, 53, "CGI"},
    {NetID::RESET_STATUS, 54, "Reset Status"},
    {NetID::FB_STATUS, 55, "FB Status"},
    {NetID::APP_SIGNAL_STATUS, 56, "App Signal Status"},
    {NetID::READ_DATALINK_CM_TX_MSG, 57, "Read Datalink Cm Tx Msg"},
    {NetID::READ_DATALINK_CM_RX_MSG, 58, "Read Datalink Cm Rx Msg"},
    {NetID::LOGGING_OVERFLOW, 59, "Logging Overflow"},
    {NetID::READ_SETTINGS, 60, "Read Settings"},
    {NetID::DWCAN_04, 61, "DW CAN 04"},
    {NetID::DWCAN_05, 62, "DW CAN 05"},
    {NetID::RS232, 63, "RS232"},
    {NetID::UART_01, 64, "UART 01"},
    {NetID::UART_02, 65, "UART 02"},
    {NetID::UART_03, 66, "UART 03"},
    {NetID::UART_04, 67, "UART 04"},
    {NetID::SWCAN_02, 68, "SW CAN 02"},
    {NetID::ETHERNET_DAQ, 69, "Ethernet DAQ"},
    {NetID::DATA_TO_HOST, 70, "Data To Host"},
    {NetID::TEXTAPI_TO_HOST, 71, "TextAPI To Host"},
    {NetID::SPI_01, 72, "SPI 01"},
    {NetID::AE_06, 73, "AE 06"},
    {NetID::SALK_VBAT, 74, "Salk VBat"},
    {NetID::AE_07, 75, "AE 07"},
    {NetID::AE_08, 76, "AE 08"},
    {NetID::AE_09, 77, "AE 09"},
    {NetID::AE_10, 78, "AE 10"},
    {NetID::AE_11, 79, "AE 11"},
    {NetID::FLEXRAY_01A, 80, "FlexRay 01A"},
    {NetID::FLEXRAY_01B, 81, "FlexRay 01B"},
    {NetID::FLEXRAY_02A, 82, "FlexRay 02A"},
    {NetID::FLEXRAY_02B, 83, "FlexRay 02B"},
    {NetID::LIN_05, 84, "LIN 05"},
    {NetID::FLEXRAY_01, 85, "FlexRay 01"},
    {NetID::FLEXRAY_02, 86, "FlexRay 02"},
    {NetID::AE_12, 87, "AE 12"},
    {NetID::I2C_01, 88, "I2C 01"},
    {NetID::MOST_25, 90, "MOST 25"},
    {NetID::MOST_50, 91, "MOST 50"},
    {NetID::MOST_150, 92, "MOST 150"},
    {NetID::ETHERNET_01, 93, "Ethernet 01"},
    {NetID::GMFSA, 94, "GMFSA"},
    {NetID::TCP, 95, "TCP"},
    {NetID::DWCAN_06, 96, "DW CAN 06"},
    {NetID::DWCAN_07, 97, "DW CAN 07"},
    {NetID::LIN_06, 98, "LIN 06"},
    {NetID::LSFTCAN_02, 99, "LSFT CAN 02"},
    {NetID::LOGICAL_DISK_INFO, 187, "Logical Disk Information"},
    {NetID::FENWA_COMMAND, 221, "Fenwa Command"},
    {NetID::SCRIPT_STATUS, 224, "Script Status"},
    {NetID::ETH_PHY_CONTROL, 239, "Ethernet PHY Register Control"},
    {NetID::EXTENDED_COMMAND, 240, "Extended Command"},
    {NetID::EXTENDED_DATA, 242, "Extended Data"},
    {NetID::FLEXRAY_CONTROL, 243, "FlexRay Control"},
    {NetID::KINLET_PRELOAD, 244, "Kinlet PreLoad"},
    {NetID::HW_COM_LATENCY_TEST, 512, "HW COM Latency Test"},
    {NetID::DEVICE_STATUS, 513, "Device Status"},
    {NetID::UDP, 514, "UDP"},
    {NetID::FORWARDED_MESSAGE, 516, "Forwarded Message"},
    {NetID::I2C_02, 517, "I2C 02"},
    {NetID::I2C_03, 518, "I2C 03"},
    {NetID::I2C_04, 519, "I2C 04"},
    {NetID::ETHERNET_02, 520, "Ethernet 02"},
    {NetID::ETHERNET_TX_WRAP, 521, "Ethernet TX Wrap"},
    {NetID::A2B_01, 522, "A2B 01"},
    {NetID::A2B_02, 523, "A2B 02"},
    {NetID::ETHERNET_03, 524, "Ethernet 03"},
    {NetID::WBMS_01, 532, "WBMS 01"},
    {NetID::DWCAN_09, 534, "DW CAN 09"},
    {NetID::DWCAN_10, 535, "DW CAN 10"},
    {NetID::DWCAN_11, 536, "DW CAN 11"},
    {NetID::DWCAN_12, 537, "DW CAN 12"},
    {NetID::DWCAN_13, 538, "DW CAN 13"},
    {NetID::DWCAN_14, 539, "DW CAN 14"},
    {NetID::DWCAN_15, 540, "DW CAN 15"},
    {NetID::DWCAN_16, 541, "DW CAN 16"},
    {NetID::LIN_07, 542, "LIN 07"},
    {NetID::LIN_08, 543, "LIN 08"},
    {NetID::SPI_02, 544, "SPI 02"},
    {NetID::MDIO_01, 545, "MDIO 01"},
    {NetID::MDIO_02, 546, "MDIO 02"},
    {NetID::MDIO_03, 547, "MDIO 03"},
    {NetID::MDIO_04, 548, "MDIO 04"},
    {NetID::MDIO_05, 549, "MDIO 05"},
    {NetID::MDIO_06, 550, "MDIO 06"},
    {NetID::MDIO_07, 551, "MDIO 07"},
    {NetID::MDIO_08, 552, "MDIO 08"},
    {NetID::AE_13, 553, "AE 13"},
    {NetID::AE_14, 554, "AE 14"},
    {NetID::AE_15, 555, "AE 15"},
    {NetID::AE_16, 556, "AE 16"},
    {NetID::SPI_03, 557, "SPI 03"},
    {NetID::SPI_04, 558, "SPI 04"},
    {NetID::SPI_05, 559, "SPI 05"},
    {NetID::SPI_06, 560, "SPI 06"},
    {NetID::SPI_07, 561, "SPI 07"},
    {NetID::SPI_08, 562, "SPI 08"},
    {NetID::LIN_09, 563, "LIN 09"},
    {NetID::LIN_10, 564, "LIN 10"},
    {NetID::LIN_11, 565, "LIN 11"},
    {NetID::LIN_12, 566, "LIN 12"},
    {NetID::LIN_13, 567, "LIN 13"},
    {NetID::LIN_14, 568, "LIN 14"},
    {NetID::LIN_15, 569, "LIN 15"},
    {NetID::LIN_16, 570, "LIN 16"},
};

TEST(Network, namesEveryIdWithItsNumberAndDisplayText)
{
    // The loop below checks just what the table lists, so the size guards against a dropped row. A
    // new id needs a row here and a higher count both here and in the next test.
    ASSERT_EQ(namedIds.size(), 155u);
    for (const auto& named : namedIds) {
        EXPECT_EQ(static_cast<uint16_t>(named.id), named.value) << named.text;
        EXPECT_STREQ(Network::getNetIDString(named.id), named.text) << named.value;
    }
}

// Counts the named values over the whole range. The 155 rows above all have a text other than
// "Invalid Network", so a total of 155 leaves no room for a named id outside the table.
TEST(Network, everyOtherIdIsAnInvalidNetwork)
{
    int named = 0;
    // The counter is wider than an id because a uint16_t would wrap from 0xFFFF to 0 and the loop
    // would never end.
    for (uint32_t value = 0; value <= 0xFFFF; ++value)
        named += std::string(Network::getNetIDString(id(static_cast<uint16_t>(value)))) != "Invalid Network";
    EXPECT_EQ(named, 155);
    // These sit at the edges of the named blocks: 100 follows 99, 186 precedes 187 and 571 follows
    // 570. ANY and INVALID are enumerators, yet they have no text of their own.
    for (const auto gap : {NetID::ANY, NetID::INVALID, id(43), id(51), id(89), id(100), id(186), id(515), id(571)})
        EXPECT_STREQ(Network::getNetIDString(gap), "Invalid Network");
}

// The two highest values are reserved, and a default-constructed Network equals the INVALID one,
// not id 0, which is a real network.
TEST(Network, specialIdentifiersKeepTheirNumbers)
{
    EXPECT_EQ(static_cast<uint16_t>(NetID::ANY), 0xFFFE);
    EXPECT_EQ(static_cast<uint16_t>(NetID::INVALID), 0xFFFF);
    EXPECT_EQ(Network(), Network(NetID::INVALID));
}

// Ids of each type as single ids and {first, last} ranges; every other id is Other.
struct TypeIds {
    NetworkType type;
    // Both ends of a range belong to it, so a single id is written twice, as in {21, 21}.
    std::vector<std::pair<uint16_t, uint16_t>> ids;
};

// No two ranges overlap, so the order of the entries does not matter. A name does not imply a
// type: id 5 is named but comes out as Other, and 20 is Other although its neighbour 21 is
// Internal.
const std::vector<TypeIds> typeIds = {
    {NetworkType::Invalid, {{0xFFFE, 0xFFFF}}},
    {NetworkType::Internal,
     {{0, 0},
      {10, 12},
      {21, 21},
      {23, 23},
      {25, 25},
      {37, 37},
      {40, 40},
      {52, 52},
      {54, 54},
      {60, 60},
      {70, 70},
      {187, 187},
      {221, 221},
      {224, 224},
      {239, 240},
      {242, 244},
      {513, 513}}},
    {NetworkType::CAN, {{1, 2}, {42, 42}, {44, 44}, {61, 62}, {96, 97}, {534, 541}}},
    {NetworkType::LIN, {{16, 16}, {48, 50}, {84, 84}, {98, 98}, {542, 543}, {563, 570}}},
    {NetworkType::FlexRay, {{80, 83}, {85, 86}}},
    {NetworkType::MOST, {{90, 92}}},
    {NetworkType::Ethernet, {{69, 69}, {93, 93}, {520, 521}, {524, 524}}},
    {NetworkType::LSFTCAN, {{4, 4}, {99, 99}}},
    {NetworkType::SWCAN, {{3, 3}, {68, 68}}},
    {NetworkType::ISO9141, {{9, 9}, {14, 14}, {41, 41}, {47, 47}}},
    {NetworkType::I2C, {{88, 88}, {517, 519}}},
    {NetworkType::A2B, {{522, 523}}},
    {NetworkType::SPI, {{72, 72}, {544, 544}, {557, 562}}},
    {NetworkType::MDIO, {{545, 552}}},
    {NetworkType::AutomotiveEthernet, {{17, 19}, {45, 46}, {73, 73}, {75, 79}, {87, 87}, {553, 556}}},
};

// Finds the first range that holds the value and falls back to Other. 240 matches {239, 240} and
// 242 matches {242, 244}, but 241 lies between them and gives Other.
NetworkType expectedType(uint16_t value)
{
    for (const auto& entry : typeIds) {
        for (const auto& [first, last] : entry.ids) {
            if (value >= first && value <= last)
                return entry.type;
        }
    }
    return NetworkType::Other;
}

TEST(Network, classifiesEveryIdByTheTypeTable)
{
    for (uint32_t value = 0; value <= 0xFFFF; ++value) {
        const auto raw = static_cast<uint16_t>(value);
        // ASSERT stops at the first mismatch; with EXPECT one wrong range could print thousands of
        // failures.
        ASSERT_EQ(Network::typeOfNetId(id(raw), false), expectedType(raw)) << value;
        ASSERT_EQ(Network::typeOfNetId(id(raw)), expectedType(raw)) << value; // no expansion by default
    }
}

// With expansion on, the type is that of the base network and not of the number itself. 240 alone
// is Internal, but expanded it is index 40 of slot 2, which maps to id 81 and so to FlexRay.
TEST(Network, classifiesTheBaseIdWhenExpanding)
{
    struct Case {
        uint16_t id;
        NetworkType type;
    };
    // ANY and INVALID stay Invalid, and ids outside the sub-device ranges, such as 513, keep their
    // own type. 0x2221 is 0x2200 + 33, and id 33 has a name but no type, hence Other.
    const std::vector<Case> cases = {
        {0xFFFE, NetworkType::Invalid},
        {0xFFFF, NetworkType::Invalid},
        {43, NetworkType::Other},
        {513, NetworkType::Internal},
        {571, NetworkType::Other},
        {101, NetworkType::CAN},
        {0x1201, NetworkType::CAN},
        {0x2221, NetworkType::Other},
        {240, NetworkType::FlexRay},
        {224, NetworkType::Internal},
        {0x2200 + 513, NetworkType::Internal},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Network::typeOfNetId(id(c.id), true), c.type) << c.id;
}

// Expansion knows two forms. The short one counts legacy indices from 100 for slot 1 and from 200
// for slot 2: 117 is index 17, which maps to id 41. The long one adds the base id to 0x1200 for
// slot 1 or 0x2200 for slot 2: 0x1201 is id 1 on slot 1. Any other id keeps itself as base and
// gets slot 0.
TEST(Network, splitsSubDeviceIds)
{
    struct Case {
        uint16_t id;
        bool expand;
        NetworkType type;
        uint16_t base;
        uint8_t slot;
    };
    // The rows probe both ends of the ranges. 150 is the last short id of slot 1 and 250 that of
    // slot 2, so 151, 199 and 251 stay whole. 0x21FF and 0x31FF end the long ranges with base
    // 0x0FFF, and 0x3200 is past them. 224, 240 and 242 are also ids in their own right, so the
    // expand flag alone decides which reading applies.
    const std::vector<Case> cases = {
        {101, true, NetworkType::CAN, 1, 1},           {101, false, NetworkType::Other, 101, 0},
        {124, true, NetworkType::Internal, 0, 1},      {100, true, NetworkType::Internal, 0, 1},
        {117, true, NetworkType::ISO9141, 41, 1},      {150, true, NetworkType::LSFTCAN, 99, 1},
        {151, true, NetworkType::Other, 151, 0},       {0x1201, true, NetworkType::CAN, 1, 1},
        {0x1200, true, NetworkType::Internal, 0, 1},   {0x21FF, true, NetworkType::Other, 0x0FFF, 1},
        {0x2221, true, NetworkType::Other, 33, 2},     {0x31FF, true, NetworkType::Other, 0x0FFF, 2},
        {0x3200, true, NetworkType::Other, 0x3200, 0}, {199, true, NetworkType::Other, 199, 0},
        {250, true, NetworkType::LSFTCAN, 99, 2},      {240, true, NetworkType::FlexRay, 81, 2},
        {240, false, NetworkType::Internal, 240, 0},   {242, true, NetworkType::FlexRay, 83, 2},
        {242, false, NetworkType::Internal, 242, 0},   {224, true, NetworkType::Internal, 0, 2},
        {224, false, NetworkType::Internal, 224, 0},   {251, true, NetworkType::Other, 251, 0},
    };
    for (const auto& c : cases) {
        const Network network(id(c.id), c.expand);
        // The full id is kept even when expanded; just the type, base and slot come from the
        // split.
        EXPECT_EQ(network.getNetID(), id(c.id)) << c.id;
        EXPECT_EQ(network.getType(), c.type) << c.id << (c.expand ? " expanded" : "");
        EXPECT_EQ(network.getBaseNetID(), id(c.base)) << c.id << (c.expand ? " expanded" : "");
        EXPECT_EQ(network.getSubDeviceSlot(), c.slot) << c.id << (c.expand ? " expanded" : "");
    }
}

// The position in the list is the legacy index and the entry is the id. The first 17 indices equal
// their ids, then they part: index 17 is id 41 and index 50 is id 99.
TEST(Network, mapsLegacyIndices)
{
    // Index 24 maps to 0, which is why 124 and 224 expand to base 0 in the split test above.
    // Inserting or removing an entry would shift every later index and with it the short
    // sub-device ids.
    const std::vector<uint16_t> expected = {
        0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 41, 42, 44, 47, 48, 49, 50, 0,  53,
        88, 72, 80, 90, 91, 92, 61, 62, 63, 64, 65, 66, 67, 68, 81, 82, 83, 84, 93, 69, 52, 96, 97, 98, 99,
    };
    for (uint16_t index = 0; index < expected.size(); ++index)
        EXPECT_EQ(Network::legacyIndexToNetId(index), id(expected[index])) << index;
    // 51 is the first index past the list. Unknown indices give ORVIX, the same answer as indices
    // 0 and 24, so a caller cannot tell them apart by the result.
    for (const uint16_t index : {51, 100, 0xFFFF})
        EXPECT_EQ(Network::legacyIndexToNetId(index), NetID::ORVIX) << index;
}

} // namespace
} // namespace zarorv
