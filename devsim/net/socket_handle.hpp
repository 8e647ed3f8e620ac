#pragma once

#include <unistd.h>
#include <utility>

namespace zar::devsim {

// Owns one socket (or any file descriptor) and closes it when destroyed or reset.
class socket_handle {
public:
    socket_handle() = default;
    explicit socket_handle(int fd) : fd_(fd) {}
    socket_handle(socket_handle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    socket_handle& operator=(socket_handle&& other) noexcept
    {
        reset(std::exchange(other.fd_, -1));
        return *this;
    }
    ~socket_handle() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void reset(int replacement = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = replacement;
    }

private:
    int fd_ = -1;
};

} // namespace zar::devsim
