#pragma once

#include <functional>

namespace zar::zel {
class main_window;
}

namespace zar::test_support {

// How long a GUI test waits for a device answer: a bound only a hang reaches.
inline constexpr int answer_wait_ms = 30000;

// Turns the event loop until `done` holds; whether it did within a bound only a hang reaches.
bool eventually_gui(const std::function<bool()>& done);
// Turns the event loop until no device work runs and what waited for that has run.
bool settled(zar::zel::main_window& window);

} // namespace zar::test_support
