#include "devsim/models/tesk_media_defaults.hpp"

#include "devsim/models/settings_records.hpp"

#include <cstdint>

// Written field by field at the blocks' documented offsets, apart from any serializer of the host,
// so that a fault on one side is not mirrored on the other.
namespace zar::devsim {
namespace {

// Where the records of one model's block lie.
struct tesk_media_offsets {
    std::size_t dwcan_1;
    std::size_t dwcan_2;
    std::size_t lin_1;
    std::size_t kline_1;
    std::size_t net_enables_1;
    std::size_t reporting;
    std::size_t ethernet;
};

constexpr tesk_media_offsets kelder2_offsets{10, 32, 456, 54, 172, 192, 324};
constexpr tesk_media_offsets kelder3_offsets{10, 32, 568, 54, 172, 200, 332};
constexpr tesk_media_offsets a2b_offsets{6, 28, 50, 60, 178, 198, 280};

// The automotive ports of the Kelders.
constexpr std::size_t kelder2_eth_t1 = 360;
constexpr std::size_t kelder3_eth_t1 = 368;
constexpr std::size_t kelder2_first_t1s = 392;
constexpr std::size_t kelder3_first_t1s = 400;
// Each 10BASE-T1S port is an Ethernet record of 16 bytes followed by its T1S record of 12.
constexpr std::size_t t1s_port_size = 28;
constexpr std::size_t t1s_record_after = 16;

constexpr std::size_t kelder2_gptp = 216;
constexpr std::size_t kelder3_gptp = 224;
constexpr std::size_t a2b_gptp = 296;

constexpr std::size_t a2b_monitor = 234;
constexpr std::size_t a2b_node = 254;

// Networks by id: DW CAN 01 (0), DW CAN 02 (5), Ethernet 01 (29), AE 01 (36).
constexpr std::uint64_t kelder_enabled_networks = 0x1020000021;
// DW CAN 01, DW CAN 02, Ethernet 01, A2B Monitor (58) and A2B Node (59).
constexpr std::uint64_t a2b_enabled_networks = 0x0C00000020000021;

constexpr std::uint8_t tdm8 = 2;
constexpr std::uint8_t node_monitor = 0;
constexpr std::uint8_t node_subordinate = 2;

void put_shared(byte_vector& block, const tesk_media_offsets& at, std::uint64_t enabled)
{
    put_dwcan(block, at.dwcan_1);
    put_dwcan(block, at.dwcan_2);
    put_lin(block, at.lin_1);
    put_kline(block, at.kline_1);
    set_u64(block, at.net_enables_1, enabled);
    put_temperature_reporting(block, at.reporting);
    put_ethernet2(block, at.ethernet, factory_ipv4);
}

void put_kelder_ports(byte_vector& block, std::size_t eth_t1, std::size_t first_t1s, std::size_t t1s_count)
{
    put_fixed_link(block, eth_t1, link_100mbps, true);
    for (std::size_t i = 0; i < t1s_count; ++i) {
        const std::size_t port = first_t1s + i * t1s_port_size;
        put_fixed_link(block, port, link_10mbps, false);
        put_t1s(block, port + t1s_record_after, static_cast<std::uint8_t>(i + 1));
    }
}

// The A2B record: TDM mode, upstream and downstream offsets, node type, flags (channel size).
void put_a2b(byte_vector& block, std::size_t at, std::uint8_t node_type)
{
    block[at] = tdm8;
    block[at + 3] = node_type;
}

} // namespace

byte_vector kelder2_default_settings()
{
    byte_vector block(kelder2_settings_size, 0);
    put_shared(block, kelder2_offsets, kelder_enabled_networks);
    put_kelder_ports(block, kelder2_eth_t1, kelder2_first_t1s, 2);
    put_gptp(block, kelder2_gptp);
    return block;
}

byte_vector kelder3_default_settings()
{
    byte_vector block(kelder3_settings_size, 0);
    put_shared(block, kelder3_offsets, kelder_enabled_networks);
    put_kelder_ports(block, kelder3_eth_t1, kelder3_first_t1s, 6);
    put_gptp(block, kelder3_gptp);
    return block;
}

byte_vector a2b_default_settings()
{
    byte_vector block(a2b_settings_size, 0);
    put_shared(block, a2b_offsets, a2b_enabled_networks);
    put_a2b(block, a2b_monitor, node_monitor);
    put_a2b(block, a2b_node, node_subordinate);
    put_gptp(block, a2b_gptp);
    return block;
}

} // namespace zar::devsim
