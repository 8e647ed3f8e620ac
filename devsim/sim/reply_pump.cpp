/*
 * Queues pieces with due times and passes them to the sink one at a time, normally from a worker
 * thread. One mutex guards the queue, the last due time and both flags. The sink runs unlocked,
 * and the delivering flag keeps two threads from being in it at once.
 */
#include "devsim/sim/reply_pump.hpp"

#include <algorithm>

namespace zar::devsim {

// The thread is the last member declared, so the lock, queue and flags exist before run uses them.
reply_pump::reply_pump(sink deliver, std::shared_ptr<sim_clock> clock)
    : deliver(std::move(deliver)), clock(std::move(clock)), thread(&reply_pump::run, this)
{}

reply_pump::~reply_pump()
{
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard guard(lock);
        stopping = true;
    }
    changed.notify_all();
    thread.join();
}

void reply_pump::send(std::vector<delivery> pieces)
{
    {
        std::lock_guard guard(lock);
        queue(pieces.begin(), pieces.end());
    }
    changed.notify_all();
}

void reply_pump::send_now(std::vector<delivery> pieces)
{
    std::unique_lock guard(lock);
    auto piece = pieces.begin();
    // Delivering directly while a piece is queued or on its way out would overtake it.
    if (pending.empty() && !delivering) {
        delivering = true;
        // Stops at the first piece with a pause; that one and the rest are queued.
        for (; piece != pieces.end() && piece->pause == std::chrono::milliseconds{0}; ++piece) {
            guard.unlock();
            deliver(piece->bytes);
            guard.lock();
        }
        delivering = false;
    }
    queue(piece, pieces.end());
    guard.unlock();
    changed.notify_all();
}

void reply_pump::queue(std::vector<delivery>::iterator first, std::vector<delivery>::iterator last)
{
    // Pauses add up from the later of now and the last due time. On an idle pump at time T, pauses
    // of 0, 10 and 5 ms give T, T+10 and T+15.
    auto due = std::max(clock->now(), last_due);
    for (; first != last; ++first) {
        due += first->pause;
        pending.emplace_back(due, std::move(first->bytes));
    }
    last_due = due;
}

void reply_pump::run()
{
    std::unique_lock guard(lock);
    while (true) {
        changed.wait(guard, [this] { return stopping || (!pending.empty() && !delivering); });
        if (stopping)
            return;
        const auto due = pending.front().first;
        // The front piece stays the same during the wait: only this thread pops, and new pieces
        // join at the back.
        if (clock->wait_until(guard, changed, due, [this] { return stopping; }))
            return;
        auto bytes = std::move(pending.front().second);
        pending.pop_front();
        delivering = true;
        guard.unlock();
        deliver(bytes);
        guard.lock();
        delivering = false;
    }
}

} // namespace zar::devsim
