#include "devsim/models/logger_defaults.hpp"

#include "devsim/models/settings_records.hpp"

#include <cstdint>

// Written field by field at the blocks' documented offsets, apart from any serializer of the host,
// so that a fault on one side is not mirrored on the other.
namespace zar::devsim {
namespace {

constexpr std::size_t logger_dwcan_size = 22;
constexpr std::size_t logger_lin_size = 10;
constexpr std::size_t logger_kline_size = 118;
constexpr std::size_t logger_ae_size = 16;

// DW CAN 01 (0), LIN 01 (2) and DW CAN 02 (5).
constexpr std::uint16_t logger_enabled_networks = 0x25;
constexpr std::uint16_t logger_report_ms = 1000;
// The temperature, GPS, SerDes, IO and fan-speed intervals after the 4-byte flags.
constexpr std::size_t report_intervals = 5;
// `sfp_port_id` sits in bits 4 to 7 of an Ethernet record's byte 14.
constexpr std::size_t sfp_id_byte = 14;
constexpr std::uint8_t sfp_km_a = 3;

void put_reporting(byte_vector& block, std::size_t at)
{
    for (std::size_t i = 0; i < report_intervals; ++i)
        set_u16(block, at + 4 + 2 * i, logger_report_ms);
}

// Ethernet 01 serving the factory address with the KM-A module, and Ethernet 02.
void put_sfp_ports(byte_vector& block, std::size_t ethernet_1, std::size_t ethernet_2)
{
    put_ethernet2(block, ethernet_1, factory_ipv4);
    block[ethernet_1 + sfp_id_byte] = static_cast<std::uint8_t>(sfp_km_a << 4);
    put_ethernet2(block, ethernet_2);
}

} // namespace

byte_vector sennet_default_settings()
{
    byte_vector block(sennet_settings_size, 0);
    put_records(block, 214, 8, logger_dwcan_size, put_dwcan); // dwcan_1, dwcan_8, dwcan_2 to dwcan_7
    put_can_head(block, 390, can_33333);                      // swcan_1
    set_u16(block, 404, logger_enabled_networks);             // net_enables_1
    put_can_head(block, 406, can_33333);                      // swcan_2
    put_lin(block, 422);                                      // lin_1
    put_kline(block, 458);                                    // kline_1
    put_reporting(block, 664);
    put_ethernet2(block, 698, factory_ipv4); // ethernet_1
    put_ethernet2(block, 714);               // ethernet_2
    put_gptp(block, 732);                    // eth_gptp
    return block;
}

byte_vector sennet2_default_settings()
{
    byte_vector block(sennet2_settings_size, 0);
    put_records(block, 6, 8, logger_dwcan_size, put_dwcan); // dwcan_1, dwcan_8, dwcan_2 to dwcan_7
    set_u16(block, 182, logger_enabled_networks);           // net_enables_1
    put_kline(block, 198);                                  // kline_1
    put_lin(block, 410);                                    // lin_1
    put_records(block, 440, 16, logger_ae_size, put_ae);    // ae_1 to ae_16
    put_ethernet10g(block, 696);                            // ethernet_10g_3
    put_ethernet10g(block, 720, factory_ipv4);              // ethernet_10g_1
    put_ethernet10g(block, 744);                            // ethernet_10g_2
    put_reporting(block, 770);
    put_gptp(block, 786);  // eth_gptp
    put_lin(block, 830);   // lin_2
    put_kline(block, 842); // kline_2
    return block;
}

byte_vector morvane_default_settings()
{
    byte_vector block(morvane_settings_size, 0);
    put_records(block, 6, 6, logger_dwcan_size, put_dwcan); // dwcan_1, dwcan_8, dwcan_2 to dwcan_5
    set_u16(block, 138, logger_enabled_networks);           // net_enables_1
    put_kline(block, 154);                                  // kline_1
    put_sfp_ports(block, 380, 396);                         // ethernet_1, ethernet_2
    put_lin(block, 412);                                    // lin_1
    put_records(block, 442, 2, logger_ae_size, put_ae);     // ae_1, ae_2
    put_reporting(block, 616);
    put_gptp(block, 666); // eth_gptp
    return block;
}

byte_vector morvane2_default_settings()
{
    byte_vector block(morvane2_settings_size, 0);
    put_records(block, 10, 4, logger_dwcan_size, put_dwcan);  // dwcan_1 to dwcan_4
    put_records(block, 98, 10, logger_kline_size, put_kline); // kline_1 to kline_10
    set_u64(block, 1278, logger_enabled_networks);            // net_enables_1
    put_reporting(block, 1306);
    put_gptp(block, 1330);                                  // eth_gptp
    put_records(block, 1456, 10, logger_lin_size, put_lin); // lin_1 to lin_10
    put_sfp_ports(block, 1556, 1572);                       // ethernet_1, ethernet_2
    put_fixed_link(block, 1608, link_100mbps, true);        // eth_t1_1: 100 Mbit/s, full duplex
    put_fixed_link(block, 1640, link_100mbps, true);        // eth_t1_2
    put_records(block, 2080, 6, logger_lin_size, put_lin);  // lin_11 to lin_16
    return block;
}

} // namespace zar::devsim
