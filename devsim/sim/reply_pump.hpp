#pragma once

#include "devsim/sim/faulty_device.hpp"
#include "devsim/sim/sim_clock.hpp"
#include "devsim/wire/byte_order.hpp"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace zar::devsim {

// Hands a device's pieces to a transport at their due times, in order, on a thread of its own.
class reply_pump {
public:
    using sink = std::function<void(byte_view)>;

    explicit reply_pump(sink deliver, std::shared_ptr<sim_clock> clock = sim_clock::steady());
    // Pieces not yet due are dropped.
    ~reply_pump();
    reply_pump(const reply_pump&) = delete;
    reply_pump& operator=(const reply_pump&) = delete;

    void send(std::vector<delivery> pieces);
    // As `send`, but when nothing is still due before them the pieces due at once are delivered on
    // the calling thread before it returns.
    void send_now(std::vector<delivery> pieces);

private:
    void run();
    void queue(std::vector<delivery>::iterator first, std::vector<delivery>::iterator last);

    const sink deliver;
    const std::shared_ptr<sim_clock> clock;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::pair<sim_clock::time_point, byte_vector>> pending;
    sim_clock::time_point last_due{};
    // A piece is on its way out, on the pump's thread or a sender's; the next waits for it.
    bool delivering = false;
    bool stopping = false;
    std::thread thread;
};

} // namespace zar::devsim
