/*
 * Reads the system clock, dropping any fraction of a millisecond.
 */
#include "core/device/now_ms.hpp"

#include <chrono>

namespace zar::core {

std::int64_t now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace zar::core
