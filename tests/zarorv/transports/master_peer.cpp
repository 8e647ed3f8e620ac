/*
 * Plays the far side of a pseudo-terminal with one poll loop that serves both directions, and
 * makes repeatable test data for it. A stall or a hang-up is recorded as a test failure, and the
 * bytes received so far are returned, so callers see a short result instead of an endless wait.
 */
#include "tests/zarorv/transports/master_peer.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <unistd.h>

namespace zarorv::test {

std::vector<uint8_t> exchange(int master, const std::vector<uint8_t>& out, size_t inCount)
{
    // Only a hung transfer waits this long for its next byte.
    constexpr int stallMs = 30000;
    std::vector<uint8_t> in(inCount);
    size_t sent = 0;
    size_t received = 0;
    while (sent < out.size() || received < inCount) {
        pollfd wait{master, 0, 0};
        // Asks only for directions with work left. A finished sender that still asked for POLLOUT
        // would wake the loop again and again.
        wait.events = static_cast<short>((sent < out.size() ? POLLOUT : 0) | (received < inCount ? POLLIN : 0));
        if (::poll(&wait, 1, stallMs) <= 0) {
            ADD_FAILURE() << "pseudo-terminal stalled after " << sent << " bytes out, " << received << " in";
            in.resize(received);
            return in;
        }
        // Only an error or hang-up flag is set, so another turn would make no progress.
        if ((wait.revents & (POLLIN | POLLOUT)) == 0) {
            ADD_FAILURE() << "pseudo-terminal failed: revents " << wait.revents;
            in.resize(received);
            return in;
        }
        if ((wait.revents & POLLIN) != 0) {
            const ssize_t got = ::read(master, in.data() + received, inCount - received);
            if (got > 0)
                received += static_cast<size_t>(got);
        }
        if ((wait.revents & POLLOUT) != 0) {
            const ssize_t put = ::write(master, out.data() + sent, out.size() - sent);
            if (put > 0)
                sent += static_cast<size_t>(put);
        }
    }
    return in;
}

// The generator is fixed by the C++ standard, so a seed gives the same bytes everywhere.
std::vector<uint8_t> streamBytes(size_t count, uint32_t seed)
{
    std::minstd_rand random(seed);
    std::vector<uint8_t> bytes(count);
    for (auto& byte : bytes)
        byte = static_cast<uint8_t>(random() >> 7);
    return bytes;
}

} // namespace zarorv::test
