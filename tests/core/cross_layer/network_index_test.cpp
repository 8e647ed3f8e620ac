/*
 * Checks that two independent numberings of networks agree, using one hand-written table as the
 * common reference. The first test walks the table and asks the library for the index of each
 * paired network. The second walks core's ids to prove that the table has no gaps, and the third
 * walks the library's whole 16-bit range to catch an index that lands on the wrong row or on no
 * row. The last two find rows through a search by core id, so a new network needs its row here
 * before they can pass.
 */
#include "core/network/cm_net.hpp"
#include "zarorv/device/device_settings.hpp"
#include "zarorv/network/network.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>

// Core's one-byte network ids select the same bits of the settings blocks as the library's index
// for the same network. Both layers keep the numbers; this ties them together.
namespace zar::core {
namespace {

using NetID = zarorv::Network::NetID;
// Named in full: clang 14 takes no alias after "using enum".
using enum zarorv::Network::NetID;

// Each core id beside the library network of the same name; empty where the library has none.
struct same_network {
    cm_net core;
    std::optional<NetID> library;
};

// Pairs are made by network, not by spelling: gmcgi stands beside CGI, tcp_virtual beside TCP and
// a2b_monitor beside A2B_01. Row order carries no meaning, but each core id should appear once,
// since lookups stop at the first match.
constexpr same_network same_networks[]{
    {cm_net::dwcan_01, DWCAN_01},
    {cm_net::dwcan_08, DWCAN_08},
    {cm_net::lin_01, LIN_01},
    {cm_net::lin_02, LIN_02},
    {cm_net::virtual_net, ORVIX},
    {cm_net::dwcan_02, DWCAN_02},
    {cm_net::lsftcan_01, LSFTCAN_01},
    {cm_net::swcan_01, SWCAN_01},
    {cm_net::dwcan_03, DWCAN_03},
    {cm_net::gmcgi, CGI},
    {cm_net::j1850_vpw, J1850_VPW},
    {cm_net::lin_03, LIN_03},
    {cm_net::lin_04, LIN_04},
    {cm_net::j1708, J1708},
    {cm_net::dwcan_04, DWCAN_04},
    {cm_net::dwcan_05, DWCAN_05},
    {cm_net::iso9141_01, ISO9141_01},
    {cm_net::iso9141_02, ISO9141_02},
    {cm_net::iso9141_03, ISO9141_03},
    {cm_net::iso9141_04, ISO9141_04},
    {cm_net::flexray_1a, FLEXRAY_01A},
    {cm_net::uart_01, UART_01},
    {cm_net::uart_02, UART_02},
    {cm_net::lin_05, LIN_05},
    {cm_net::most_25, MOST_25},
    {cm_net::most_50, MOST_50},
    {cm_net::flexray_1b, FLEXRAY_01B},
    {cm_net::swcan_02, SWCAN_02},
    {cm_net::ethernet_daq, ETHERNET_DAQ},
    {cm_net::ethernet_01, ETHERNET_01},
    {cm_net::flexray_2a, FLEXRAY_02A},
    {cm_net::flexray_2b, FLEXRAY_02B},
    {cm_net::dwcan_06, DWCAN_06},
    {cm_net::dwcan_07, DWCAN_07},
    {cm_net::lin_06, LIN_06},
    {cm_net::lsftcan_02, LSFTCAN_02},
    {cm_net::ae_01, AE_01},
    {cm_net::ae_02, AE_02},
    {cm_net::ae_03, AE_03},
    {cm_net::ae_04, AE_04},
    {cm_net::ae_05, AE_05},
    {cm_net::ae_06, AE_06},
    {cm_net::ae_07, AE_07},
    {cm_net::ae_08, AE_08},
    {cm_net::ae_09, AE_09},
    {cm_net::ae_10, AE_10},
    {cm_net::ae_11, AE_11},
    {cm_net::ae_12, AE_12},
    {cm_net::tcp_virtual, TCP},
    {cm_net::udp_virtual, UDP},
    {cm_net::flexray_01, FLEXRAY_01},
    {cm_net::flexray_02, FLEXRAY_02},
    {cm_net::forwarded_message, FORWARDED_MESSAGE},
    {cm_net::i2c_01, I2C_01},
    {cm_net::i2c_02, I2C_02},
    {cm_net::i2c_03, I2C_03},
    {cm_net::i2c_04, I2C_04},
    {cm_net::ethernet_02, ETHERNET_02},
    {cm_net::a2b_monitor, A2B_01},
    {cm_net::a2b_node, A2B_02},
    {cm_net::ethernet_03, ETHERNET_03},
    {cm_net::wbms_01, WBMS_01},
    {cm_net::dwcan_09, DWCAN_09},
    {cm_net::dwcan_10, DWCAN_10},
    {cm_net::dwcan_11, DWCAN_11},
    {cm_net::dwcan_12, DWCAN_12},
    {cm_net::dwcan_13, DWCAN_13},
    {cm_net::dwcan_14, DWCAN_14},
    {cm_net::dwcan_15, DWCAN_15},
    {cm_net::dwcan_16, DWCAN_16},
    {cm_net::lin_07, LIN_07},
    {cm_net::lin_08, LIN_08},
    {cm_net::spi_01, SPI_01},
    {cm_net::spi_02, SPI_02},
    {cm_net::wbms_02, std::nullopt},
    {cm_net::mdio_01, MDIO_01},
    {cm_net::mdio_02, MDIO_02},
    {cm_net::mdio_03, MDIO_03},
    {cm_net::mdio_04, MDIO_04},
    {cm_net::mdio_05, MDIO_05},
    {cm_net::mdio_06, MDIO_06},
    {cm_net::mdio_07, MDIO_07},
    {cm_net::mdio_08, MDIO_08},
    {cm_net::ae_13, AE_13},
    {cm_net::ae_14, AE_14},
    {cm_net::ae_15, AE_15},
    {cm_net::ae_16, AE_16},
    {cm_net::spi_03, SPI_03},
    {cm_net::spi_04, SPI_04},
    {cm_net::spi_05, SPI_05},
    {cm_net::spi_06, SPI_06},
    {cm_net::spi_07, SPI_07},
    {cm_net::spi_08, SPI_08},
    {cm_net::lin_09, LIN_09},
    {cm_net::lin_10, LIN_10},
    {cm_net::lin_11, LIN_11},
    {cm_net::lin_12, LIN_12},
    {cm_net::lin_13, LIN_13},
    {cm_net::lin_14, LIN_14},
    {cm_net::lin_15, LIN_15},
    {cm_net::lin_16, LIN_16},
};

// Linear search by core id; null means that the table has no such row, so callers must check
// before they dereference.
const same_network* row_of(cm_net id)
{
    for (const same_network& row : same_networks) {
        if (row.core == id)
            return &row;
    }
    return nullptr;
}

TEST(CoreNetworkIndex, EachCoreIdIsTheLibrarysIndexOfTheSameNetwork)
{
    for (const same_network& row : same_networks) {
        SCOPED_TRACE(cm_net_name(row.core));
        // The wbms_02 row has no library network and is skipped here; it still counts as a row for
        // the other two tests.
        if (row.library) {
            // An empty index from the library also fails, because an empty optional never equals a
            // number.
            EXPECT_EQ(zarorv::IDeviceSettings::coreNetworkIndexFor(*row.library), static_cast<std::uint8_t>(row.core));
        }
    }
}

TEST(CoreNetworkIndex, EveryNamedCoreIdHasARow)
{
    // The bound leaves out cm_net::none itself, which is no network and has no row.
    for (int value = 0; value < static_cast<int>(cm_net::none); ++value) {
        const auto id = static_cast<cm_net>(value);
        // Ids in the range without a network are recognised by the name "Invalid". The std::string
        // makes this a comparison of characters, not of addresses.
        if (std::string(cm_net_name(id)) != "Invalid") {
            EXPECT_NE(row_of(id), nullptr) << value;
        }
    }
}

// So no index of the library lands on a core id that names another network, or none.
TEST(CoreNetworkIndex, EveryLibraryIndexIsTheCoreIdOfTheSameNetwork)
{
    // The counter is an int because a 16-bit one would wrap from 65535 to 0 and the loop would
    // never end.
    for (int value = 0; value <= UINT16_MAX; ++value) {
        const auto net = static_cast<NetID>(value);
        const auto index = zarorv::IDeviceSettings::coreNetworkIndexFor(net);
        // Values for which the library gives no core index have nothing to compare.
        if (!index)
            continue;
        SCOPED_TRACE(zarorv::Network::getNetIDString(net));
        const same_network* row = row_of(static_cast<cm_net>(*index));
        // Must be fatal: the next check dereferences row. The int cast prints the index as a
        // number where a one-byte type would print as a character.
        ASSERT_NE(row, nullptr) << "index " << int(*index);
        // Two library networks sharing one index fail here, as a row names only one of them. An
        // index that lands on wbms_02 fails too, its library side being empty.
        EXPECT_EQ(row->library, std::optional(net)) << "index " << int(*index);
    }
}

} // namespace
} // namespace zar::core
