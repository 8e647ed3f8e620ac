#include "devsim/models/toven3_defaults.hpp"

#include "devsim/models/settings_records.hpp"

#include <cstdint>

// Written field by field at the block's documented offsets, apart from any serializer of the host,
// so that a fault on one side is not mirrored on the other.
namespace zar::devsim {
namespace {

// Offsets of the part the family shares, its first 668 bytes.
constexpr std::size_t toven3_net_enables_1 = 24;
constexpr std::size_t toven3_first_cans = 36; // dwcan_1, dwcan_8, then dwcan_2 to dwcan_7
constexpr std::size_t toven3_first_lins = 212;
constexpr std::size_t toven3_kline_1 = 232;
constexpr std::size_t toven3_kline_2 = 350;
constexpr std::size_t toven3_misc_io_report_period = 570;
constexpr std::size_t toven3_ain_threshold = 572;
constexpr std::size_t toven3_digital_io_threshold_ticks = 576;
constexpr std::size_t toven3_ethernet_2_1 = 584;
constexpr std::size_t toven3_ethernet_2_2 = 608;
constexpr std::size_t toven3_linux_settings = 624;
constexpr std::size_t toven3_eth_gptp = 632;

// Offsets of the TOVEN 3's own part.
constexpr std::size_t toven3_second_cans = 668; // dwcan_9 to dwcan_16
constexpr std::size_t toven3_swcan_1 = 844;
constexpr std::size_t toven3_swcan_2 = 858;
constexpr std::size_t toven3_lsftcan_1 = 872;
constexpr std::size_t toven3_lsftcan_2 = 884;
constexpr std::size_t toven3_ethernet_2_3 = 904;
constexpr std::size_t toven3_further_lins = 920;   // lin_3 to lin_8
constexpr std::size_t toven3_further_klines = 980; // kline_3 to kline_6
constexpr std::size_t toven3_net_enables_2 = 1456;
constexpr std::size_t toven3_cmp_global = 1474;
constexpr std::size_t toven3_cmp_streams = 1478;
constexpr std::size_t toven3_network_time_sync = 1718;

// Offsets of the SALK 2's own part.
constexpr std::size_t salk2_cmp_global = 670;
constexpr std::size_t salk2_cmp_streams = 674;
constexpr std::size_t salk2_network_time_sync = 914;

// Offsets of the Tramel's block, its own order from byte 16.
constexpr std::size_t tramel_net_enables_1 = 16;
constexpr std::size_t tramel_cans = 24; // dwcan_1, dwcan_8, then dwcan_2 to dwcan_7
constexpr std::size_t tramel_lins = 200;
constexpr std::size_t tramel_kline_1 = 220;
constexpr std::size_t tramel_kline_2 = 338;
constexpr std::size_t tramel_ethernet_2_1 = 464;
constexpr std::size_t tramel_disk = 552;
constexpr std::size_t tramel_misc_io_report_period = 566;
constexpr std::size_t tramel_ain_threshold = 568;
constexpr std::size_t tramel_digital_io_threshold_ticks = 572;
constexpr std::size_t tramel_linux_settings = 580;
constexpr std::size_t tramel_eth_gptp = 588;

// Offsets of the FlexRay model's own part.
constexpr std::size_t flexray_further_cans = 668; // dwcan_9 to dwcan_15
constexpr std::size_t flexray_ethernet_2_3 = 830;
constexpr std::size_t flexray_further_lins = 846; // lin_3, lin_4
constexpr std::size_t flexray_kline_3 = 866;
constexpr std::size_t flexray_kline_4 = 984;
constexpr std::size_t flexray_cmp_global = 1124;
constexpr std::size_t flexray_cmp_streams = 1128;
constexpr std::size_t flexray_network_time_sync = 1368;

// Offsets of the T1S/LIN model's own part. Each port has its Ethernet record, its T1S record 16
// bytes on and its extension, 44 bytes in all.
constexpr std::size_t t1s_lin_first_port = 668;
constexpr std::size_t toven3_t1s_port_size = 44;
constexpr std::size_t toven3_t1s_record_offset = 16;
constexpr std::size_t toven3_t1s_port_count = 8;
constexpr std::size_t t1s_lin_further_lins = 1020; // lin_3 to lin_10
constexpr std::size_t t1s_lin_kline_3 = 1100;
constexpr std::size_t t1s_lin_kline_4 = 1218;
constexpr std::size_t t1s_lin_cmp_global = 1346;
constexpr std::size_t t1s_lin_cmp_streams = 1350;
constexpr std::size_t t1s_lin_network_time_sync = 1590;

// PLCA on as node 0, with the standard burst timer.
constexpr std::uint8_t toven3_plca_local_id = 0;
constexpr std::uint8_t toven3_plca_burst_timer = 128;

// Both storage disks on.
constexpr std::uint32_t tramel_disks_enabled = 0x3;

constexpr std::size_t dwcan_record_size = 22;
constexpr std::size_t lin_record_size = 10;
constexpr std::size_t cmp_stream_size = 24;
constexpr std::size_t cmp_stream_count = 10;

// Networks by id: DW CAN 01 (0), LIN 01 (2), DW CAN 02 (5), Ethernet 01 (29); in the second word
// DW CAN 14 (67) and DW CAN 15 (68), the networks both selectable networks hold at DW CAN.
constexpr std::uint64_t toven3_enabled_networks_1 = 0x20000025;
constexpr std::uint64_t toven3_enabled_networks_2 = 0x18;

constexpr std::uint16_t report_period_ms = 1000;
constexpr std::uint16_t analog_change_percent = 5;
// 12 V on the converter's 41.595 V over 4096 counts.
constexpr std::uint16_t digital_threshold_12v = 1181;

constexpr std::uint32_t linux_time_sync_auto = 1;

// CMP off with device id 1; the streams disabled on the first interface, numbered from 1, sent to
// the broadcast address and carrying no network.
void put_cmp(byte_vector& block, std::size_t global, std::size_t streams)
{
    set_u16(block, global + 2, 1);
    for (std::size_t i = 0; i < cmp_stream_count; ++i) {
        const std::size_t at = streams + i * cmp_stream_size;
        block[at + 1] = static_cast<std::uint8_t>(i + 1);
        for (std::size_t b = 0; b < 6; ++b)
            block[at + 2 + b] = 0xFF;
    }
}

void put_misc_io(byte_vector& block, std::size_t report_period, std::size_t ain_threshold, std::size_t ticks)
{
    set_u16(block, report_period, report_period_ms);
    set_u16(block, ain_threshold, analog_change_percent);
    set_u16(block, ticks, digital_threshold_12v);
}

// A 10BASE-T1S port: its Ethernet record at 10 Mbit/s half duplex and its PLCA record.
void put_t1s_port(byte_vector& block, std::size_t at)
{
    put_fixed_link(block, at, link_10mbps, false);
    put_t1s(block, at + toven3_t1s_record_offset, toven3_plca_local_id, toven3_plca_burst_timer);
}

byte_vector toven3_family_block(std::size_t size)
{
    byte_vector block(size, 0);
    set_u64(block, toven3_net_enables_1, toven3_enabled_networks_1);
    put_records(block, toven3_first_cans, 8, dwcan_record_size, put_dwcan);
    put_records(block, toven3_first_lins, 2, lin_record_size, put_lin);
    put_kline(block, toven3_kline_1);
    put_kline(block, toven3_kline_2);
    put_misc_io(block, toven3_misc_io_report_period, toven3_ain_threshold, toven3_digital_io_threshold_ticks);
    put_ethernet2(block, toven3_ethernet_2_1, factory_ipv4);
    put_ethernet2(block, toven3_ethernet_2_2);
    block[toven3_linux_settings] = 1; // allow boot; internal antenna, configured over USB
    put_gptp(block, toven3_eth_gptp);
    return block;
}

} // namespace

byte_vector toven3_default_settings()
{
    byte_vector block = toven3_family_block(toven3_settings_size);
    put_records(block, toven3_second_cans, 8, dwcan_record_size, put_dwcan);
    put_can_head(block, toven3_swcan_1, can_33333);
    put_can_head(block, toven3_swcan_2, can_33333);
    put_can_head(block, toven3_lsftcan_1, can_125000);
    put_can_head(block, toven3_lsftcan_2, can_125000);
    put_ethernet2(block, toven3_ethernet_2_3);
    put_records(block, toven3_further_lins, 6, lin_record_size, put_lin);
    put_records(block, toven3_further_klines, 4, kline_record_size, put_kline);
    // Both selectable networks at 1452 and 1454 stay at DW CAN, 0.
    set_u64(block, toven3_net_enables_2, toven3_enabled_networks_2);
    put_cmp(block, toven3_cmp_global, toven3_cmp_streams);
    set_u32(block, toven3_network_time_sync, linux_time_sync_auto);
    return block;
}

byte_vector salk2_default_settings()
{
    byte_vector block = toven3_family_block(salk2_settings_size);
    put_cmp(block, salk2_cmp_global, salk2_cmp_streams);
    set_u32(block, salk2_network_time_sync, linux_time_sync_auto);
    return block;
}

byte_vector tramel_default_settings()
{
    byte_vector block(tramel_settings_size, 0);
    set_u64(block, tramel_net_enables_1, toven3_enabled_networks_1);
    put_records(block, tramel_cans, 8, dwcan_record_size, put_dwcan);
    put_records(block, tramel_lins, 2, lin_record_size, put_lin);
    put_kline(block, tramel_kline_1);
    put_kline(block, tramel_kline_2);
    put_ethernet2(block, tramel_ethernet_2_1, factory_ipv4);
    set_u32(block, tramel_disk + 2, tramel_disks_enabled);
    put_misc_io(block, tramel_misc_io_report_period, tramel_ain_threshold, tramel_digital_io_threshold_ticks);
    block[tramel_linux_settings] = 1; // allow boot; internal antenna, configured over USB
    put_gptp(block, tramel_eth_gptp);
    return block;
}

byte_vector toven3_flexray_default_settings()
{
    // The FlexRay channels stay off, as the mode "Disabled" (0 at 1118) and the terminations at 1120
    // ask; the second enable word at 1102 and the terminations at 1110 stay clear.
    byte_vector block = toven3_family_block(toven3_flexray_settings_size);
    put_records(block, flexray_further_cans, 7, dwcan_record_size, put_dwcan);
    put_ethernet2(block, flexray_ethernet_2_3);
    put_records(block, flexray_further_lins, 2, lin_record_size, put_lin);
    put_kline(block, flexray_kline_3);
    put_kline(block, flexray_kline_4);
    put_cmp(block, flexray_cmp_global, flexray_cmp_streams);
    set_u32(block, flexray_network_time_sync, linux_time_sync_auto);
    return block;
}

byte_vector toven3_t1s_lin_default_settings()
{
    // This model keeps its CAN records in number order; as all eight hold the same values, the
    // family's writer serves it unchanged.
    byte_vector block = toven3_family_block(toven3_t1s_lin_settings_size);
    put_records(block, t1s_lin_first_port, toven3_t1s_port_count, toven3_t1s_port_size, put_t1s_port);
    put_records(block, t1s_lin_further_lins, 8, lin_record_size, put_lin);
    put_kline(block, t1s_lin_kline_3);
    put_kline(block, t1s_lin_kline_4);
    put_cmp(block, t1s_lin_cmp_global, t1s_lin_cmp_streams);
    set_u32(block, t1s_lin_network_time_sync, linux_time_sync_auto);
    return block;
}

} // namespace zar::devsim
