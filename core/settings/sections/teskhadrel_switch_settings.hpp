#pragma once

#include "core/options/ethernet_options.hpp"
#include "core/options/gptp_options.hpp"
#include "core/settings/addresses.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/packed_array.hpp"
#include "core/settings/packed_array_codec.hpp"
#include "core/settings/reserved.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The gPTP parameters of the Tesk-Hadrel's switch ports. The intervals are base-2 logarithms of
// seconds, carried as they are.
struct teskhadrel_ptp_params {
    std::uint32_t neighbor_prop_delay;
    std::int8_t init_log_p_delay_req_interval;
    std::int8_t init_log_sync_interval;
    std::int8_t operation_log_p_delay_req_interval;
    std::int8_t operation_log_sync_interval;
    packed_array<tesk_gptp_role, 8> gptp_port_role;
};

// The Ethernet switch of the Tesk-Hadrel, eight ports. The four port bytes are plain numbers that no
// page shows; the spoofing address starts at an odd offset.
struct teskhadrel_switch_settings {
    packed_array<ae_mode, 8> phy_mode;
    packed_array<bool, 8> phy_enable;
    std::uint8_t port7_select;
    std::uint8_t port8_select;
    std::uint8_t port8_speed;
    std::uint8_t port8_legacy;
    bool spoof_enable;
    mac_address spoof_addr;
    reserved<1> reserved_0;
    teskhadrel_ptp_params ptp_params;
};

#pragma pack(pop)

ZAR_SETTINGS_FIELDS(
    teskhadrel_ptp_params, 16,
    (neighbor_prop_delay)(init_log_p_delay_req_interval)(init_log_sync_interval)(operation_log_p_delay_req_interval)(operation_log_sync_interval)(gptp_port_role));
ZAR_SETTINGS_FIELDS(
    teskhadrel_switch_settings, 44,
    (phy_mode)(phy_enable)(port7_select)(port8_select)(port8_speed)(port8_legacy)(spoof_enable)(spoof_addr)(reserved_0)(ptp_params));

} // namespace zar::core
