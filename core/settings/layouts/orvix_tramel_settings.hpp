#pragma once

#include "core/settings/field_list.hpp"
#include "core/settings/layouts/toven3_prefix.hpp"
#include "core/settings/sections/can_settings.hpp"
#include "core/settings/sections/disk_settings.hpp"
#include "core/settings/sections/ethernet_settings.hpp"
#include "core/settings/sections/gptp_settings.hpp"
#include "core/settings/sections/kline_settings.hpp"
#include "core/settings/sections/lin_settings.hpp"
#include "core/settings/sections/linux_settings.hpp"
#include "core/settings/sections/text_api_settings.hpp"
#include "core/settings/sections/time_sync_settings.hpp"
#include "core/settings/sections/toven3_flags.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Orvix Tramel. It starts as the TOVEN 3 family does but goes its own
// way from byte 16: no termination words, no power-management timeout, `disk` where the others keep
// `flags`, the flags near the end and no CMP.
struct orvix_tramel_settings {
    ZAR_TOVEN3_HEAD_MEMBERS
    std::uint64_t net_enables_1;
    dwcan_settings dwcan_1;
    dwcan_settings dwcan_8;
    dwcan_settings dwcan_2;
    dwcan_settings dwcan_3;
    dwcan_settings dwcan_4;
    dwcan_settings dwcan_5;
    dwcan_settings dwcan_6;
    dwcan_settings dwcan_7;
    lin_settings lin_1;
    lin_settings lin_2;
    iso9141_kwp_settings kline_1;
    iso9141_kwp_settings kline_2;
    ethernet_settings ethernet_1_1;
    ethernet2_settings ethernet_2_1;
    text_api_settings text_api;
    disk_settings disk;
    ZAR_TOVEN3_MISC_IO_MEMBERS
    toven3_linux_settings linux_settings;
    tesk_gptp_settings eth_gptp;
    bit_pack<toven3_flags, 4> flags;
    time_sync_settings time_sync;
};
ZAR_SETTINGS_FIELDS(orvix_tramel_settings, 632,
                    ZAR_TOVEN3_HEAD_FIELDS(net_enables_1)
                        ZAR_TOVEN3_CAN_ORDER(lin_1)(lin_2)(kline_1)(kline_2)(ethernet_1_1)(ethernet_2_1)(text_api)(disk)
                            ZAR_TOVEN3_MISC_IO_FIELDS(linux_settings)(eth_gptp)(flags)(time_sync));

#pragma pack(pop)

// Built once, in the layout's own source.
extern template class settings_serializer<orvix_tramel_settings>;

} // namespace zar::core
