/*
 * Gives the switch layouts the same first 288 bytes by text substitution: one macro declares the
 * members, a second names them for the field list, and a constexpr check confirms where they
 * landed. A layout first defines its nested `bit_pack`, then expands the member macro inside its
 * struct under two-byte packing, and passes the field macro to ZAR_SETTINGS_FIELDS with the same
 * argument. Its own members follow from byte 288. Once the struct is complete, the layout asserts
 * has_tesk_switch_prefix on it.
 */
#pragma once

#include "core/options/device_options.hpp"
#include "core/options/lin_kline_options.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"
#include "core/settings/sections/can_settings.hpp"
#include "core/settings/sections/ethernet_settings.hpp"
#include "core/settings/sections/kline_settings.hpp"
#include "core/settings/sections/lin_settings.hpp"
#include "core/settings/sections/text_api_settings.hpp"

#include <cstddef>
#include <cstdint>

// Bytes 0 to 287 of the Tesk-Norrel and Tesk-Hadrel blocks, written out flat inside each layout so
// that they stay top-level keys. The two name the K-line's reserved word at 82 differently, and each
// brings its own flag bits as the layout's `bit_pack`. The K-line's parity and tester resistor lie
// before the channel, outside it.
#define ZAR_TESK_SWITCH_PREFIX_MEMBERS(kline_reserved)                                                                 \
    bool enable_performance_blast_test;                                                                                \
    ::zar::core::reserved<1> reserved_0;                                                                               \
    ::zar::core::dwcan_settings dwcan_1;                                                                               \
    ::zar::core::dwcan_settings dwcan_2;                                                                               \
    ::zar::core::lin_settings lin_1;                                                                                   \
    std::uint16_t net_enables_1;                                                                                       \
    std::uint16_t net_enables_2;                                                                                       \
    std::uint16_t net_enables_3;                                                                                       \
    std::uint64_t can_terminations_1;                                                                                  \
    std::uint16_t misc_io_analog_enable;                                                                               \
    std::uint32_t pwr_man_timeout;                                                                                     \
    ::zar::core::power_management pwr_man_enable;                                                                      \
    bool enable_network_on_boot;                                                                                       \
    ::zar::core::reserved<1> reserved_1;                                                                               \
    std::int16_t iso15765_offset;                                                                                      \
    std::uint16_t kline_reserved;                                                                                      \
    std::uint16_t iso_tester_pullup_enable;                                                                            \
    ::zar::core::iso9141_parity iso_parity;                                                                            \
    bool iso_enable_tester_resistor;                                                                                   \
    ::zar::core::reserved<1> reserved_2;                                                                               \
    ::zar::core::iso9141_kwp_settings_condensed kline_1;                                                               \
    ::zar::core::ethernet_settings ethernet;                                                                           \
    ::zar::core::text_api_settings text_api;                                                                           \
    ::zar::core::bit_pack<bit_pack, 4> flags;

// Must name the same members in the same order as ZAR_TESK_SWITCH_PREFIX_MEMBERS, reserved bytes
// included, or the list no longer tiles the struct. `kline_reserved` is a macro parameter and the
// argument becomes the member's name: teskhadrel_settings passes iso9141_reserved to both macros,
// and a different name here would refer to a member that does not exist. The list ends without a
// separator, so a layout appends its own entries directly, as in `(switch_settings)(ethernet_2)`.
#define ZAR_TESK_SWITCH_PREFIX_FIELDS(kline_reserved)                                                                  \
    (enable_performance_blast_test)(reserved_0)(dwcan_1)(dwcan_2)(lin_1)(net_enables_1)(net_enables_2)(net_enables_3)(can_terminations_1)(misc_io_analog_enable)(pwr_man_timeout)(pwr_man_enable)(enable_network_on_boot)(reserved_1)(iso15765_offset)(kline_reserved)(iso_tester_pullup_enable)(iso_parity)(iso_enable_tester_resistor)(reserved_2)(kline_1)(ethernet)(text_api)(flags)

namespace zar::core {

// Where the shared part ends and the switch section begins.
inline constexpr std::size_t tesk_switch_prefix_size = 288;

// Anchors of the shared part in T, beyond the field list's own check that T's members tile it.
template <class T>
constexpr bool has_tesk_switch_prefix()
{
    // Offsets pin the members to their places, which tiling alone would not do if two of them were
    // swapped. From net_enables_1 at 56, three 2-byte words reach 62, the 8-byte terminations 70,
    // the analog enable 72, the 4-byte time-out 76, the 2-byte power_management 78 and two single
    // bytes 80. Without two-byte packing the terminations would move from 62 to 64. The last test
    // requires the 4-byte `flags` to start at 284.
    return offsetof(T, net_enables_1) == 56 && offsetof(T, iso15765_offset) == 80 && offsetof(T, kline_1) == 90 &&
           offsetof(T, flags) + 4 == tesk_switch_prefix_size;
}

} // namespace zar::core
