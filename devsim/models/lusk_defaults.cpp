#include "devsim/models/lusk_defaults.hpp"

#include "devsim/models/settings_records.hpp"

#include <cstdint>

// Written field by field at the blocks' documented offsets, apart from any serializer of the host.
namespace zar::devsim {
namespace {

// Ethernet 01 (network 29) and AE 01 (36) in the second and third 16-bit enable words.
constexpr std::uint16_t lusk_ethernet_01_bit = 1 << (29 - 16);
constexpr std::uint16_t lusk_ae_01_bit = 1 << (36 - 32);

constexpr std::size_t lusk2_ae_1 = 22;
constexpr std::size_t lusk2_net_enables_2 = 40;
constexpr std::size_t lusk2_net_enables_3 = 44;

constexpr std::size_t lusk3_auto_eth = 2;
constexpr std::size_t lusk3_eth10g = 26;
constexpr std::size_t lusk3_net_enables_2 = 52;
constexpr std::size_t lusk3_net_enables_3 = 56;

constexpr std::size_t lusk_t1s_net_enables_1 = 6;
constexpr std::size_t lusk_t1s_reporting = 22;
constexpr std::size_t lusk_t1s_ethernet = 44;
constexpr std::size_t lusk_t1s_t1s = 96;
constexpr std::size_t lusk_t1s_gptp = 124;
constexpr std::uint64_t lusk_t1s_enabled_networks = std::uint64_t{1} << 29 | std::uint64_t{1} << 36;
constexpr std::uint8_t plca_local_id = 1;

void put_lusk_enables(byte_vector& block, std::size_t word_2, std::size_t word_3)
{
    set_u16(block, word_2, lusk_ethernet_01_bit);
    set_u16(block, word_3, lusk_ae_01_bit);
}

} // namespace

byte_vector lusk2_default_settings()
{
    byte_vector block(lusk2_settings_size, 0);
    put_ae(block, lusk2_ae_1);
    put_lusk_enables(block, lusk2_net_enables_2, lusk2_net_enables_3);
    return block;
}

byte_vector lusk3_default_settings()
{
    byte_vector block(lusk3_settings_size, 0);
    put_ethernet10g(block, lusk3_auto_eth);
    put_ethernet10g(block, lusk3_eth10g);
    put_lusk_enables(block, lusk3_net_enables_2, lusk3_net_enables_3);
    return block;
}

byte_vector lusk_t1s_default_settings()
{
    byte_vector block(lusk_t1s_settings_size, 0);
    set_u64(block, lusk_t1s_net_enables_1, lusk_t1s_enabled_networks);
    put_temperature_reporting(block, lusk_t1s_reporting);
    put_ethernet2(block, lusk_t1s_ethernet, factory_ipv4);
    // The 10BASE-T1S port's record at 80 stays zero: 10 Mbit/s, half duplex, no auto-negotiation.
    put_t1s(block, lusk_t1s_t1s, plca_local_id);
    put_gptp(block, lusk_t1s_gptp);
    return block;
}

} // namespace zar::devsim
