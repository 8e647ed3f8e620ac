/*
 * Forwards status lines to one handler, together with a fraction that starts again whenever the
 * text changes.
 */
#include "zarorv/bootloader/run_progress.hpp"

#include <algorithm>
#include <cmath>

namespace zarorv::Bootloader {

void RunProgress::report(const std::string& line, std::optional<double> fraction)
{
    if (!handler)
        return;
    if (line != text) {
        text = line;
        last = 0;
    }
    // A fraction of 0.4 after 0.6 leaves 0.6 standing, 1.7 counts as 1, and NaN or infinity is
    // ignored.
    if (fraction && std::isfinite(*fraction))
        last = std::max(last, std::clamp(*fraction, 0.0, 1.0));
    handler(Device::OpenStatusType::Progress, text, last);
}

Device::OpenHandler RunProgress::within(const std::string& step)
{
    return [this, step](Device::OpenStatusType, const std::string& line, std::optional<double> fraction) {
        report(step.empty() ? line : step + ": " + line, fraction);
        return Device::OpenDirective::Proceed;
    };
}

} // namespace zarorv::Bootloader
