#pragma once

#include "core/options/device_options.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"
#include "core/settings/sections/can_settings.hpp"
#include "core/settings/sections/usb_latency_flags.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Marlo. Its DW CAN channel is kept in the 12-byte record of an LSFT
// CAN channel, under the DW CAN key the device's files use; `selectable_network` says which of the
// three channels is in use.
struct marlo_settings {
    using bit_pack = usb_latency_flags;

    std::uint32_t ecu_id;
    lsftcan_settings dwcan_1;
    swcan_settings swcan_1;
    lsftcan_settings lsftcan_1;
    std::uint16_t net_enables;
    bool enable_network_on_boot;
    reserved<1> reserved_0;
    std::int16_t iso15765_offset;
    bool enable_performance_blast_test;
    reserved<1> reserved_1;
    std::uint32_t pwr_man_timeout;
    power_management pwr_man_enable;
    marlo_selectable_network selectable_network;
    std::uint16_t can_terminations;
    core::bit_pack<bit_pack, 4> flags;
};
ZAR_SETTINGS_FIELDS(
    marlo_settings, 64,
    (ecu_id)(dwcan_1)(swcan_1)(lsftcan_1)(net_enables)(enable_network_on_boot)(reserved_0)(iso15765_offset)(enable_performance_blast_test)(reserved_1)(pwr_man_timeout)(pwr_man_enable)(selectable_network)(can_terminations)(flags));

#pragma pack(pop)

// Built once, in the layout's own source.
extern template class settings_serializer<marlo_settings>;

} // namespace zar::core
