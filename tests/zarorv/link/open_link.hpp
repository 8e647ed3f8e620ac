#pragma once

#include "devsim/wire/device_packet.hpp"
#include "devsim/wire/host_packet.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/link/event_recorder.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/support/link/sim_link.hpp"

#include <chrono>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace zarorv::test {

using namespace std::chrono_literals;
using zar::test_support::reported_event;

// Long enough for any reply that comes at all, even on a loaded machine; waits end at the reply.
constexpr auto replyWait = 5000ms;
// How long a test lets a reply that must not come stay away.
constexpr auto silenceWait = 150ms;

// Polls until `done` holds or `limit` has passed; whether it holds.
inline bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = replyWait)
{
    return zar::test_support::eventually(done, limit);
}

// A MAIN51 packet as the device sends it, for traffic it sends of its own accord.
inline zar::devsim::byte_vector main51Packet(zar::devsim::byte_vector payload)
{
    return zar::devsim::device_packet(zar::devsim::command_network, payload);
}

// A link that lets tests count its callbacks and read its read thread's CPU time.
class ObservedLink : public Communication {
public:
    using Communication::Communication;

    size_t callbackCount()
    {
        std::lock_guard lock(messageCallbacksLock);
        return messageCallbacks.size();
    }

    std::chrono::nanoseconds readThreadCpuTime()
    {
        clockid_t clock{};
        timespec spent{};
        if (pthread_getcpuclockid(readTaskThread.native_handle(), &clock) != 0 || clock_gettime(clock, &spent) != 0)
            ADD_FAILURE() << "no CPU clock for the read thread";
        return std::chrono::seconds(spent.tv_sec) + std::chrono::nanoseconds(spent.tv_nsec);
    }
};

// A simulated device behind an open link, with the events the link reported.
template <class Link = Communication>
struct OpenLink {
    explicit OpenLink(zar::devsim::device_profile profile = zar::test_support::sample_profile(),
                      const MessageReaders& readers = MessageReaders::standard())
        : sim(std::move(profile), recorder.function(), readers)
    {
        EXPECT_TRUE(sim.link->open());
    }

    Link& link() { return *sim.link; }
    zar::test_support::in_process_driver& driver() { return *sim.driver; }
    std::vector<reported_event> events() const { return recorder.events(); }

    zar::test_support::event_recorder recorder;
    zar::test_support::sim_link<Link> sim;
};

} // namespace zarorv::test
