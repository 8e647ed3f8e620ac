/*
 * Builds the block in a zero-filled buffer of fixed size. Shared record writers fill each record
 * at its offset, and the three network enable words are set directly. Bytes that nothing writes
 * stay 0, so a setting whose default is 0 needs no line here.
 */
#include "devsim/models/ulver2_defaults.hpp"

#include "devsim/models/settings_records.hpp"

#include <cstdint>

// Written field by field at the block's documented offsets, apart from any serializer of the host.
namespace zar::devsim {
namespace {

constexpr std::size_t ulver2_ae_1 = 22;
constexpr std::size_t ulver2_ae_2 = 38;
constexpr std::size_t ulver2_dwcan_1 = 54;
constexpr std::size_t ulver2_dwcan_2 = 76;
constexpr std::size_t ulver2_net_enables_1 = 98;
constexpr std::size_t ulver2_net_enables_2 = 100;
constexpr std::size_t ulver2_lin_1 = 102;
constexpr std::size_t ulver2_kline_1 = 138;
// This word lies past the K-line record, apart from the first two, so the three cannot be written
// as one wider value.
constexpr std::size_t ulver2_net_enables_3 = 260;
constexpr std::size_t ulver2_reporting = 346;
constexpr std::size_t ulver2_eth = 362;
constexpr std::size_t ulver2_gptp = 378;

// DW CAN 01 (0) and DW CAN 08 (1); Ethernet 01 (29); AE 01 (36) and AE 02 (37).
constexpr std::uint16_t ulver2_can_bits = 0x0003;
// Each word holds 16 network ids, so id 29 is bit 29 - 16 = 13 of the second word.
constexpr std::uint16_t ulver2_ethernet_bits = 0x2000;
// Ids 36 and 37 less 32 give bits 4 and 5 of the third word: 0x10 | 0x20 = 0x30.
constexpr std::uint16_t ulver2_ae_bits = 0x0030;

} // namespace

byte_vector ulver2_default_settings()
{
    byte_vector block(ulver2_settings_size, 0);
    put_ae(block, ulver2_ae_1);
    put_ae(block, ulver2_ae_2);
    put_dwcan(block, ulver2_dwcan_1);
    put_dwcan(block, ulver2_dwcan_2);
    put_lin(block, ulver2_lin_1);
    put_kline(block, ulver2_kline_1);
    set_u16(block, ulver2_net_enables_1, ulver2_can_bits);
    set_u16(block, ulver2_net_enables_2, ulver2_ethernet_bits);
    set_u16(block, ulver2_net_enables_3, ulver2_ae_bits);
    put_temperature_reporting(block, ulver2_reporting);
    put_ethernet2(block, ulver2_eth, factory_ipv4);
    put_gptp(block, ulver2_gptp);
    return block;
}

} // namespace zar::devsim
