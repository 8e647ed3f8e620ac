/*
 * Runs a device on incoming bytes and decides whether its answer goes out now or is kept. Each
 * armed matcher works once: a hit uses it up, stores the answer, and gives the caller empty bytes
 * instead. One mutex guards the matchers, the kept answers and the sender, but neither the device
 * nor the sender is called under it.
 */
#include "devsim/sim/reply_hold.hpp"

#include "devsim/sim/simulated_device.hpp"

#include <algorithm>
#include <utility>

namespace zar::devsim {

void reply_hold::arm(matcher matches)
{
    const std::lock_guard guard(lock);
    armed_.push_back(std::move(matches));
}

std::size_t reply_hold::held() const
{
    const std::lock_guard guard(lock);
    return kept_.size();
}

void reply_hold::release()
{
    std::vector<byte_vector> kept;
    sender late;
    {
        const std::lock_guard guard(lock);
        // Taken out under the lock and sent after it, so the sender may call this hold again
        // without deadlock.
        kept = std::exchange(kept_, {});
        late = late_;
    }
    for (const auto& answer : kept) {
        // Answers are discarded when no sender is set, so send_through has to come before release.
        if (!answer.empty() && late)
            late(answer);
    }
}

byte_vector reply_hold::pass(std::span<const host_command> answered, byte_vector reply)
{
    const std::lock_guard guard(lock);
    // The earliest armed matcher that accepts one of the commands wins. Matchers run under the
    // lock and must not call this hold.
    const auto armed = std::find_if(armed_.begin(), armed_.end(), [&](const matcher& matches) {
        return std::any_of(answered.begin(), answered.end(), matches);
    });
    if (armed == armed_.end())
        return reply;
    armed_.erase(armed);
    kept_.push_back(std::move(reply));
    return {};
}

byte_vector reply_hold::answer(simulated_device& device, byte_view bytes)
{
    // The device's command list grows as it receives: with 3 before and 5 after, the last two
    // belong to this answer.
    const std::size_t before = device.commands().size();
    byte_vector reply = device.receive(bytes);
    return pass(std::span(device.commands()).subspan(before), std::move(reply));
}

void reply_hold::send_through(sender late)
{
    const std::lock_guard guard(lock);
    late_ = std::move(late);
}

} // namespace zar::devsim
