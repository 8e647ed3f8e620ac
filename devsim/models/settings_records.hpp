#pragma once

#include "devsim/wire/byte_order.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

// Writers of the network records that several models' settings blocks share, each at the record's
// first byte in the block.
namespace zar::devsim {

// Bit-rate option numbers of the CAN records as the device stores them.
inline constexpr std::uint8_t can_500000 = 8;
inline constexpr std::uint8_t can_125000 = 6;
inline constexpr std::uint8_t can_33333 = 1;

using ipv4 = std::array<std::uint8_t, 4>;

// The address an Ethernet port serves TCP/IP on.
struct ipv4_setup {
    ipv4 address;
    ipv4 mask;
    ipv4 gateway;
};

// The factory address of the first Ethernet port.
inline constexpr ipv4_setup factory_ipv4{{192, 168, 69, 10}, {255, 255, 255, 0}, {192, 168, 69, 1}};

// `count` records of `size` bytes from `first`, each written by `put`.
void put_records(byte_vector& block, std::size_t first, std::size_t count, std::size_t size,
                 void (*put)(byte_vector&, std::size_t));

// A DW CAN record at 500 kbit/s with a 2 Mbit/s data rate ready for CAN FD.
void put_dwcan(byte_vector& block, std::size_t at);

// The head the single-wire and low-speed CAN records share with DW CAN: mode, timing mode, bit rate,
// transceiver and bit timing.
void put_can_head(byte_vector& block, std::size_t at, std::uint8_t rate);

// A LIN record at 19200 bit/s in normal mode.
void put_lin(byte_vector& block, std::size_t at);

inline constexpr std::size_t kline_condensed_record_size = 114;
inline constexpr std::size_t kline_record_size = 118;

// A K-line record without parity and tester resistor, which older layouts keep beside it: 10400 bit/s
// with its message spacings, no wake-up steps, no checksum.
void put_condensed_kline(byte_vector& block, std::size_t at);

// A whole K-line record: the condensed one followed by parity none and no tester resistor. Every byte
// of the record is written, the reserved ones as zeros.
void put_kline(byte_vector& block, std::size_t at);

// A standard Ethernet link record: full duplex, 100 Mbit/s, auto-negotiate.
void put_ethernet(byte_vector& block, std::size_t at);

// An Ethernet port record: full duplex, auto-negotiate, 100 Mbit/s, TCP/IP off.
void put_ethernet2(byte_vector& block, std::size_t at);

// The same port serving TCP/IP on `setup`.
void put_ethernet2(byte_vector& block, std::size_t at, const ipv4_setup& setup);

// A 10G Ethernet port record: full duplex, auto-negotiate, automatic master/slave choice, 10 Gbit/s,
// TCP/IP off.
void put_ethernet10g(byte_vector& block, std::size_t at);

// The same port serving TCP/IP on `setup`.
void put_ethernet10g(byte_vector& block, std::size_t at, const ipv4_setup& setup);

// An automotive Ethernet port record: link mode Auto, 100 Mbit/s, IEEE PHY mode, no MAC spoofing.
void put_ae(byte_vector& block, std::size_t at);

// A gPTP record: a standard-profile slave on no port, sync every 125 ms, with the default clock
// quality.
void put_gptp(byte_vector& block, std::size_t at);

// A reporting record that reports the temperature once a second.
void put_temperature_reporting(byte_vector& block, std::size_t at);

// Link speeds of an Ethernet port record.
inline constexpr std::uint8_t link_10mbps = 0;
inline constexpr std::uint8_t link_100mbps = 1;

// An Ethernet port record whose PHY runs at a fixed speed and duplex, without auto-negotiation or
// TCP/IP, as the automotive ports do.
void put_fixed_link(byte_vector& block, std::size_t at, std::uint8_t speed, bool full);

// A 10BASE-T1S record with PLCA on as node `local_id` of a segment of 8, the transmit opportunity
// timer at the standard's 32 bit times, no bursts and the given burst timer.
void put_t1s(byte_vector& block, std::size_t at, std::uint8_t local_id, std::uint8_t burst_timer = 0);

} // namespace zar::devsim
