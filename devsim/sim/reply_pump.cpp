#include "devsim/sim/reply_pump.hpp"

#include <algorithm>

namespace zar::devsim {

reply_pump::reply_pump(sink deliver, std::shared_ptr<sim_clock> clock)
    : deliver(std::move(deliver)), clock(std::move(clock)), thread(&reply_pump::run, this)
{}

reply_pump::~reply_pump()
{
    {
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
        auto due = std::max(clock->now(), last_due);
        for (auto& piece : pieces) {
            due += piece.pause;
            pending.emplace_back(due, std::move(piece.bytes));
        }
        last_due = due;
    }
    changed.notify_all();
}

void reply_pump::run()
{
    std::unique_lock guard(lock);
    while (true) {
        changed.wait(guard, [this] { return stopping || !pending.empty(); });
        if (stopping)
            return;
        const auto due = pending.front().first;
        if (clock->wait_until(guard, changed, due, [this] { return stopping; }))
            return;
        auto bytes = std::move(pending.front().second);
        pending.pop_front();
        guard.unlock();
        deliver(bytes);
        guard.lock();
    }
}

} // namespace zar::devsim
