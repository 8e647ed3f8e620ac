/*
 * One background thread reads chunks from the terminal's master side, passes each to the handler
 * and writes the returned bytes back before it reads again. An eventfd wakes that thread out of
 * its waits; its count is never read back, so once set it ends later waits too. Stopping writes to
 * it and joins before any descriptor closes.
 */
#include "devsim/pty/pty_server.hpp"

#include "devsim/net/errno_failure.hpp"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>

namespace zar::devsim {

pty_server::pty_server(handler serve) : answer(std::move(serve))
{
    wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0)
        throw_errno("eventfd");
    // Started last, because run() uses the terminal, the handler and the event at once.
    thread = std::thread(&pty_server::run, this);
}

pty_server::~pty_server()
{
    stop();
    ::close(wake);
}

void pty_server::hang_up()
{
    stop();
    terminal.hang_up();
}

void pty_server::stop()
{
    // After hang_up() the destructor's call ends here.
    if (!thread.joinable())
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake, &one, sizeof one);
    thread.join();
}

bool pty_server::wait_for(short events) const
{
    pollfd waits[2] = {{terminal.master(), events, 0}, {wake, POLLIN, 0}};
    while (::poll(waits, 2, -1) < 0) {
        if (errno != EINTR)
            return false;
    }
    // A hang-up on the master still counts as ready: the read or write that follows reports it.
    return waits[1].revents == 0 && (waits[0].revents & POLLNVAL) == 0;
}

void pty_server::run()
{
    byte_vector chunk(0x10000);
    while (wait_for(POLLIN)) {
        const ssize_t got = ::read(terminal.master(), chunk.data(), chunk.size());
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (got <= 0 || !send(answer(byte_view(chunk.data(), static_cast<size_t>(got)))))
            return;
    }
}

bool pty_server::send(const byte_vector& bytes) const
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(terminal.master(), bytes.data() + done, bytes.size() - done);
        if (put > 0)
            done += static_cast<size_t>(put);
        else if (put < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        else if (!wait_for(POLLOUT))
            return false;
    }
    return true;
}

} // namespace zar::devsim
