#pragma once

#include "zarorv/events/report_function.hpp"

#include <mutex>
#include <vector>

namespace zar::test_support {

// One event a link part reported through its device's report function.
struct reported_event {
    zarorv::APIEvent::Type type;
    zarorv::APIEvent::Severity severity;

    bool operator==(const reported_event&) const = default;
};

// Stands in for a device's report function and keeps what was reported, from any thread.
class event_recorder {
public:
    // Reports into this recorder, which must outlive every copy.
    zarorv::ReportFunction function()
    {
        return [this](zarorv::APIEvent::Type type, zarorv::APIEvent::Severity severity) {
            std::lock_guard guard(lock);
            events_.push_back({type, severity});
        };
    }

    std::vector<reported_event> events() const
    {
        std::lock_guard guard(lock);
        return events_;
    }

private:
    mutable std::mutex lock;
    std::vector<reported_event> events_;
};

} // namespace zar::test_support
