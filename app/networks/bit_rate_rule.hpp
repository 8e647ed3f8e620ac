#pragma once

#include <cstdint>

namespace zar::core {
class value;
}

namespace zar::zel {

class generic_setting;

// The serial port's divisor for a LIN or K-line bit rate, from the 40 MHz clock.
std::uint64_t spbrg_of(std::uint32_t bit_rate);

// After every edit of the "Baud Rate" list, stores the divisor of the chosen rate into the
// record's `spbrg` and 0 into its `brgh`, without notifying; an unknown label writes nothing.
void add_bit_rate_rule(generic_setting* baud_rate, core::value* record);

} // namespace zar::zel
