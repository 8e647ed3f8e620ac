#pragma once

#include <cstdint>

namespace zarorv {

// The kind of lock asked for; the values of the protobuf MutexType.
enum class NetworkMutexType : uint32_t {
    Shared = 0,
    TxExclusive = 1,
    ExternalExclusive = 2,
    FullyExclusive = 3,
};

// What happened to a lock; the values of the protobuf MutexEvent.
enum class NetworkMutexEvent : uint32_t {
    Released = 0,
    Expired = 1,
    Preempted = 2,
    Queued = 3,
    Acquired = 4,
};

} // namespace zarorv
