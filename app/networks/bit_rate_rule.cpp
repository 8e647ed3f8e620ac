/*
 * Turns an edited bit rate label into the record's divisor fields by way of the LIN option table;
 * a record that lacks one of the fields does not gain it.
 */
#include "app/networks/bit_rate_rule.hpp"

#include "app/editor/generic_setting.hpp"
#include "core/options/lin_kline_options.hpp"

namespace zar::zel {
namespace {

constexpr std::uint32_t uart_clock = 40'000'000;

void store_rate_field(core::value* record, const char* field, std::uint64_t number)
{
    if (core::value* node = record->find(field))
        *node = number;
}

} // namespace

std::uint64_t spbrg_of(std::uint32_t bit_rate)
{
    // For 19200 this is 40,000,000 / 19200 = 2083, shifted down to 520, less one: 519.
    return ((uart_clock / bit_rate) >> 2) - 1;
}

void add_bit_rate_rule(generic_setting* baud_rate, core::value* record)
{
    baud_rate->add_edit_listener([record](const core::value& chosen) {
        if (!chosen.is_string() || !record->is_object())
            return;
        const auto& table = core::options_of<core::lin_baud_rate>();
        if (!table.contains(chosen.get_string()))
            return;
        const auto rate = static_cast<std::uint32_t>(table.value_of(chosen.get_string()));
        // spbrg_of would divide by zero.
        if (rate == 0)
            return;
        store_rate_field(record, "spbrg", spbrg_of(rate));
        store_rate_field(record, "brgh", std::uint64_t{0});
    });
}

} // namespace zar::zel
