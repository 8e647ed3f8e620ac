#include "devsim/models/tesk_switch_defaults.hpp"

#include "devsim/models/settings_records.hpp"

#include <cstdint>
#include <initializer_list>

// Written field by field at the blocks' documented offsets, apart from any serializer of the host.
namespace zar::devsim {
namespace {

constexpr std::size_t switch_dwcan_1 = 2;
constexpr std::size_t switch_dwcan_2 = 24;
constexpr std::size_t switch_lin_1 = 46;
constexpr std::size_t switch_net_enables_1 = 56;
constexpr std::size_t switch_net_enables_2 = 58;
constexpr std::size_t switch_kline_1 = 90;
// DW CAN 01 (0), LIN 01 (2), DW CAN 02 (5); Ethernet 01 (29).
constexpr std::uint16_t switch_can_lin_bits = 0x0025;
constexpr std::uint16_t switch_ethernet_bits = 0x2000;

// The Norrels' switch: four arrays of 18 one-byte elements, one element per port. The modes at 288
// stay Auto (0) and the Q2112 modes at 342 IEEE (0).
constexpr std::size_t norrel_phy_enable = 306;
constexpr std::size_t norrel_phy_speed = 324;
constexpr std::size_t norrel_ethernet2 = 368;
constexpr std::uint8_t phy_1000mbps = 1;
constexpr std::uint8_t phy_speed_auto = 3;

constexpr std::size_t hadrel_ethernet_2 = 332;

byte_vector switch_prefix(std::size_t size)
{
    byte_vector block(size, 0);
    put_dwcan(block, switch_dwcan_1);
    put_dwcan(block, switch_dwcan_2);
    put_lin(block, switch_lin_1);
    put_condensed_kline(block, switch_kline_1);
    set_u16(block, switch_net_enables_1, switch_can_lin_bits);
    set_u16(block, switch_net_enables_2, switch_ethernet_bits);
    return block;
}

// Enables ports 0 to port_count - 1 at 1000 Mbit/s and lets the fast ones auto-negotiate.
byte_vector norrel_block(std::size_t port_count, std::initializer_list<std::size_t> fast_ports)
{
    byte_vector block = switch_prefix(norrel_settings_size);
    for (std::size_t port = 0; port < port_count; ++port) {
        block[norrel_phy_enable + port] = 1;
        block[norrel_phy_speed + port] = phy_1000mbps;
    }
    for (const std::size_t port : fast_ports)
        block[norrel_phy_speed + port] = phy_speed_auto;
    put_ethernet2(block, norrel_ethernet2, factory_ipv4);
    return block;
}

} // namespace

byte_vector norrel_default_settings()
{
    return norrel_block(8, {6, 7});
}

byte_vector norrel_xl_default_settings()
{
    return norrel_block(18, {8, 17});
}

byte_vector hadrel_default_settings()
{
    byte_vector block = switch_prefix(hadrel_settings_size);
    put_ethernet2(block, hadrel_ethernet_2, factory_ipv4);
    return block;
}

} // namespace zar::devsim
