#pragma once

#include <chrono>
#include <string>

namespace zar::devsim {

// The lock the clients of one device take around reading and storing their count of enablers.
// A holder that never gives it back loses it once its hold has run out.
class com_lock {
public:
    using clock = std::chrono::steady_clock;

    // Granted when the lock is free, its hold has run out, or `client` holds it already; the hold
    // then lasts `hold` from `now`.
    bool take(const std::string& client, std::chrono::milliseconds hold, clock::time_point now);
    // Only its holder gives the lock back.
    void release(const std::string& client);

private:
    std::string holder;
    clock::time_point expiry{};
};

} // namespace zar::devsim
