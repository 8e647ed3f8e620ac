#include "core/device/orvix/serializer_lock.hpp"

namespace zar::core {

std::mutex& serializer_lock()
{
    static std::mutex lock;
    return lock;
}

} // namespace zar::core
