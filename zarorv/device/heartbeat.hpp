#pragma once

#include "zarorv/events/report_function.hpp"
#include "zarorv/util/clock.hpp"

#include <chrono>
#include <memory>
#include <thread>

namespace zarorv {

class Communication;
class Device;

// How long a heartbeat pauses before each beat, and how long the device may stay silent.
struct HeartbeatTiming {
    std::chrono::milliseconds pause{100};
    std::chrono::milliseconds silenceLimit{2000};
};

// Watches an open device from a thread of its own and declares it disconnected once it stays
// silent too long. While the device is not online it provokes an answer with command 0xBC after
// every pause; the reset status the device sends back is what it listens for.
class Heartbeat {
public:
    // Sends beats only when the device is not online now. The device must have a link.
    explicit Heartbeat(Device& device, HeartbeatTiming timing = {}, std::shared_ptr<Clock> clock = Clock::steady());
    ~Heartbeat();
    Heartbeat(const Heartbeat&) = delete;
    Heartbeat& operator=(const Heartbeat&) = delete;

    // Ends the thread without an event. Called on the heartbeat's own thread (an event callback
    // letting go of the device), it does not wait for the thread, which then ends by itself.
    void stop();

private:
    struct State;

    static void run(const std::shared_ptr<State>& state, Communication& com, const ReportFunction& report,
                    bool sendBeats, HeartbeatTiming timing);

    Communication& com;
    const bool sendBeats;
    // Shared with the thread and the message callback, which may outlive this object.
    std::shared_ptr<State> state;
    int callbackId = 0;
    std::thread thread;
};

} // namespace zarorv
