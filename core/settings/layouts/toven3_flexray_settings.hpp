#pragma once

#include "core/options/device_options.hpp"
#include "core/options/flexray_options.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/layouts/toven3_prefix.hpp"
#include "core/settings/packed_array.hpp"
#include "core/settings/packed_array_codec.hpp"
#include "core/settings/sections/can_settings.hpp"
#include "core/settings/sections/cmp_settings.hpp"
#include "core/settings/sections/ethernet_settings.hpp"
#include "core/settings/sections/flexray_settings.hpp"
#include "core/settings/sections/kline_settings.hpp"
#include "core/settings/sections/lin_settings.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Orvix TOVEN 3 FlexRay. Up to `dwcan_15` it is the TOVEN 3 block;
// from there it drops the channels the model lacks, so every later field lies lower, and it adds
// the FlexRay mode and terminations before `iso_tester_pullup_enable`.
struct toven3_flexray_settings {
    ZAR_TOVEN3_PREFIX_MEMBERS(ZAR_TOVEN3_CAN_ORDER)
    dwcan_settings dwcan_9;
    dwcan_settings dwcan_10;
    dwcan_settings dwcan_11;
    dwcan_settings dwcan_12;
    dwcan_settings dwcan_13;
    dwcan_settings dwcan_14;
    dwcan_settings dwcan_15;
    ethernet_settings ethernet_1_3;
    ethernet2_settings ethernet_2_3;
    lin_settings lin_3;
    lin_settings lin_4;
    iso9141_kwp_settings kline_3;
    iso9141_kwp_settings kline_4;
    std::uint64_t net_enables_2;
    std::uint64_t can_terminations_2;
    flexray_mode flex_mode;
    flexray_terminations flex_termination;
    std::uint16_t iso_tester_pullup_enable;
    cmp_global_data cmp_global;
    packed_array<cmp_network_data, 10> cmp_stream_data;
    toven3_linux_time_sync network_time_sync;
};
ZAR_SETTINGS_FIELDS(
    toven3_flexray_settings, 1372,
    ZAR_TOVEN3_PREFIX_FIELDS(ZAR_TOVEN3_CAN_ORDER)(dwcan_9)(
        dwcan_10)(dwcan_11)(dwcan_12)(dwcan_13)(dwcan_14)(dwcan_15)(ethernet_1_3)(ethernet_2_3)(lin_3)(lin_4)(kline_3)(kline_4)(net_enables_2)(can_terminations_2)(flex_mode)(flex_termination)(iso_tester_pullup_enable)(cmp_global)(cmp_stream_data)(network_time_sync));

#pragma pack(pop)

static_assert(has_toven3_prefix<toven3_flexray_settings>());
static_assert(offsetof(toven3_flexray_settings, dwcan_9) == toven3_prefix_size);

// Built once, in the layout's own source.
extern template class settings_serializer<toven3_flexray_settings>;

} // namespace zar::core
