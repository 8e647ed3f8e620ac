#pragma once

#include "core/value/value.hpp"

#include <mutex>

namespace zar::core {

// Held around every settings serializer get and set in the process: the serializers write their
// context path into the one event manager that every thread shares.
std::mutex& serializer_lock();

// Merges a decode into a cached tree under the lock, or makes it the tree when there is none, so the
// nodes that pages are bound to stay valid. An empty decode changes nothing.
void adopt_decoded(value& cache, value& decoded);

} // namespace zar::core
