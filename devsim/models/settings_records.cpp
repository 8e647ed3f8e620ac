#include "devsim/models/settings_records.hpp"

#include <algorithm>

namespace zar::devsim {
namespace {

constexpr std::uint8_t canfd_2000000 = 12;
constexpr std::uint8_t lin_mode_normal = 2;
constexpr std::uint16_t kline_parity_none = 0;
// Bits 2 and 3 of an automotive Ethernet port's flag word hold its link speed.
constexpr std::uint16_t ae_link_100mbps = 1 << 2;
constexpr std::uint32_t report_temperature = 0x1;
constexpr std::uint16_t once_a_second_ms = 1000;

// Bits of an Ethernet port record's first byte.
constexpr std::uint8_t full_duplex = 0x01;
constexpr std::uint8_t t1s_nodes = 8;
constexpr std::uint8_t t1s_opportunity_timer = 32;
constexpr std::uint8_t t1s_plca_on = 0x01;
constexpr std::uint8_t auto_negotiate = 0x02;
constexpr std::uint8_t tcp_ip = 0x04;
// A 10G port's flag word adds the automatic master/slave choice (bit 9); its addresses follow the
// word, the link speed at +16.
constexpr std::uint32_t ethernet10g_flags = full_duplex | auto_negotiate | 0x0200;
constexpr std::size_t ethernet10g_addresses = 4;
constexpr std::size_t ethernet10g_link_speed = 16;
constexpr std::uint8_t link_10gbps = 5;

// The UART divisor of a bit rate from the 40 MHz clock.
constexpr std::uint16_t spbrg_of(std::uint32_t rate)
{
    return static_cast<std::uint16_t>(40000000 / rate / 4 - 1);
}

struct tq_timing {
    std::uint8_t segment_1;
    std::uint8_t segment_2;
    std::uint8_t prop;
    std::uint8_t sync;
    std::uint16_t brp;
};

void put_tq_timing(byte_vector& block, std::size_t at, const tq_timing& timing)
{
    block[at] = timing.segment_1;
    block[at + 1] = timing.segment_2;
    block[at + 2] = timing.prop;
    block[at + 3] = timing.sync;
    set_u16(block, at + 4, timing.brp);
}

void put_ipv4(byte_vector& block, std::size_t at, const ipv4& address)
{
    for (std::size_t i = 0; i < address.size(); ++i)
        block[at + i] = address[i];
}

} // namespace

void put_records(byte_vector& block, std::size_t first, std::size_t count, std::size_t size,
                 void (*put)(byte_vector&, std::size_t))
{
    for (std::size_t i = 0; i < count; ++i)
        put(block, first + i * size);
}

void put_can_head(byte_vector& block, std::size_t at, std::uint8_t rate)
{
    block[at + 2] = rate;
    put_tq_timing(block, at + 4, {13, 4, 0, 1, 2});
}

void put_dwcan(byte_vector& block, std::size_t at)
{
    put_can_head(block, at, can_500000);
    block[at + 13] = canfd_2000000;
    put_tq_timing(block, at + 14, {6, 2, 0, 1, 1});
}

void put_lin(byte_vector& block, std::size_t at)
{
    set_u32(block, at, 19200);
    set_u16(block, at + 4, spbrg_of(19200));
    block[at + 9] = lin_mode_normal;
}

void put_condensed_kline(byte_vector& block, std::size_t at)
{
    std::fill_n(block.begin() + static_cast<std::ptrdiff_t>(at), kline_condensed_record_size, std::uint8_t{0});
    set_u32(block, at, 10400);
    set_u16(block, at + 4, spbrg_of(10400));
    set_u16(block, at + 106, 5);  // rx message spacing
    set_u16(block, at + 108, 50); // tx message spacing
    set_u16(block, at + 110, 5);  // tx byte spacing
}

void put_kline(byte_vector& block, std::size_t at)
{
    put_condensed_kline(block, at);
    set_u16(block, at + 114, kline_parity_none);
    block[at + 116] = 0; // tester resistor
    block[at + 117] = 0;
}

void put_ethernet(byte_vector& block, std::size_t at)
{
    block[at] = 1; // full duplex
    block[at + 1] = link_100mbps;
    block[at + 2] = 1; // auto-negotiate
}

void put_ethernet2(byte_vector& block, std::size_t at)
{
    block[at] = full_duplex | auto_negotiate;
    block[at + 1] = link_100mbps;
}

void put_ethernet2(byte_vector& block, std::size_t at, const ipv4_setup& setup)
{
    put_ethernet2(block, at);
    block[at] |= tcp_ip;
    put_ipv4(block, at + 2, setup.address);
    put_ipv4(block, at + 6, setup.mask);
    put_ipv4(block, at + 10, setup.gateway);
}

void put_ethernet10g(byte_vector& block, std::size_t at)
{
    set_u32(block, at, ethernet10g_flags);
    block[at + ethernet10g_link_speed] = link_10gbps;
}

void put_ethernet10g(byte_vector& block, std::size_t at, const ipv4_setup& setup)
{
    put_ethernet10g(block, at);
    block[at] |= tcp_ip;
    put_ipv4(block, at + ethernet10g_addresses, setup.address);
    put_ipv4(block, at + ethernet10g_addresses + 4, setup.mask);
    put_ipv4(block, at + ethernet10g_addresses + 8, setup.gateway);
}

void put_ae(byte_vector& block, std::size_t at)
{
    set_u16(block, at + 14, ae_link_100mbps); // mode Auto (0) at +0
}

void put_gptp(byte_vector& block, std::size_t at)
{
    set_u32(block, at, 800);        // neighbour propagation delay, ns
    block[at + 8] = 0;              // delay request interval: 1 s
    block[at + 9] = 0xFD;           // sync interval: 2^-3 s
    block[at + 10] = 0;             // announce interval: 1 s
    block[at + 12] = 246;           // priority 1
    block[at + 13] = 248;           // clock class
    block[at + 14] = 254;           // clock accuracy
    block[at + 15] = 248;           // priority 2
    set_u16(block, at + 16, 16640); // offset scaled log variance
    block[at + 18] = 3;             // role: slave
}

void put_temperature_reporting(byte_vector& block, std::size_t at)
{
    set_u32(block, at, report_temperature);
    set_u16(block, at + 4, once_a_second_ms);
}

void put_fixed_link(byte_vector& block, std::size_t at, std::uint8_t speed, bool full)
{
    block[at] = full ? full_duplex : 0;
    block[at + 1] = speed;
}

void put_t1s(byte_vector& block, std::size_t at, std::uint8_t local_id, std::uint8_t burst_timer)
{
    // Max burst count, burst timer, node count, own id, opportunity timer, flags (bit 0: PLCA).
    block[at + 1] = burst_timer;
    block[at + 2] = t1s_nodes;
    block[at + 3] = local_id;
    block[at + 4] = t1s_opportunity_timer;
    block[at + 5] = t1s_plca_on;
}

} // namespace zar::devsim
