/*
 * Pins the two-way mapping between cm_net ids and display names, and the exact ids that class
 * tests such as is_can_network accept. Ids 0 to 100 have a name and a lookup that leads back to
 * them; 101 to 255 read as "Invalid". Raw numbers are turned into networks with id(), which also
 * allows values without an enumerator. The class tests are compared with inclusive id ranges over
 * the full 0 to 255.
 */
#include "core/network/cm_net.hpp"
#include "tests/core/network/cm_net_id.hpp"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using network_tests::id;

// The position is the id, so inserting a name in the middle would shift all later ones. Ids do not
// follow the numbers in the names: "DW CAN 08" is id 1 and "DW CAN 02" is id 5.
const std::vector<std::string> display_names = {
    "DW CAN 01",
    "DW CAN 08",
    "LIN 01",
    "LIN 02",
    "Virtual",
    "DW CAN 02",
    "LSFT CAN 01",
    "SW CAN 01",
    "DW CAN 03",
    "GMCGI",
    "J1850_VPW",
    "LIN 03",
    "LIN 04",
    "J1708",
    "DW CAN 04",
    "DW CAN 05",
    "ISO9141/KeyWord 2000/K-Line 01",
    "ISO9141/KeyWord 2000/K-Line 02",
    "ISO9141/KeyWord 2000/K-Line 03",
    "ISO9141/KeyWord 2000/K-Line 04",
    "FlexRay 1A",
    "UART 01",
    "RS232/UART 02",
    "LIN 05",
    "MOST 25",
    "MOST 50",
    "FlexRay 1B",
    "SW CAN 02",
    "Ethernet DAQ",
    "Ethernet 01",
    "FlexRay 2A",
    "FlexRay 2B",
    "DW CAN 06",
    "DW CAN 07",
    "LIN 06",
    "LSFT CAN 02",
    "AE 01",
    "AE 02",
    "AE 03",
    "AE 04",
    "AE 05",
    "AE 06",
    "AE 07",
    "AE 08",
    "AE 09",
    "AE 10",
    "AE 11",
    "AE 12",
    "TCP Virtual",
    "UDP Virtual",
    "FlexRay 01",
    "FlexRay 02",
    "Forwarded Message",
    "I2C 01",
    "I2C 02",
    "I2C 03",
    "I2C 04",
    "Ethernet 02",
    "A2B Monitor",
    "A2B Node",
    "Ethernet 03",
    "WBMS 01",
    "DW CAN 09",
    "DW CAN 10",
    "DW CAN 11",
    "DW CAN 12",
    "DW CAN 13",
    "DW CAN 14",
    "DW CAN 15",
    "DW CAN 16",
    "LIN 07",
    "LIN 08",
    "SPI 01",
    "SPI 02",
    "WBMS 02",
    "MDIO 01",
    "MDIO 02",
    "MDIO 03",
    "MDIO 04",
    "MDIO 05",
    "MDIO 06",
    "MDIO 07",
    "MDIO 08",
    "AE 13",
    "AE 14",
    "AE 15",
    "AE 16",
    "SPI 03",
    "SPI 04",
    "SPI 05",
    "SPI 06",
    "SPI 07",
    "SPI 08",
    "LIN 09",
    "LIN 10",
    "LIN 11",
    "LIN 12",
    "LIN 13",
    "LIN 14",
    "LIN 15",
    "LIN 16",
};

TEST(cm_net, names_every_id_and_finds_it_again)
{
    // Must hold before the loop, which indexes the list up to 100.
    ASSERT_EQ(display_names.size(), 101u);
    for (int n = 0; n <= 100; ++n) {
        SCOPED_TRACE(n);
        EXPECT_STREQ(cm_net_name(id(n)), display_names[n].c_str());
        // The way back works only while names are unique, because a name can lead to just one id.
        EXPECT_EQ(cm_net_from_name(cm_net_name(id(n))), id(n));
    }
}

TEST(cm_net, display_names_are_unique)
{
    const std::set<std::string> unique(display_names.begin(), display_names.end());
    EXPECT_EQ(unique.size(), display_names.size());
}

TEST(cm_net, ids_without_a_network_are_invalid)
{
    for (int n = 101; n <= 255; ++n)
        EXPECT_STREQ(cm_net_name(id(n)), "Invalid") << n;
}

TEST(cm_net, aliases_map_to_ethernet_ports)
{
    // Aliases work in one direction. "SFP Ethernet 02" and "Ethernet 10G 02" both give id 57, but
    // id 57 is still displayed as "Ethernet 02".
    const std::vector<std::pair<std::string, int>> aliases = {
        {"Ethernet 10G 01", 29}, {"Ethernet 10G 02", 57}, {"Ethernet 10G 03", 60},
        {"SFP Ethernet 01", 29}, {"SFP Ethernet 02", 57},
    };
    for (const auto& [name, n] : aliases)
        EXPECT_EQ(cm_net_from_name(name), id(n)) << name;
    EXPECT_STREQ(cm_net_name(cm_net::ethernet_02), "Ethernet 02");
}

TEST(cm_net, unknown_names_give_none)
{
    // Matching is exact in case, digits and blanks, and "Invalid" is refused although cm_net_name
    // returns it. The last entry has an explicit length of 7 so that its zero byte belongs to the
    // string; a comparison that stopped there would wrongly find "LIN 01".
    const std::vector<std::string> unknown = {
        "Invalid",
        "",
        "DW CAN",
        "dw can 01",
        "DW CAN 1",
        "DW CAN 01 ",
        " DW CAN 01",
        "ISO9141 01",
        "SFP Ethernet 03",
        "Ethernet 10G 04",
        std::string("LIN 01\0", 7),
    };
    for (const auto& name : unknown)
        EXPECT_EQ(cm_net_from_name(name), cm_net::none) << '"' << name << '"';
}

TEST(cm_net, kline_names_end_in_a_blank_and_two_digits)
{
    // Counts as 27 characters up to "K-Line", one blank and two digits.
    EXPECT_EQ(std::strlen(cm_net_name(cm_net::iso9141_03)), 30u);
    EXPECT_EQ(cm_net_from_name("ISO9141/KeyWord 2000/K-Line 03"), cm_net::iso9141_03);
}

// Pairs a class test with the ids it must accept; the name is there for the failure message.
struct class_case {
    const char* test_name;
    bool (*test)(cm_net);
    std::vector<std::pair<int, int>> ranges; // inclusive
};

// Both ends count, so {27, 27} covers just id 27, and an empty list accepts nothing.
bool in_ranges(int n, const std::vector<std::pair<int, int>>& ranges)
{
    for (const auto& [lo, hi] : ranges)
        if (n >= lo && n <= hi)
            return true;
    return false;
}

TEST(cm_net, class_tests_accept_exactly_their_ids)
{
    // The DW CAN ids are a subset of the CAN ids. The wider class adds 6, 7, 27 and 35, which are
    // the LSFT CAN and SW CAN networks.
    const std::vector<class_case> cases = {
        {"is_can_network", is_can_network, {{0, 1}, {5, 8}, {14, 15}, {27, 27}, {32, 33}, {35, 35}, {62, 69}}},
        {"is_dwcan_network", is_dwcan_network, {{0, 1}, {5, 5}, {8, 8}, {14, 15}, {32, 33}, {62, 69}}},
        {"is_lin_network", is_lin_network, {{2, 3}, {11, 12}, {23, 23}, {34, 34}, {70, 71}, {93, 100}}},
        {"is_iso9141_network", is_iso9141_network, {{16, 19}}},
        {"is_ethernet_network", is_ethernet_network, {{29, 29}, {57, 57}, {60, 60}}},
        {"is_ae_network", is_ae_network, {{36, 47}, {83, 86}}},
        {"is_i2c_network", is_i2c_network, {{53, 56}}},
    };
    // Running to 255 also shows that ids past the last named network belong to no class.
    for (const auto& c : cases)
        for (int n = 0; n <= 255; ++n)
            EXPECT_EQ(c.test(id(n)), in_ranges(n, c.ranges)) << c.test_name << " " << n;
}

TEST(cm_net, ids_without_a_class_fail_every_test)
{
    // The classes above cover 63 ids without overlap apart from DW CAN inside CAN, and these 38
    // complete the 101. A name is no proof of a class: 28 is "Ethernet DAQ", yet it is not an
    // Ethernet network here.
    const std::vector<int> unclassed = {4,  9,  10, 13, 20, 21, 22, 24, 25, 26, 28, 30, 31, 48, 49, 50, 51, 52, 58,
                                        59, 61, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 87, 88, 89, 90, 91, 92};
    ASSERT_EQ(unclassed.size(), 38u);
    for (const int n : unclassed) {
        const cm_net net = id(n);
        EXPECT_FALSE(is_can_network(net) || is_dwcan_network(net) || is_lin_network(net) || is_iso9141_network(net) ||
                     is_ethernet_network(net) || is_ae_network(net) || is_i2c_network(net))
            << n;
    }
}

} // namespace
} // namespace zar::core
