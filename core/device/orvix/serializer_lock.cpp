/*
 * Gives the process one serializer mutex, which adopt_decoded() takes itself, so its caller must
 * not already hold it.
 */
#include "core/device/orvix/serializer_lock.hpp"

namespace zar::core {

std::mutex& serializer_lock()
{
    static std::mutex lock;
    return lock;
}

void adopt_decoded(value& cache, value& decoded)
{
    if (!decoded.has_value())
        return;
    const std::lock_guard hold(serializer_lock());
    if (cache.has_value())
        cache.merge(decoded);
    else
        cache = std::move(decoded);
}

} // namespace zar::core
