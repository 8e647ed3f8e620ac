#pragma once

#include <cstdint>
#include <string_view>

namespace zar::devsim {

// The number a device reports for its serial text: decimal texts below 16796160 as they read, six
// characters of 0-9 and A-Z from 0A0000 up in base 36. Throws std::invalid_argument for any other
// text, so a profile's serial always comes back to the host as the same text.
std::uint32_t serial_number_of(std::string_view text);

} // namespace zar::devsim
