/*
 * Runs a loop on its own thread that waits for the device's next status message and ends in a
 * disconnection when none comes in time. The message callback and stop() talk to that thread only
 * through the shared state, whose mutex guards both flags and whose condition wakes it.
 */
#include "zarorv/device/heartbeat.hpp"

#include "zarorv/device/device.hpp"
#include "zarorv/events/error_downgrade_scope.hpp"
#include "zarorv/link/commands.hpp"
#include "zarorv/link/communication.hpp"
#include "zarorv/link/message_callback.hpp"

#include <condition_variable>
#include <mutex>
#include <utility>

namespace zarorv {

struct Heartbeat::State {
    explicit State(std::shared_ptr<Clock> clock) : clock(std::move(clock)) {}

    const std::shared_ptr<Clock> clock;
    std::mutex mutex;
    std::condition_variable condition;
    bool stop = false;
    bool received = false;
};

Heartbeat::Heartbeat(Device& device, HeartbeatTiming timing, std::shared_ptr<Clock> clock)
    : com(*device.com), sendBeats(!device.isOnline()), state(std::make_shared<State>(std::move(clock)))
{
    // Holds the state by shared pointer, so a late call does not touch a destroyed heartbeat.
    const auto heard = [state = state](const std::shared_ptr<Message>&) {
        {
            std::lock_guard lock(state->mutex);
            state->received = true;
        }
        // Only the heartbeat's thread waits on it.
        state->condition.notify_one();
    };
    callbackId = com.addMessageCallback(
        std::make_shared<MessageCallback>(heard, std::make_shared<MessageFilter>(Message::Type::ResetStatus)));
    try {
        thread = std::thread(run, state, std::ref(com), device.report, sendBeats, timing);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the callback has to go here.
        com.removeMessageCallback(callbackId);
        throw;
    }
}

Heartbeat::~Heartbeat()
{
    stop();
}

void Heartbeat::stop()
{
    {
        std::lock_guard lock(state->mutex);
        state->stop = true;
    }
    state->condition.notify_all();
    // The zeroed id makes a second call harmless, such as the destructor's after an explicit stop.
    if (callbackId != 0) {
        com.removeMessageCallback(callbackId);
        callbackId = 0;
    }
    if (!thread.joinable())
        return;
    // A thread cannot join itself. The detached thread keeps its own copies of the state and the
    // report function.
    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();
    else
        thread.join();
}

void Heartbeat::run(const std::shared_ptr<State>& state, Communication& com, const ReportFunction& report,
                    bool sendBeats, HeartbeatTiming timing)
{
    // Its errors, the disconnection included, reach the event callbacks as warnings.
    const ErrorDowngradeScope downgrade;
    Clock& clock = *state->clock;
    std::unique_lock lock(state->mutex);
    const auto stopped = [&] { return state->stop; };
    while (true) {
        if (sendBeats) {
            if (clock.waitUntil(lock, state->condition, clock.now() + timing.pause, stopped))
                return;
            // Sent without the lock: a write that blocks must not hold up the message callback.
            lock.unlock();
            com.sendCommand(static_cast<uint8_t>(Command::RequestStatusUpdate));
            lock.lock();
        }
        // An answer that came during the pause or the send has already set the flag, so this wait
        // returns at once.
        const bool woken = clock.waitUntil(lock, state->condition, clock.now() + timing.silenceLimit,
                                           [&] { return state->stop || state->received; });
        if (state->stop)
            return;
        if (!woken)
            break;
        state->received = false;
    }
    // A callback of the report may call stop(), which takes this same mutex and would deadlock on
    // it.
    lock.unlock();
    // The report comes last: a callback may let go of the device, which must not be touched after.
    if (com.driver)
        com.driver->markDisconnected();
    report(APIEvent::Type::DeviceDisconnected, APIEvent::Severity::Error);
}

} // namespace zarorv
