#include "devsim/models/brelo4_defaults.hpp"

#include "devsim/models/settings_records.hpp"

#include <array>
#include <cstdint>

// Written field by field at the blocks' documented offsets, apart from any serializer of the host,
// so that a fault on one side is not mirrored on the other.
namespace zar::devsim {
namespace {

// DW CAN 01 (network 0) alone.
constexpr std::uint8_t brelo4_dwcan_01_enabled = 0x01;

// Offsets in the Brelo 4-2's block.
constexpr std::array<std::size_t, 2> brelo4_2_dwcan_records{2, 24};
constexpr std::size_t brelo4_2_net_enables = 46;

// Offsets in the block the Brelo 4-4 and 4-2EL share.
constexpr std::array<std::size_t, 4> brelo4_4_dwcan_records{2, 24, 46, 68};
constexpr std::size_t brelo4_4_net_enables_1 = 90;
constexpr std::size_t brelo4_4_lin_1 = 94;
constexpr std::size_t brelo4_4_kline_1 = 110;
constexpr std::size_t brelo4_4_ethernet_1 = 310;
constexpr std::size_t brelo4_4_ethernet_2 = 326;

// Offsets in the Brelo 4 Industrial's block.
constexpr std::array<std::size_t, 2> industrial_dwcan_records{0, 22};
constexpr std::size_t industrial_ethernet = 44;
constexpr std::size_t industrial_lin_1 = 52;
constexpr std::size_t industrial_kline_1 = 62;
constexpr std::size_t industrial_net_enables_1 = 192;
constexpr std::size_t industrial_ethernet_2 = 212;

template <std::size_t N>
void put_dwcans(byte_vector& block, const std::array<std::size_t, N>& records)
{
    for (const auto at : records)
        put_dwcan(block, at);
}

} // namespace

byte_vector brelo4_2_default_settings()
{
    byte_vector block(brelo4_2_settings_size, 0);
    put_dwcans(block, brelo4_2_dwcan_records);
    block[brelo4_2_net_enables] = brelo4_dwcan_01_enabled;
    return block;
}

byte_vector brelo4_4_default_settings()
{
    byte_vector block(brelo4_4_settings_size, 0);
    put_dwcans(block, brelo4_4_dwcan_records);
    block[brelo4_4_net_enables_1] = brelo4_dwcan_01_enabled;
    put_lin(block, brelo4_4_lin_1);
    put_kline(block, brelo4_4_kline_1);
    return block;
}

byte_vector brelo4_2el_default_settings()
{
    byte_vector block = brelo4_4_default_settings();
    put_ethernet(block, brelo4_4_ethernet_1);
    put_ethernet2(block, brelo4_4_ethernet_2, factory_ipv4);
    return block;
}

byte_vector brelo4_industrial_default_settings()
{
    byte_vector block(brelo4_industrial_settings_size, 0);
    put_dwcans(block, industrial_dwcan_records);
    put_ethernet(block, industrial_ethernet);
    put_lin(block, industrial_lin_1);
    put_kline(block, industrial_kline_1);
    block[industrial_net_enables_1] = brelo4_dwcan_01_enabled;
    put_ethernet2(block, industrial_ethernet_2, factory_ipv4);
    return block;
}

} // namespace zar::devsim
