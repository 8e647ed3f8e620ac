#pragma once

#include <chrono>
#include <thread>

namespace zar::test_support {

// Polls until `done` holds or `limit` has passed; whether it holds. The default bound is one only a
// hang reaches, so a slow machine never fails a correct build.
template <typename Condition>
bool eventually(Condition done, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace zar::test_support
