#pragma once

namespace zar::core {

// Severity of a logged message; passed to listeners unchanged.
enum class event_level : int {
    info = 0,
    warning = 1,
    error = 2,
};

} // namespace zar::core
