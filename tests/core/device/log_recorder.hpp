/*
 * Keeps what an event manager logs so that a test can inspect it afterwards: a listener appends
 * each line with its level under a mutex, and the readers work on copies taken under that same
 * mutex.
 */
#pragma once

#include "core/diagnostics/event_manager.hpp"

#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace zar::core::device_tests {

// The lines an event manager logs, from any thread.
class log_recorder {
public:
    explicit log_recorder(event_manager& events)
    {
        // The listener captures this, so no line may reach it once the recorder is gone.
        events.add_listener([this](std::string line, event_level level) {
            const std::lock_guard hold(lock);
            lines.emplace_back(std::move(line), level);
        });
    }

    std::vector<std::pair<std::string, event_level>> all() const
    {
        const std::lock_guard hold(lock);
        return lines;
    }

    // The lines logged at `level`, in order.
    std::vector<std::string> at_level(event_level level) const
    {
        std::vector<std::string> out;
        // all() has released the lock by the time it returns, and the loop runs over its copy, so
        // lines may be logged meanwhile.
        for (const auto& [line, at] : all())
            if (at == level)
                out.push_back(line);
        return out;
    }

    void clear()
    {
        const std::lock_guard hold(lock);
        lines.clear();
    }

    std::size_t count(event_level level) const
    {
        std::size_t n = 0;
        for (const auto& [line, at] : all())
            n += at == level ? 1 : 0;
        return n;
    }

private:
    mutable std::mutex lock;
    std::vector<std::pair<std::string, event_level>> lines;
};

} // namespace zar::core::device_tests
