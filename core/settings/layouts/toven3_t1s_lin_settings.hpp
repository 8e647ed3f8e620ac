#pragma once

#include "core/options/device_options.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/layouts/toven3_prefix.hpp"
#include "core/settings/packed_array.hpp"
#include "core/settings/packed_array_codec.hpp"
#include "core/settings/sections/cmp_settings.hpp"
#include "core/settings/sections/ethernet10t1s_settings.hpp"
#include "core/settings/sections/ethernet_settings.hpp"
#include "core/settings/sections/kline_settings.hpp"
#include "core/settings/sections/lin_settings.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Orvix TOVEN 3 T1S/LIN. This model keeps its CAN sections in numeric
// order, so 58 is `dwcan_2` here where the rest of the family has `dwcan_8`: the keys follow the
// device, and its files and page bind by them. Each 10BASE-T1S port has a 44-byte group of its
// Ethernet, T1S and extension sections; the extension key is `t1s_N_ext` in this layout.
struct toven3_t1s_lin_settings {
    ZAR_TOVEN3_PREFIX_MEMBERS(ZAR_NUMERIC_CAN_ORDER)
    ethernet2_settings eth_t1s_1;
    ethernet10t1s_settings t1s_1;
    ethernet10t1s_settings_ext t1s_1_ext;
    ethernet2_settings eth_t1s_2;
    ethernet10t1s_settings t1s_2;
    ethernet10t1s_settings_ext t1s_2_ext;
    ethernet2_settings eth_t1s_3;
    ethernet10t1s_settings t1s_3;
    ethernet10t1s_settings_ext t1s_3_ext;
    ethernet2_settings eth_t1s_4;
    ethernet10t1s_settings t1s_4;
    ethernet10t1s_settings_ext t1s_4_ext;
    ethernet2_settings eth_t1s_5;
    ethernet10t1s_settings t1s_5;
    ethernet10t1s_settings_ext t1s_5_ext;
    ethernet2_settings eth_t1s_6;
    ethernet10t1s_settings t1s_6;
    ethernet10t1s_settings_ext t1s_6_ext;
    ethernet2_settings eth_t1s_7;
    ethernet10t1s_settings t1s_7;
    ethernet10t1s_settings_ext t1s_7_ext;
    ethernet2_settings eth_t1s_8;
    ethernet10t1s_settings t1s_8;
    ethernet10t1s_settings_ext t1s_8_ext;
    lin_settings lin_3;
    lin_settings lin_4;
    lin_settings lin_5;
    lin_settings lin_6;
    lin_settings lin_7;
    lin_settings lin_8;
    lin_settings lin_9;
    lin_settings lin_10;
    iso9141_kwp_settings kline_3;
    iso9141_kwp_settings kline_4;
    std::uint16_t iso_tester_pullup_enable;
    std::uint64_t net_enables_2;
    cmp_global_data cmp_global;
    packed_array<cmp_network_data, 10> cmp_stream_data;
    toven3_linux_time_sync network_time_sync;
};
ZAR_SETTINGS_FIELDS(toven3_t1s_lin_settings,
                    1594, ZAR_TOVEN3_PREFIX_FIELDS(ZAR_NUMERIC_CAN_ORDER)(eth_t1s_1)(t1s_1)(t1s_1_ext)(eth_t1s_2)(t1s_2)(t1s_2_ext)(eth_t1s_3)(t1s_3)(t1s_3_ext)(eth_t1s_4)(t1s_4)(t1s_4_ext)(eth_t1s_5)(t1s_5)(t1s_5_ext)(eth_t1s_6)(t1s_6)(t1s_6_ext)(eth_t1s_7)(t1s_7)(t1s_7_ext)(eth_t1s_8)(t1s_8)(t1s_8_ext)(lin_3)(lin_4)(lin_5)(lin_6)(lin_7)(lin_8)(lin_9)(lin_10)(kline_3)(kline_4)(iso_tester_pullup_enable)(net_enables_2)(cmp_global)(cmp_stream_data)(network_time_sync));

#pragma pack(pop)

static_assert(has_toven3_prefix<toven3_t1s_lin_settings>());
static_assert(offsetof(toven3_t1s_lin_settings, dwcan_2) == 58 && offsetof(toven3_t1s_lin_settings, dwcan_8) == 190);
static_assert(offsetof(toven3_t1s_lin_settings, eth_t1s_1) == toven3_prefix_size);

// Built once, in the layout's own source.
extern template class settings_serializer<toven3_t1s_lin_settings>;

} // namespace zar::core
