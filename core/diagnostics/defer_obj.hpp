#pragma once

#include <functional>
#include <utility>

namespace zar::core {

// Runs its action once when it goes out of scope, also when left by an exception.
class defer_obj {
public:
    defer_obj() = default;
    explicit defer_obj(std::function<void()> action) : action_(std::move(action)) {}
    ~defer_obj()
    {
        if (action_)
            action_();
    }

    defer_obj(const defer_obj&) = delete;
    defer_obj& operator=(const defer_obj&) = delete;

private:
    std::function<void()> action_;
};

} // namespace zar::core
