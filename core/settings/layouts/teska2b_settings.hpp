/*
 * Maps a raw 416-byte settings block onto a packed struct and lists its members for the settings
 * serializer. The struct fixes where each value lies, the field list supplies the names and their
 * order, and the extern declaration leaves the serializer's code to a single source. As the struct
 * is itself the raw format, resizing or moving a member shifts those behind it.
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
#include "core/settings/sections/a2b_settings.hpp"
#include "core/settings/sections/can_settings.hpp"
#include "core/settings/sections/cmp_settings.hpp"
#include "core/settings/sections/disk_settings.hpp"
#include "core/settings/sections/ethernet_settings.hpp"
#include "core/settings/sections/gptp_settings.hpp"
#include "core/settings/sections/kline_settings.hpp"
#include "core/settings/sections/lin_settings.hpp"
#include "core/settings/sections/logger_settings.hpp"
#include "core/settings/sections/reporting_settings.hpp"
#include "core/settings/sections/tesk_flags.hpp"
#include "core/settings/sections/time_sync_settings.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Tesk-A2B. `monitor` and `node` are the two A2B bus sections;
// `ethernet` is a full Ethernet port section, and the CMP table holds 3 streams, not 10.
struct teska2b_settings {
    bool enable_performance_blast_test;
    reserved<1> reserved_0;
    bit_pack<tesk_flags, 2> flags;
    bool enable_network_on_boot;
    reserved<1> reserved_1;
    dwcan_settings dwcan_1;
    dwcan_settings dwcan_2;
    lin_settings lin_1;
    iso9141_kwp_settings kline_1;
    // Starts at 178: 6 leading bytes, two CAN sections of 22, a LIN section of 10 and a K-line
    // section of 118. Natural 8-byte alignment would move it to 184, so the two-byte packing is
    // part of the format.
    std::uint64_t net_enables_1;
    std::uint64_t can_terminations;
    time_sync_settings time_sync;
    tesk_reporting_settings reporting;
    disk_settings disk;
    bit_pack<logger_settings, 4> logger;
    std::int16_t iso15765_offset;
    a2b_settings monitor;
    a2b_settings node;
    std::uint32_t pwr_man_timeout;
    power_management pwr_man_enable;
    ethernet2_settings ethernet;
    tesk_gptp_settings eth_gptp;
    // Lies far behind net_enables_1, unlike in teskkelder3_settings, so the two words cannot be
    // read as one run of 16 bytes.
    std::uint64_t net_enables_2;
    cmp_global_data cmp_global;
    packed_array<cmp_network_data, 3> cmp_stream_data;
};
// Lists the members in declaration order, reserved bytes included; a change to the struct has to
// be repeated here and in the total of 416.
ZAR_SETTINGS_FIELDS(
    teska2b_settings, 416,
    (
        enable_performance_blast_test)(reserved_0)(flags)(enable_network_on_boot)(reserved_1)(dwcan_1)(dwcan_2)(lin_1)(kline_1)(net_enables_1)(can_terminations)(time_sync)(reporting)(disk)(logger)(iso15765_offset)(monitor)(node)(pwr_man_timeout)(pwr_man_enable)(ethernet)(eth_gptp)(net_enables_2)(cmp_global)(cmp_stream_data));

#pragma pack(pop)

// Built once, in the layout's own source.
extern template class settings_serializer<teska2b_settings>;

} // namespace zar::core
