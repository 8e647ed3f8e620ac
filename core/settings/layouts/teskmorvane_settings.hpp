/*
 * Maps a fixed block of settings bytes onto a C++ struct and hands its members to
 * settings_serializer through a field list. The order and width of the members decide where a
 * setting lies, while their names identify it. The two-byte packing starts after the includes, so
 * it governs the struct defined here and leaves the section types with the alignment from their
 * own headers. Code that includes this header links against the serializer built in the layout's
 * source, because the closing declaration is extern.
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
#include "core/settings/sections/serdes_settings.hpp"
#include "core/settings/sections/tesk_flags.hpp"
#include "core/settings/sections/text_api_settings.hpp"
#include "core/settings/sections/time_sync_settings.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Tesk-Morvane. It has six CAN channels, `dwcan_8` second; its four
// SerDes camera links lie around the logger options, and its SFP ports carry 10BASE-T1S and
// 10BASE-T1L sections, the T1S extensions keyed `sfp_t1s_ext_N`.
struct teskmorvane_settings {
    // Takes offsets 0 to 3; the bool follows at 4 and its spare byte at 5, so dwcan_1 starts at 6.
    std::uint32_t ecu_id;
    bool enable_performance_blast_test;
    reserved<1> reserved_0;
    dwcan_settings dwcan_1;
    dwcan_settings dwcan_8;
    dwcan_settings dwcan_2;
    dwcan_settings dwcan_3;
    dwcan_settings dwcan_4;
    dwcan_settings dwcan_5;
    std::uint16_t net_enables_1;
    std::uint16_t net_enables_2;
    std::uint32_t pwr_man_timeout;
    power_management pwr_man_enable;
    bool enable_network_on_boot;
    reserved<1> reserved_1;
    std::int16_t iso15765_offset;
    std::uint16_t iso9141_reserved_1;
    iso9141_kwp_settings kline_1;
    std::uint16_t idle_wakeup_net_enables_1;
    std::uint16_t idle_wakeup_net_enables_2;
    // Sits between the second and third wake-up words. All of them are 16 bits wide, so putting
    // them in numeric order would keep the block's size and still exchange their contents.
    std::uint16_t net_enables_3;
    std::uint16_t idle_wakeup_net_enables_3;
    text_api_settings text_api;
    std::uint64_t can_terminations_1;
    disk_settings disk;
    time_sync_settings time_sync;
    // teskulver2_settings uses tesk_flags too, so a bit added or moved there changes both layouts.
    bit_pack<tesk_flags, 2> flags;
    ethernet2_settings ethernet_1;
    ethernet2_settings ethernet_2;
    lin_settings lin_1;
    ae_general_settings ae_general;
    ae_settings ae_1;
    ae_settings ae_2;
    serdes_camera_settings serdes_cam_1;
    serdes_poc_settings serdes_poc;
    bit_pack<logger_settings, 4> logger;
    serdes_camera_settings serdes_cam_2;
    serdes_camera_settings serdes_cam_3;
    serdes_camera_settings serdes_cam_4;
    tesk_reporting_settings reporting;
    std::uint16_t net_enables_4;
    serdes_gen_settings serdes_gen;
    tesk_gptp_settings eth_gptp;
    // Four 16-bit words and this 64-bit one give 4 * 16 + 64 = 128 enable bits. The wake-up words
    // stop at the third, so the fourth and fifth have no counterpart.
    std::uint64_t net_enables_5;
    ethernet10t1s_settings sfp_t1s_1;
    ethernet10t1s_settings_ext sfp_t1s_ext_1;
    ethernet10t1s_settings sfp_t1s_2;
    ethernet10t1s_settings_ext sfp_t1s_ext_2;
    cmp_global_data cmp_global;
    packed_array<cmp_network_data, 10> cmp_stream_data;
    ethernet10t1l_settings sfp_t1l_1;
    ethernet10t1l_settings sfp_t1l_2;
};
// The list follows the declaration order of the struct, and both have to change together.
// Exchanging two neighbours of one type, such as dwcan_8 and dwcan_2, leaves the size as it was,
// so the size alone cannot show such a slip.
ZAR_SETTINGS_FIELDS(teskmorvane_settings, 1026, (ecu_id)(enable_performance_blast_test)(reserved_0)(dwcan_1)(dwcan_8)(dwcan_2)(dwcan_3)(dwcan_4)(dwcan_5)(net_enables_1)(net_enables_2)(pwr_man_timeout)(pwr_man_enable)(enable_network_on_boot)(reserved_1)(iso15765_offset)(iso9141_reserved_1)(kline_1)(idle_wakeup_net_enables_1)(idle_wakeup_net_enables_2)(net_enables_3)(idle_wakeup_net_enables_3)(text_api)(can_terminations_1)(disk)(time_sync)(flags)(ethernet_1)(ethernet_2)(lin_1)(ae_general)(ae_1)(ae_2)(serdes_cam_1)(serdes_poc)(logger)(serdes_cam_2)(serdes_cam_3)(serdes_cam_4)(reporting)(net_enables_4)(serdes_gen)(eth_gptp)(net_enables_5)(sfp_t1s_1)(sfp_t1s_ext_1)(sfp_t1s_2)(sfp_t1s_ext_2)(cmp_global)(cmp_stream_data)(sfp_t1l_1)(sfp_t1l_2));

#pragma pack(pop)

// Built once, in the layout's own source.
extern template class settings_serializer<teskmorvane_settings>;

} // namespace zar::core
