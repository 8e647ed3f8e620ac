#pragma once

#include "zarorv/device/device.hpp"

#include <optional>
#include <string>

namespace zarorv::Bootloader {

// The status lines of one flashing run as a GUI shows them: status type 2, and a fraction that
// is always there, within 0 to 1, and never goes back while the line's text stays the same.
class RunProgress {
public:
    explicit RunProgress(Device::OpenHandler handler) : handler(std::move(handler)) {}
    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;

    // Without a fraction, the line keeps the last one of its text (0 for a new text).
    void report(const std::string& text, std::optional<double> fraction = std::nullopt);
    // A handler whose lines are reported behind `step` (unchanged for an empty one); it lives no
    // longer than this object.
    Device::OpenHandler within(const std::string& step);

private:
    Device::OpenHandler handler;
    std::string text;
    double last = 0;
};

} // namespace zarorv::Bootloader
