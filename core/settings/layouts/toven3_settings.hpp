#pragma once

#include "core/options/device_options.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/layouts/toven3_prefix.hpp"
#include "core/settings/packed_array.hpp"
#include "core/settings/packed_array_codec.hpp"
#include "core/settings/sections/can_settings.hpp"
#include "core/settings/sections/cmp_settings.hpp"
#include "core/settings/sections/ethernet_settings.hpp"
#include "core/settings/sections/kline_settings.hpp"
#include "core/settings/sections/lin_settings.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Orvix TOVEN 3. `dwcan_8` follows `dwcan_1`, the second CAN group
// follows the gPTP section, and the 64-bit words carry whole network and termination sets.
// `selectable_network_N` picks the kind of its switchable channel; the sections of every kind
// stay in the block side by side.
struct toven3_settings {
    ZAR_TOVEN3_PREFIX_MEMBERS(ZAR_TOVEN3_CAN_ORDER)
    dwcan_settings dwcan_9;
    dwcan_settings dwcan_10;
    dwcan_settings dwcan_11;
    dwcan_settings dwcan_12;
    dwcan_settings dwcan_13;
    dwcan_settings dwcan_14;
    dwcan_settings dwcan_15;
    dwcan_settings dwcan_16;
    swcan_settings swcan_1;
    swcan_settings swcan_2;
    lsftcan_settings lsftcan_1;
    lsftcan_settings lsftcan_2;
    ethernet_settings ethernet_1_3;
    ethernet2_settings ethernet_2_3;
    lin_settings lin_3;
    lin_settings lin_4;
    lin_settings lin_5;
    lin_settings lin_6;
    lin_settings lin_7;
    lin_settings lin_8;
    iso9141_kwp_settings kline_3;
    iso9141_kwp_settings kline_4;
    iso9141_kwp_settings kline_5;
    iso9141_kwp_settings kline_6;
    toven3_selectable_network selectable_network_1;
    toven3_selectable_network selectable_network_2;
    std::uint64_t net_enables_2;
    std::uint64_t can_terminations_2;
    std::uint16_t iso_tester_pullup_enable;
    cmp_global_data cmp_global;
    packed_array<cmp_network_data, 10> cmp_stream_data;
    toven3_linux_time_sync network_time_sync;
};
ZAR_SETTINGS_FIELDS(
    toven3_settings, 1722,
    ZAR_TOVEN3_PREFIX_FIELDS(ZAR_TOVEN3_CAN_ORDER)(dwcan_9)(
        dwcan_10)(dwcan_11)(dwcan_12)(dwcan_13)(dwcan_14)(dwcan_15)(dwcan_16)(swcan_1)(swcan_2)(lsftcan_1)(lsftcan_2)(ethernet_1_3)(ethernet_2_3)(lin_3)(lin_4)(lin_5)(lin_6)(lin_7)(lin_8)(kline_3)(kline_4)(kline_5)(kline_6)(selectable_network_1)(selectable_network_2)(net_enables_2)(can_terminations_2)(iso_tester_pullup_enable)(cmp_global)(cmp_stream_data)(network_time_sync));

#pragma pack(pop)

static_assert(has_toven3_prefix<toven3_settings>());

// Built once, in the layout's own source.
extern template class settings_serializer<toven3_settings>;

} // namespace zar::core
