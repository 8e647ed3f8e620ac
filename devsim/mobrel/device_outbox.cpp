/*
 * Gathers posted bytes into one run and signals an eventfd, so a waiting thread can collect them
 * all with a single take.
 */
#include "devsim/mobrel/device_outbox.hpp"

#include "devsim/net/errno_failure.hpp"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace zar::devsim {

device_outbox::device_outbox() : wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (!wake)
        throw_errno("eventfd");
}

void device_outbox::post(byte_view bytes)
{
    {
        std::lock_guard guard(lock);
        pending.insert(pending.end(), bytes.begin(), bytes.end());
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake.get(), &one, sizeof one);
}

byte_vector device_outbox::take()
{
    std::uint64_t count = 0;
    // Cleared before the bytes are taken: a post in between signals again, at worst for nothing,
    // while clearing afterwards could swallow the signal for bytes still pending.
    [[maybe_unused]] const auto got = ::read(wake.get(), &count, sizeof count);
    std::lock_guard guard(lock);
    byte_vector taken;
    taken.swap(pending);
    return taken;
}

} // namespace zar::devsim
