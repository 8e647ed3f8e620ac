#include "devsim/models/toven2_defaults.hpp"

#include <array>
#include <cstdint>

// Written field by field at the block's documented offsets, apart from any serializer of the host,
// so that a fault on one side is not mirrored on the other.
namespace zar::devsim {
namespace {

// Offsets in the block.
constexpr std::array<std::size_t, 8> dwcan_records{2, 24, 46, 68, 90, 112, 134, 156};
constexpr std::array<std::size_t, 2> swcan_records{178, 194};
constexpr std::array<std::size_t, 2> lsftcan_records{210, 222};
constexpr std::array<std::size_t, 6> lin_records{234, 246, 258, 270, 282, 872};
constexpr std::array<std::size_t, 4> kline_records{310, 426, 542, 658};
constexpr std::size_t net_enables_1 = 192;
constexpr std::size_t can_switch_mode = 790;
constexpr std::size_t ethernet = 882;
constexpr std::size_t ethernet_2 = 920;

// Option numbers as the device stores them.
constexpr std::uint8_t can_500000 = 8;
constexpr std::uint8_t can_125000 = 6;
constexpr std::uint8_t can_33333 = 1;
constexpr std::uint8_t canfd_2000000 = 12;
constexpr std::uint8_t lin_mode_normal = 2;
constexpr std::uint8_t link_100mbps = 1;
constexpr std::uint16_t dw_can = 0;

// Networks by id: DW CAN 01 (0), LIN 01 (2), DW CAN 02 (5).
constexpr std::uint16_t enabled_networks = 0x0025;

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

// mode, timing mode, bit rate, transceiver, bit timing: the head the three CAN records share.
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

void put_kline(byte_vector& block, std::size_t at)
{
    set_u32(block, at, 10400);
    set_u16(block, at + 4, spbrg_of(10400));
    set_u16(block, at + 106, 5);  // rx message spacing
    set_u16(block, at + 108, 50); // tx message spacing
    set_u16(block, at + 110, 5);  // tx byte spacing
}

void put_ipv4(byte_vector& block, std::size_t at, std::array<std::uint8_t, 4> address)
{
    for (std::size_t i = 0; i < address.size(); ++i)
        block[at + i] = address[i];
}

void put_ethernet(byte_vector& block)
{
    block[ethernet] = 1; // full duplex
    block[ethernet + 1] = link_100mbps;
    block[ethernet + 2] = 1; // auto-negotiate

    block[ethernet_2] = 0x07; // full duplex, auto-negotiate, TCP/IP
    block[ethernet_2 + 1] = link_100mbps;
    put_ipv4(block, ethernet_2 + 2, {192, 168, 69, 10});
    put_ipv4(block, ethernet_2 + 6, {255, 255, 255, 0});
    put_ipv4(block, ethernet_2 + 10, {192, 168, 69, 1});
}

} // namespace

byte_vector toven2_default_settings()
{
    byte_vector block(toven2_settings_size, 0);
    for (const auto at : dwcan_records)
        put_dwcan(block, at);
    for (const auto at : swcan_records)
        put_can_head(block, at, can_33333);
    for (const auto at : lsftcan_records)
        put_can_head(block, at, can_125000);
    for (const auto at : lin_records)
        put_lin(block, at);
    for (const auto at : kline_records)
        put_kline(block, at);
    set_u16(block, net_enables_1, enabled_networks);
    set_u16(block, can_switch_mode, dw_can);
    put_ethernet(block);
    return block;
}

} // namespace zar::devsim
