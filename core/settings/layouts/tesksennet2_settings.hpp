/*
 * Gives names to the bytes of a settings block and passes them to settings_serializer in two
 * steps: one field list for the block and a separate one for the single bits inside its flag area.
 * Positions come from the declaration order under two-byte packing, so inserting or resizing a
 * member shifts what lies behind it. The instantiation is declared extern here and made in the
 * layout's source, which keeps the serializer code out of the other files that include this
 * header.
 */
#pragma once

#include "core/options/device_options.hpp"
#include "core/settings/bits/bit_field.hpp"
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
#include "core/settings/sections/ethernet10g_settings.hpp"
#include "core/settings/sections/gptp_settings.hpp"
#include "core/settings/sections/hwframepacker_settings.hpp"
#include "core/settings/sections/kline_settings.hpp"
#include "core/settings/sections/lin_settings.hpp"
#include "core/settings/sections/reporting_settings.hpp"
#include "core/settings/sections/text_api_settings.hpp"
#include "core/settings/sections/time_sync_settings.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Tesk-Sennet 2. The block holds its 10G ports in the order 3, 1, 2
// and `dwcan_8` second among the CAN channels; the keys, not the order, say which is which.
struct tesksennet2_settings {
    // Bits 0 to 2 of a 2-byte area whose other bits belong to no member.
    struct bit_pack {
        // Each field is one bit wide, so the three use 3 of the area's 16 bits and leave 13
        // without a name.
        bit_field<bool, 1> enable_latency_test;
        bit_field<bool, 1> frame_packer_enabled;
        bit_field<bool, 1> frame_packer_stream_enabled;
    };

    std::uint32_t ecu_id;
    bool enable_performance_blast_test;
    // Names the byte at offset 5, behind the bool at 4. The compiler would otherwise put unnamed
    // padding there to bring the next 16-bit value to an even offset.
    reserved<1> reserved_0;
    dwcan_settings dwcan_1;
    dwcan_settings dwcan_8;
    dwcan_settings dwcan_2;
    dwcan_settings dwcan_3;
    dwcan_settings dwcan_4;
    dwcan_settings dwcan_5;
    dwcan_settings dwcan_6;
    dwcan_settings dwcan_7;
    std::uint16_t net_enables_1;
    std::uint16_t net_enables_2;
    std::uint32_t pwr_man_timeout;
    power_management pwr_man_enable;
    bool enable_network_on_boot;
    reserved<1> reserved_1;
    // Signed, so the raw word 0xFFFF reads as -1; tesksennet_settings and teskulver2_settings read
    // the same word as 65535.
    std::int16_t iso15765_offset;
    std::uint16_t iso9141_reserved_1;
    iso9141_kwp_settings kline_1;
    std::uint16_t idle_wakeup_net_enables_1;
    std::uint16_t idle_wakeup_net_enables_2;
    std::uint16_t net_enables_3;
    std::uint16_t idle_wakeup_net_enables_3;
    text_api_settings text_api;
    // Under the two-byte packing this may start at any even offset. With eight-byte alignment the
    // compiler could insert up to six bytes before it and shift the rest of the block.
    std::uint64_t can_terminations_1;
    time_sync_settings time_sync;
    // The core:: prefix is needed because the nested struct bit_pack hides the template of the
    // same name inside this class. The outer name is the template, the argument is the nested
    // struct.
    core::bit_pack<bit_pack, 2> flags;
    lin_settings lin_1;
    ae_general_settings ae_general;
    ae_settings ae_1;
    ae_settings ae_2;
    ae_settings ae_3;
    ae_settings ae_4;
    ae_settings ae_5;
    ae_settings ae_6;
    ae_settings ae_7;
    ae_settings ae_8;
    ae_settings ae_9;
    ae_settings ae_10;
    ae_settings ae_11;
    ae_settings ae_12;
    ae_settings ae_13;
    ae_settings ae_14;
    ae_settings ae_15;
    ae_settings ae_16;
    // The three ports share one type, so sorting them by number would still compile and keep the
    // size, but each port would then read another port's bytes.
    ethernet10g_settings ethernet_10g_3;
    ethernet10g_settings ethernet_10g_1;
    ethernet10g_settings ethernet_10g_2;
    std::uint16_t net_enables_4;
    tesk_reporting_settings reporting;
    tesk_gptp_settings eth_gptp;
    std::uint64_t net_enables_5;
    lin_settings lin_2;
    // The second K-line and its reserved word come long after the first pair, so kline_2 cannot be
    // reached by stepping on from kline_1.
    std::uint16_t iso9141_reserved_2;
    iso9141_kwp_settings kline_2;
    cmp_global_data cmp_global;
    // One entry in the field list covers the whole array, unlike the numbered sections above,
    // which have an entry each.
    packed_array<cmp_network_data, 10> cmp_stream_data;
    hwframepacker_stream_settings frame_packer_stream_settings_10g_1;
};
// The list of the enclosing struct names only flags, so the bits inside it need this list of their
// own.
ZAR_SETTINGS_FIELDS(tesksennet2_settings::bit_pack, 3,
                    (enable_latency_test)(frame_packer_enabled)(frame_packer_stream_enabled));
// Keep this in declaration order. The sixteen ae sections have one type, so two of them exchanged
// in the struct would not alter its size.
ZAR_SETTINGS_FIELDS(tesksennet2_settings,
                    1210, (ecu_id)(enable_performance_blast_test)(reserved_0)(dwcan_1)(dwcan_8)(dwcan_2)(dwcan_3)(dwcan_4)(dwcan_5)(dwcan_6)(dwcan_7)(net_enables_1)(net_enables_2)(pwr_man_timeout)(pwr_man_enable)(enable_network_on_boot)(reserved_1)(iso15765_offset)(iso9141_reserved_1)(kline_1)(idle_wakeup_net_enables_1)(idle_wakeup_net_enables_2)(net_enables_3)(idle_wakeup_net_enables_3)(text_api)(can_terminations_1)(time_sync)(flags)(lin_1)(ae_general)(ae_1)(ae_2)(ae_3)(ae_4)(ae_5)(ae_6)(ae_7)(ae_8)(ae_9)(ae_10)(ae_11)(ae_12)(ae_13)(ae_14)(ae_15)(ae_16)(ethernet_10g_3)(ethernet_10g_1)(ethernet_10g_2)(net_enables_4)(reporting)(eth_gptp)(net_enables_5)(lin_2)(iso9141_reserved_2)(kline_2)(cmp_global)(cmp_stream_data)(frame_packer_stream_settings_10g_1));

#pragma pack(pop)

// Built once, in the layout's own source.
extern template class settings_serializer<tesksennet2_settings>;

} // namespace zar::core
