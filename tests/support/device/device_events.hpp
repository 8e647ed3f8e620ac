#pragma once

#include "zarorv/events/event_manager.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace zar::test_support {

// The library events of one device as the event callbacks receive them, each with the time it
// came, from any thread. Registered for as long as the object lives.
class device_events {
public:
    struct entry {
        zarorv::APIEvent::Type type;
        zarorv::APIEvent::Severity severity;
        std::chrono::steady_clock::time_point time;
    };

    explicit device_events(const zarorv::DeviceIdentity& device);
    ~device_events();
    device_events(const device_events&) = delete;
    device_events& operator=(const device_events&) = delete;

    std::vector<entry> all() const;
    std::vector<zarorv::APIEvent::Type> types() const;
    size_t count(zarorv::APIEvent::Type type) const;
    // The first event of that type, waiting up to `timeout` for it.
    std::optional<entry> wait_for(zarorv::APIEvent::Type type, std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex lock;
    mutable std::condition_variable arrived;
    std::vector<entry> entries;
    int callback_id = 0;
};

} // namespace zar::test_support
