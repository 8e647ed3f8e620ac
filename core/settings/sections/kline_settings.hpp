#pragma once

#include "core/options/lin_kline_options.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/packed_array.hpp"
#include "core/settings/reserved.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// One step of a K-line wake-up: K and L held at these levels (0 low, 1 high) for `time_ms`.
struct iso9141_kwp_step {
    std::uint16_t time_ms;
    std::uint16_t k;
    std::uint16_t l;
};

// A K-line channel without its parity and tester resistor, which the layouts keep beside it. The
// first `init_step_count` steps of `init_table` run in order; neither is checked against the other.
// Spacings count half milliseconds.
struct iso9141_kwp_settings_condensed {
    lin_baud_rate baud_rate;
    std::uint16_t spbrg;
    std::uint16_t brgh;
    packed_array<iso9141_kwp_step, 16> init_table;
    std::uint8_t init_step_count;
    reserved<1> reserved_0;
    std::uint16_t rx_message_spacing;
    std::uint16_t tx_message_spacing;
    std::uint16_t tx_byte_spacing;
    bool enable_checksum;
    reserved<1> reserved_1;
};

// A whole K-line channel: the condensed channel's members at the same offsets, then the parity and
// the tester resistor that older layouts keep outside it. Listed flat, not nested, so that the
// channel's keys stay one level deep.
struct iso9141_kwp_settings {
    lin_baud_rate baud_rate;
    std::uint16_t spbrg;
    std::uint16_t brgh;
    packed_array<iso9141_kwp_step, 16> init_table;
    std::uint8_t init_step_count;
    reserved<1> reserved_0;
    std::uint16_t rx_message_spacing;
    std::uint16_t tx_message_spacing;
    std::uint16_t tx_byte_spacing;
    bool enable_checksum;
    reserved<1> reserved_1;
    iso9141_parity parity;
    bool enable_tester_resistor;
    reserved<1> reserved_2;
};

#pragma pack(pop)

ZAR_SETTINGS_FIELDS(iso9141_kwp_step, 6, (time_ms)(k)(l));
ZAR_SETTINGS_FIELDS(
    iso9141_kwp_settings_condensed, 114,
    (baud_rate)(spbrg)(brgh)(init_table)(init_step_count)(reserved_0)(rx_message_spacing)(tx_message_spacing)(tx_byte_spacing)(enable_checksum)(reserved_1));
ZAR_SETTINGS_FIELDS(
    iso9141_kwp_settings, 118,
    (baud_rate)(spbrg)(brgh)(init_table)(init_step_count)(reserved_0)(rx_message_spacing)(tx_message_spacing)(tx_byte_spacing)(enable_checksum)(reserved_1)(parity)(enable_tester_resistor)(reserved_2));

} // namespace zar::core
