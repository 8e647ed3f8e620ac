/*
 * Maps a raw 918-byte settings block onto a packed struct whose members are named again, in the
 * same order, for the settings serializer. Device-wide values and the CAN and K-line channels come
 * first, then the Ethernet ports, each T1S port being a general Ethernet section followed by its
 * T1S section. The LIN channel, the T1S extensions and the CMP table close the block. The header
 * only declares the serializer's instantiation, so a program using it must link the layout's
 * source.
 */
#pragma once

#include "core/options/device_options.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/packed_array.hpp"
#include "core/settings/packed_array_codec.hpp"
#include "core/settings/reserved.hpp"
#include "core/settings/sections/ae_general_settings.hpp"
#include "core/settings/sections/ae_settings.hpp"
#include "core/settings/sections/can_settings.hpp"
#include "core/settings/sections/cmp_settings.hpp"
#include "core/settings/sections/ethernet10t1s_settings.hpp"
#include "core/settings/sections/ethernet_settings.hpp"
#include "core/settings/sections/gptp_settings.hpp"
#include "core/settings/sections/kline_settings.hpp"
#include "core/settings/sections/lin_settings.hpp"
#include "core/settings/sections/reporting_settings.hpp"
#include "core/settings/sections/tesk_flags.hpp"
#include "core/settings/sections/text_api_settings.hpp"
#include "core/settings/sections/time_sync_settings.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Tesk-Kelder 3. It holds every key of the Kelder 2 block, but from
// byte 180 on at other offsets: `net_enables_2` follows `net_enables_1`, six T1S ports follow the
// automotive-Ethernet port in pairs, and their six extensions follow the LIN channel.
struct teskkelder3_settings {
    std::uint32_t ecu_id;
    bool enable_performance_blast_test;
    // Names the byte that brings the 2-byte flag area to offset 6, so that the field list covers
    // the gap instead of leaving it to silent padding.
    reserved<1> reserved_0;
    bit_pack<tesk_flags, 2> flags;
    bool enable_network_on_boot;
    reserved<1> reserved_1;
    dwcan_settings dwcan_1;
    dwcan_settings dwcan_2;
    iso9141_kwp_settings kline_1;
    std::uint64_t net_enables_1;
    // Starts at 180: dwcan_1 begins at 10, and two CAN sections of 22 and a K-line section of 118
    // put net_enables_1 at 172, which takes 8 bytes.
    std::uint64_t net_enables_2;
    std::uint64_t can_terminations;
    time_sync_settings time_sync;
    tesk_reporting_settings reporting;
    std::int16_t iso15765_offset;
    std::uint32_t pwr_man_timeout;
    power_management pwr_man_enable;
    tesk_gptp_settings eth_gptp;
    text_api_settings text_api;
    ethernet2_settings eth;
    ae_general_settings ae_general;
    ethernet2_settings eth_t1;
    ae_settings ae_1;
    ethernet2_settings eth_t1s_1;
    ethernet10t1s_settings t1s_1;
    ethernet2_settings eth_t1s_2;
    ethernet10t1s_settings t1s_2;
    ethernet2_settings eth_t1s_3;
    ethernet10t1s_settings t1s_3;
    ethernet2_settings eth_t1s_4;
    ethernet10t1s_settings t1s_4;
    ethernet2_settings eth_t1s_5;
    ethernet10t1s_settings t1s_5;
    ethernet2_settings eth_t1s_6;
    ethernet10t1s_settings t1s_6;
    lin_settings lin_1;
    // An extension belongs to its port by number, not by position. The section after t1s_1 is
    // eth_t1s_2, whereas teskmorvane2_settings puts each extension right behind its port, so code
    // that steps from a port to its extension cannot serve both layouts.
    ethernet10t1s_settings_ext t1s_ext_1;
    ethernet10t1s_settings_ext t1s_ext_2;
    ethernet10t1s_settings_ext t1s_ext_3;
    ethernet10t1s_settings_ext t1s_ext_4;
    ethernet10t1s_settings_ext t1s_ext_5;
    ethernet10t1s_settings_ext t1s_ext_6;
    cmp_global_data cmp_global;
    packed_array<cmp_network_data, 10> cmp_stream_data;
};
// The order here must follow the struct. The total of 918 is also that of salk2_settings, so the
// size of a block alone does not tell these two layouts apart.
ZAR_SETTINGS_FIELDS(
    teskkelder3_settings, 918, (ecu_id)(enable_performance_blast_test)(reserved_0)(flags)(enable_network_on_boot)(reserved_1)(dwcan_1)(dwcan_2)(kline_1)(net_enables_1)(net_enables_2)(can_terminations)(time_sync)(reporting)(iso15765_offset)(pwr_man_timeout)(pwr_man_enable)(eth_gptp)(text_api)(eth)(ae_general)(eth_t1)(ae_1)(eth_t1s_1)(t1s_1)(eth_t1s_2)(t1s_2)(eth_t1s_3)(t1s_3)(eth_t1s_4)(t1s_4)(eth_t1s_5)(t1s_5)(eth_t1s_6)(t1s_6)(lin_1)(t1s_ext_1)(t1s_ext_2)(t1s_ext_3)(t1s_ext_4)(t1s_ext_5)(t1s_ext_6)(cmp_global)(cmp_stream_data));

#pragma pack(pop)

// Built once, in the layout's own source.
extern template class settings_serializer<teskkelder3_settings>;

} // namespace zar::core
