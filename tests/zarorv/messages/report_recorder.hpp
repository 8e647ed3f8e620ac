#pragma once

#include "zarorv/events/report_function.hpp"

#include <utility>
#include <vector>

namespace zarorv::test {

// A report function that keeps what it is given.
struct ReportRecorder {
    using Entry = std::pair<APIEvent::Type, APIEvent::Severity>;

    std::vector<Entry> reports;

    ReportFunction function()
    {
        return [this](APIEvent::Type type, APIEvent::Severity severity) { reports.emplace_back(type, severity); };
    }
    std::vector<Entry> take() { return std::exchange(reports, {}); }
};

} // namespace zarorv::test
