/*
 * Ties a descriptor's lifetime to a movable owner, with -1 as the empty state that release and a
 * plain reset leave behind.
 */
#pragma once

#include <unistd.h>
#include <utility>

namespace zarorv {

// Owns one file descriptor and closes it when destroyed or reset.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        // On self-move, release empties fd first, so reset closes nothing and puts the same
        // descriptor back.
        reset(other.release());
        return *this;
    }
    ~UniqueFd() { reset(); }

    int get() const { return fd; }
    explicit operator bool() const { return fd >= 0; }
    int release() { return std::exchange(fd, -1); }
    void reset(int replacement = -1)
    {
        if (fd >= 0)
            ::close(fd);
        fd = replacement;
    }

private:
    int fd = -1;
};

} // namespace zarorv
