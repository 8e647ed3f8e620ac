#pragma once

#include "zarorv/transports/platform/unique_fd.hpp"

#include <chrono>

namespace zarorv {

// An eventfd that stays signalled once set, until reset, so every thread waiting on it wakes.
class WakeEvent {
public:
    // False, errno telling why, when no event could be made.
    bool create();
    void signal();
    void reset();
    void release() { event.reset(); }
    int fd() const { return event.get(); }

private:
    UniqueFd event;
};

enum class Readiness { Ready, Woken, Failed, TimedOut };

// Waits until `fd` reports one of `events`, an error or a hang-up, or until `wake` is signalled,
// which wins; a negative `timeoutMs` waits without a time-out. `revents` receives what `fd` reported.
Readiness waitReady(int fd, short events, const WakeEvent& wake, short& revents, int timeoutMs = -1);

// Sleeps up to `timeout` unless `wake` is signalled first; whether it was.
bool waitWoken(const WakeEvent& wake, std::chrono::milliseconds timeout);

} // namespace zarorv
