/*
 * Backs the simulator's clock with std::chrono::steady_clock and ordinary condition-variable
 * waits, one instance shared by all callers.
 */
#include "devsim/sim/sim_clock.hpp"

namespace zar::devsim {
namespace {

class steady_sim_clock : public sim_clock {
public:
    time_point now() const override { return std::chrono::steady_clock::now(); }

    bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& condition, time_point deadline,
                    const std::function<bool()>& done) override
    {
        return condition.wait_until(lock, deadline, done);
    }
};

} // namespace

std::shared_ptr<sim_clock> sim_clock::steady()
{
    // Built once, on the first call, even when threads race; it holds no state of its own.
    static const auto clock = std::make_shared<steady_sim_clock>();
    return clock;
}

} // namespace zar::devsim
