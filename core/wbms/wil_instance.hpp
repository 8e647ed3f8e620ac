#pragma once

#include <cstdint>

namespace zar::core {

// The WIL instance (wireless BMS network) a function addresses, written as is into the request's
// instance byte.
enum class wil_instance : std::uint8_t {
    wil_1 = 0,
    wil_2 = 1,
};

} // namespace zar::core
