/*
 * Maps a raw 2400-byte settings block onto one packed struct and names its members, in order, for
 * the settings serializer. Repeated channels are separate numbered members and not arrays, so each
 * has a name of its own in the field list; the CMP streams are the exception. Numbering does not
 * imply adjacency: a group may be interleaved with other sections or continue much further on. The
 * struct, the field list and the total size have to change together, and the serializer itself is
 * instantiated in the layout's source.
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
#include "core/settings/sections/disk_settings.hpp"
#include "core/settings/sections/ethernet10t1l_settings.hpp"
#include "core/settings/sections/ethernet10t1s_settings.hpp"
#include "core/settings/sections/ethernet_settings.hpp"
#include "core/settings/sections/gptp_settings.hpp"
#include "core/settings/sections/kline_settings.hpp"
#include "core/settings/sections/lin_settings.hpp"
#include "core/settings/sections/logger_settings.hpp"
#include "core/settings/sections/reporting_settings.hpp"
#include "core/settings/sections/tesk_flags.hpp"
#include "core/settings/sections/text_api_settings.hpp"
#include "core/settings/sections/time_sync_settings.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Tesk-Morvane 2, the largest of all. Both of its channel variants
// use the whole block: the four CAN channels and T1S ports 7 and 8 of one, the sixteen LIN channels
// of the other. Its members are aligned to at most two bytes, so the 64-bit words may start at any
// even offset.
struct teskmorvane2_settings {
    std::uint32_t ecu_id;
    bool enable_performance_blast_test;
    reserved<1> reserved_0;
    bit_pack<tesk_flags, 2> flags;
    bool enable_network_on_boot;
    reserved<1> reserved_1;
    // Starts at 10, after the 4-byte ecu_id, two single bytes, the 2-byte flags and two more
    // single bytes. The reserved bytes keep the sections on even offsets.
    dwcan_settings dwcan_1;
    dwcan_settings dwcan_2;
    dwcan_settings dwcan_3;
    dwcan_settings dwcan_4;
    iso9141_kwp_settings kline_1;
    iso9141_kwp_settings kline_2;
    iso9141_kwp_settings kline_3;
    iso9141_kwp_settings kline_4;
    iso9141_kwp_settings kline_5;
    iso9141_kwp_settings kline_6;
    iso9141_kwp_settings kline_7;
    iso9141_kwp_settings kline_8;
    iso9141_kwp_settings kline_9;
    iso9141_kwp_settings kline_10;
    // Starts at 1278: 10 leading bytes, four CAN sections of 22 (88) and ten K-line sections of
    // 118 (1180). That is even but no multiple of 4 or 8, so without two-byte packing this word
    // and all that follows would shift.
    std::uint64_t net_enables_1;
    std::uint64_t net_enables_2;
    std::uint64_t can_terminations_1;
    time_sync_settings time_sync;
    tesk_reporting_settings reporting;
    std::int16_t iso15765_offset;
    std::uint32_t pwr_man_timeout;
    power_management pwr_man_enable;
    tesk_gptp_settings eth_gptp;
    text_api_settings text_api;
    disk_settings disk;
    bit_pack<logger_settings, 4> logger;
    // Begins a run of ten LIN sections only. Channels 11 to 16 come after the SFP T1S sections, so
    // stepping on from lin_10 lands in ethernet_1.
    lin_settings lin_1;
    lin_settings lin_2;
    lin_settings lin_3;
    lin_settings lin_4;
    lin_settings lin_5;
    lin_settings lin_6;
    lin_settings lin_7;
    lin_settings lin_8;
    lin_settings lin_9;
    lin_settings lin_10;
    ethernet2_settings ethernet_1;
    ethernet2_settings ethernet_2;
    ae_general_settings ae_general;
    ethernet2_settings eth_t1_1;
    ae_settings ae_1;
    ethernet2_settings eth_t1_2;
    ae_settings ae_2;
    ethernet2_settings eth_t1s_1;
    ethernet10t1s_settings t1s_1;
    // Follows its port directly, so ports 1 to 8 repeat in groups of three sections: general
    // Ethernet, T1S, extension.
    ethernet10t1s_settings_ext t1s_ext_1;
    ethernet2_settings eth_t1s_2;
    ethernet10t1s_settings t1s_2;
    ethernet10t1s_settings_ext t1s_ext_2;
    ethernet2_settings eth_t1s_3;
    ethernet10t1s_settings t1s_3;
    ethernet10t1s_settings_ext t1s_ext_3;
    ethernet2_settings eth_t1s_4;
    ethernet10t1s_settings t1s_4;
    ethernet10t1s_settings_ext t1s_ext_4;
    ethernet2_settings eth_t1s_5;
    ethernet10t1s_settings t1s_5;
    ethernet10t1s_settings_ext t1s_ext_5;
    ethernet2_settings eth_t1s_6;
    ethernet10t1s_settings t1s_6;
    ethernet10t1s_settings_ext t1s_ext_6;
    ethernet2_settings eth_t1s_7;
    ethernet10t1s_settings t1s_7;
    ethernet10t1s_settings_ext t1s_ext_7;
    ethernet2_settings eth_t1s_8;
    ethernet10t1s_settings t1s_8;
    ethernet10t1s_settings_ext t1s_ext_8;
    // The SFP T1S sections have no ethernet2_settings in front, so they repeat in pairs and not in
    // the groups of three used by the ports above.
    ethernet10t1s_settings sfp_t1s_1;
    ethernet10t1s_settings_ext sfp_t1s_ext_1;
    ethernet10t1s_settings sfp_t1s_2;
    ethernet10t1s_settings_ext sfp_t1s_ext_2;
    // Continues the LIN numbering from lin_10. Code that picks a LIN section by channel number
    // needs a case for each run: channel 10 is in the first, channel 11 is here.
    lin_settings lin_11;
    lin_settings lin_12;
    lin_settings lin_13;
    lin_settings lin_14;
    lin_settings lin_15;
    lin_settings lin_16;
    ethernet10t1l_settings sfp_t1l_1;
    ethernet10t1l_settings sfp_t1l_2;
    cmp_global_data cmp_global;
    // Ends the block with ten entries, where teska2b_settings has three of the same type, so a
    // stream index valid here may be out of range there.
    packed_array<cmp_network_data, 10> cmp_stream_data;
};
// Repeats the struct's order exactly, including the jump from sfp_t1s_ext_2 to lin_11. Sorting the
// entries by channel number would break the match with the members' offsets.
ZAR_SETTINGS_FIELDS(
    teskmorvane2_settings,
    2400, (ecu_id)(enable_performance_blast_test)(reserved_0)(flags)(enable_network_on_boot)(reserved_1)(dwcan_1)(dwcan_2)(dwcan_3)(dwcan_4)(kline_1)(kline_2)(kline_3)(kline_4)(kline_5)(kline_6)(kline_7)(kline_8)(kline_9)(kline_10)(net_enables_1)(net_enables_2)(can_terminations_1)(time_sync)(reporting)(iso15765_offset)(pwr_man_timeout)(pwr_man_enable)(eth_gptp)(text_api)(disk)(logger)(lin_1)(lin_2)(lin_3)(lin_4)(lin_5)(lin_6)(lin_7)(lin_8)(lin_9)(lin_10)(ethernet_1)(ethernet_2)(ae_general)(eth_t1_1)(ae_1)(eth_t1_2)(ae_2)(eth_t1s_1)(t1s_1)(t1s_ext_1)(eth_t1s_2)(t1s_2)(t1s_ext_2)(eth_t1s_3)(t1s_3)(t1s_ext_3)(eth_t1s_4)(t1s_4)(t1s_ext_4)(eth_t1s_5)(t1s_5)(t1s_ext_5)(eth_t1s_6)(t1s_6)(t1s_ext_6)(eth_t1s_7)(t1s_7)(t1s_ext_7)(eth_t1s_8)(t1s_8)(t1s_ext_8)(sfp_t1s_1)(sfp_t1s_ext_1)(sfp_t1s_2)(sfp_t1s_ext_2)(lin_11)(lin_12)(lin_13)(lin_14)(lin_15)(lin_16)(sfp_t1l_1)(sfp_t1l_2)(cmp_global)(cmp_stream_data));

#pragma pack(pop)

// Built once, in the layout's own source.
extern template class settings_serializer<teskmorvane2_settings>;

} // namespace zar::core
