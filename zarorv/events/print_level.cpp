#include "zarorv/events/print_level.hpp"

#include <cstdlib>

namespace zarorv {

std::optional<uint8_t> parsePrintLevel(const char* value)
{
    if (value == nullptr)
        return std::nullopt;
    char* end = nullptr;
    // Out-of-range numbers saturate; only their low byte counts, as for any other number.
    const long long number = std::strtoll(value, &end, 10);
    if (end == value)
        return std::nullopt;
    return static_cast<uint8_t>(number);
}

} // namespace zarorv
