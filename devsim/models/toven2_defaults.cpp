#include "devsim/models/toven2_defaults.hpp"

#include "devsim/models/settings_records.hpp"

#include <array>
#include <cstdint>

// Written field by field at the block's documented offsets, apart from any serializer of the host,
// so that a fault on one side is not mirrored on the other.
namespace zar::devsim {
namespace {

// Offsets in the block.
constexpr std::array<std::size_t, 8> toven2_dwcan_records{2, 24, 46, 68, 90, 112, 134, 156};
constexpr std::array<std::size_t, 2> toven2_swcan_records{178, 194};
constexpr std::array<std::size_t, 2> toven2_lsftcan_records{210, 222};
constexpr std::array<std::size_t, 6> toven2_lin_records{234, 246, 258, 270, 282, 872};
constexpr std::array<std::size_t, 4> toven2_kline_records{310, 426, 542, 658};
constexpr std::size_t toven2_net_enables_1 = 192;
constexpr std::size_t toven2_can_switch_mode = 790;
constexpr std::size_t toven2_ethernet = 882;
constexpr std::size_t toven2_ethernet_2 = 920;

constexpr std::uint16_t toven2_dw_can = 0;

// Networks by id: DW CAN 01 (0), LIN 01 (2), DW CAN 02 (5).
constexpr std::uint16_t toven2_enabled_networks = 0x0025;

} // namespace

byte_vector toven2_default_settings()
{
    byte_vector block(toven2_settings_size, 0);
    for (const auto at : toven2_dwcan_records)
        put_dwcan(block, at);
    for (const auto at : toven2_swcan_records)
        put_can_head(block, at, can_33333);
    for (const auto at : toven2_lsftcan_records)
        put_can_head(block, at, can_125000);
    for (const auto at : toven2_lin_records)
        put_lin(block, at);
    for (const auto at : toven2_kline_records)
        put_condensed_kline(block, at);
    set_u16(block, toven2_net_enables_1, toven2_enabled_networks);
    set_u16(block, toven2_can_switch_mode, toven2_dw_can);
    put_ethernet(block, toven2_ethernet);
    put_ethernet2(block, toven2_ethernet_2, factory_ipv4);
    return block;
}

} // namespace zar::devsim
