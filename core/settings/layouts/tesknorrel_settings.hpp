#pragma once

#include "core/settings/field_list.hpp"
#include "core/settings/layouts/tesk_switch_prefix.hpp"
#include "core/settings/sections/disk_settings.hpp"
#include "core/settings/sections/ethernet_settings.hpp"
#include "core/settings/sections/tesknorrel_switch_settings.hpp"
#include "core/settings/sections/usb_latency_flags.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Tesk-Norrel and NorrelXL, one layout for both: two CAN channels, a
// LIN and a condensed K-line channel, and the 18-port switch.
struct tesknorrel_settings {
    using bit_pack = usb_latency_flags;

    ZAR_TESK_SWITCH_PREFIX_MEMBERS(iso9141_reserved_1)
    tesknorrel_switch_settings switch_settings;
    ethernet2_settings ethernet2;
    std::uint16_t misc_io_on_report_events;
    disk_settings disk;
};
ZAR_SETTINGS_FIELDS(
    tesknorrel_settings, 400,
    ZAR_TESK_SWITCH_PREFIX_FIELDS(iso9141_reserved_1)(switch_settings)(ethernet2)(misc_io_on_report_events)(disk));

#pragma pack(pop)

static_assert(has_tesk_switch_prefix<tesknorrel_settings>());

// Built once, in the layout's own source.
extern template class settings_serializer<tesknorrel_settings>;

} // namespace zar::core
