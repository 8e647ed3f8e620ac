#pragma once

#include <mutex>

namespace zar::core {

// Held around every settings serializer get and set in the process: the serializers write their
// context path into the one event manager that every thread shares.
std::mutex& serializer_lock();

} // namespace zar::core
