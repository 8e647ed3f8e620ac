#pragma once

#include <functional>
#include <utility>

namespace zarorv {

// A move-only token that runs its action once, when it ends.
class Lifetime {
public:
    Lifetime() = default;
    explicit Lifetime(std::function<void()> onEnd) : onEnd(std::move(onEnd)) {}
    Lifetime(Lifetime&& other) noexcept : onEnd(std::exchange(other.onEnd, nullptr)) {}
    // Ends this token's own lifetime first.
    Lifetime& operator=(Lifetime&& other) noexcept
    {
        if (this != &other) {
            end();
            onEnd = std::exchange(other.onEnd, nullptr);
        }
        return *this;
    }
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() { end(); }

private:
    void end()
    {
        if (auto action = std::exchange(onEnd, nullptr))
            action();
    }

    std::function<void()> onEnd;
};

} // namespace zarorv
