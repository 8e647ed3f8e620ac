#pragma once

#include "core/options/device_options.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/layouts/toven3_prefix.hpp"
#include "core/settings/packed_array.hpp"
#include "core/settings/packed_array_codec.hpp"
#include "core/settings/sections/cmp_settings.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Orvix SALK 2: the TOVEN 3 block's first 668 bytes, then the CMP
// streams and the Linux time source. It has one network-enable and one termination word only.
struct salk2_settings {
    ZAR_TOVEN3_PREFIX_MEMBERS(ZAR_TOVEN3_CAN_ORDER)
    std::uint16_t iso_tester_pullup_enable;
    cmp_global_data cmp_global;
    packed_array<cmp_network_data, 10> cmp_stream_data;
    toven3_linux_time_sync network_time_sync;
};
ZAR_SETTINGS_FIELDS(salk2_settings, 918,
                    ZAR_TOVEN3_PREFIX_FIELDS(ZAR_TOVEN3_CAN_ORDER)(iso_tester_pullup_enable)(
                        cmp_global)(cmp_stream_data)(network_time_sync));

#pragma pack(pop)

static_assert(has_toven3_prefix<salk2_settings>());
static_assert(offsetof(salk2_settings, iso_tester_pullup_enable) == toven3_prefix_size);

// Built once, in the layout's own source.
extern template class settings_serializer<salk2_settings>;

} // namespace zar::core
