/*
 * Gives the layout structs of the TOVEN 3 family their common first 668 bytes through macros,
 * along with a compile-time check of where those bytes lie. A layout expands
 * `ZAR_TOVEN3_PREFIX_MEMBERS` at the top of its struct and `ZAR_TOVEN3_PREFIX_FIELDS` at the head
 * of its `ZAR_SETTINGS_FIELDS` list, passing the same CAN order to both, and then appends its own
 * members to each. Once the struct is complete, it asserts `has_toven3_prefix`. A change to a
 * shared member therefore reaches every layout that expands the macros, and has to keep the size
 * and the anchors below in step.
 */
#pragma once

#include "core/options/device_options.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"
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

#include <boost/preprocessor/seq/for_each.hpp>
#include <cstddef>
#include <cstdint>

// The members that the TOVEN 3 family's blocks share, written out flat inside each layout struct: a
// nested struct would put its own key between the layout and these fields, and the settings files and
// the shared TOVEN 3 page know them as top-level keys. Each macro pair gives the members and their
// field list in the same order.

// Bytes 0 to 15: the general switches and words, with three unused stretches.
#define ZAR_TOVEN3_HEAD_MEMBERS                                                                                        \
    bool enable_performance_blast_test;                                                                                \
    ::zar::core::reserved<1> reserved_0;                                                                               \
    bool enable_network_on_boot;                                                                                       \
    ::zar::core::reserved<1> reserved_1;                                                                               \
    std::uint16_t misc_io_on_report_events;                                                                            \
    ::zar::core::power_management pwr_man_enable;                                                                      \
    std::int16_t iso15765_offset;                                                                                      \
    std::uint16_t slave_vnet_a;                                                                                        \
    ::zar::core::reserved<4> reserved_2;

// The reserved stretches are listed beside the real settings because the list has to account for
// each byte of the struct: leaving out bytes 1, 3 or 12 to 15 would open a gap that the offsets
// check does not accept. They still get no key in the tree. A member added, moved or resized in
// the macro above needs the same change at the same place here, and the head must still end at
// byte 16, where `can_terminations_1` is anchored.
#define ZAR_TOVEN3_HEAD_FIELDS                                                                                         \
    (enable_performance_blast_test)(reserved_0)(                                                                       \
        enable_network_on_boot)(reserved_1)(misc_io_on_report_events)(pwr_man_enable)(iso15765_offset)(slave_vnet_a)(reserved_2)

// The seven words of the miscellaneous and digital I/O pins.
#define ZAR_TOVEN3_MISC_IO_MEMBERS                                                                                     \
    std::uint16_t misc_io_report_period;                                                                               \
    std::uint16_t ain_threshold;                                                                                       \
    std::uint16_t misc_io_analog_enable;                                                                               \
    std::uint16_t digital_io_threshold_ticks;                                                                          \
    std::uint16_t digital_io_threshold_enable;                                                                         \
    std::uint16_t misc_io_initial_ddr;                                                                                 \
    std::uint16_t misc_io_initial_latch;

// Seven two-byte words take 14 bytes, so the group runs from 570 to 583 and `ethernet_2_1` follows
// at 584. This macro takes no parameters, which is why its name can stand directly before
// `(ethernet_2_1)` in the prefix list: the parentheses are not read as a call but become the next
// element of the sequence.
#define ZAR_TOVEN3_MISC_IO_FIELDS                                                                                      \
    (misc_io_report_period)(ain_threshold)(                                                                            \
        misc_io_analog_enable)(digital_io_threshold_ticks)(digital_io_threshold_enable)(misc_io_initial_ddr)(misc_io_initial_latch)

// The order of the eight CAN sections at 36 to 211. Most of the family puts `dwcan_8` second.
#define ZAR_TOVEN3_CAN_ORDER (dwcan_1)(dwcan_8)(dwcan_2)(dwcan_3)(dwcan_4)(dwcan_5)(dwcan_6)(dwcan_7)
// Used by the T1S/LIN layout. Each section is 22 bytes, so `dwcan_2` lands at 36 + 22 = 58 and
// `dwcan_8` at 36 + 7 * 22 = 190, whereas the family order puts `dwcan_8` at 58 and `dwcan_2` at
// 80. Both orders begin with `dwcan_1` and fill the same 176 bytes, so nothing after the CAN
// sections moves.
#define ZAR_NUMERIC_CAN_ORDER (dwcan_1)(dwcan_2)(dwcan_3)(dwcan_4)(dwcan_5)(dwcan_6)(dwcan_7)(dwcan_8)

// Callback for `BOOST_PP_SEQ_FOR_EACH`, which calls it once per name in the order and fixes its
// three parameters; `r` and `data` go unused. It supplies its own semicolon, so the loop's output
// is a run of complete member declarations. The type is fully qualified, as in the other member
// macros, so that the expansion does not depend on the namespace around it.
#define ZAR_TOVEN3_CAN_MEMBER_(r, data, member) ::zar::core::dwcan_settings member;

// Bytes 0 to 667 of the TOVEN 3 block, the CAN sections in `can_order`.
#define ZAR_TOVEN3_PREFIX_MEMBERS(can_order)                                                                           \
    ZAR_TOVEN3_HEAD_MEMBERS                                                                                            \
    std::uint64_t can_terminations_1;                                                                                  \
    std::uint64_t net_enables_1;                                                                                       \
    std::uint32_t pwr_man_timeout;                                                                                     \
    BOOST_PP_SEQ_FOR_EACH(ZAR_TOVEN3_CAN_MEMBER_, _, can_order)                                                        \
    ::zar::core::lin_settings lin_1;                                                                                   \
    ::zar::core::lin_settings lin_2;                                                                                   \
    ::zar::core::iso9141_kwp_settings kline_1;                                                                         \
    ::zar::core::iso9141_kwp_settings kline_2;                                                                         \
    ::zar::core::ethernet_settings ethernet_1_1;                                                                       \
    ::zar::core::time_sync_settings time_sync;                                                                         \
    ::zar::core::text_api_settings text_api;                                                                           \
    ::zar::core::bit_pack<::zar::core::toven3_flags, 4> flags;                                                         \
    ::zar::core::disk_settings disk;                                                                                   \
    ZAR_TOVEN3_MISC_IO_MEMBERS                                                                                         \
    ::zar::core::ethernet2_settings ethernet_2_1;                                                                      \
    ::zar::core::ethernet_settings ethernet_1_2;                                                                       \
    ::zar::core::ethernet2_settings ethernet_2_2;                                                                      \
    ::zar::core::toven3_linux_settings linux_settings;                                                                 \
    ::zar::core::tesk_gptp_settings eth_gptp;

// Field list for the members above, as one unbroken sequence of parenthesised names to which a
// layout appends its own. `can_order` must be the sequence that was given to
// `ZAR_TOVEN3_PREFIX_MEMBERS`. With the family order there and the numeric one here, the list
// would name `dwcan_2` second while the struct holds `dwcan_8` at that place, and the two would no
// longer run in the same order.
#define ZAR_TOVEN3_PREFIX_FIELDS(can_order)                                                                            \
    ZAR_TOVEN3_HEAD_FIELDS(can_terminations_1)                                                                         \
    (net_enables_1)(pwr_man_timeout)                                                                                   \
        can_order(lin_1)(lin_2)(kline_1)(kline_2)(ethernet_1_1)(time_sync)(text_api)(flags)(disk)                      \
            ZAR_TOVEN3_MISC_IO_FIELDS(ethernet_2_1)(ethernet_1_2)(ethernet_2_2)(linux_settings)(eth_gptp)

namespace zar::core {

// Where the shared part of a TOVEN 3 family block ends and the model's own fields begin.
inline constexpr std::size_t toven3_prefix_size = 668;

// Anchors of the shared part in T, beyond the field list's own check that T's members tile it.
template <class T>
constexpr bool has_toven3_prefix()
{
    // The anchors bracket groups of members, so a size change inside a group shows up at the next
    // one: eight CAN sections of 22 bytes take 36 to 211, which puts `lin_1` at 212. The last test
    // uses the end of `eth_gptp` rather than its start, so growth of that final section is caught
    // too. The order of the CAN sections is not tested beyond `dwcan_1` being first, so both
    // orders pass; the T1S/LIN layout asserts the positions of `dwcan_2` and `dwcan_8` itself.
    return offsetof(T, can_terminations_1) == 16 && offsetof(T, dwcan_1) == 36 && offsetof(T, lin_1) == 212 &&
           offsetof(T, kline_1) == 232 && offsetof(T, flags) == 552 && offsetof(T, misc_io_report_period) == 570 &&
           offsetof(T, linux_settings) == 624 &&
           offsetof(T, eth_gptp) + sizeof(tesk_gptp_settings) == toven3_prefix_size;
}

} // namespace zar::core
