#pragma once

#include "core/diagnostics/event_manager.hpp"

#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zar::core {

// The first error the constructing thread logs through `events` while this lives, in the words a
// user reads (see readable_failure). Other threads' messages are not taken.
class first_error {
public:
    explicit first_error(event_manager& events);
    first_error(const first_error&) = delete;
    first_error& operator=(const first_error&) = delete;
    ~first_error();

    std::optional<std::string> text() const;

private:
    event_manager& events_;
    const std::thread::id thread_;
    mutable std::mutex mutex_;
    std::optional<std::string> text_;
    int id_;
};

// A logged message as a user reads it: its context lines of field names ("Writing dwcan_1",
// "Reading array index 3") become one dotted path in front of the reason, on one line, so
// "\nWriting dwcan_1: \n  Writing baud_rate: \n    Invalid option: banana" reads
// "dwcan_1.baud_rate: Invalid option: banana". Any other text comes back with its lines joined.
std::string readable_failure(const std::string& logged);

} // namespace zar::core
