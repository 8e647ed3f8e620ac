/*
 * Times one slow serial number request and the CPU time the link's read thread uses while it
 * waits. Each run finds the device, opens a link and samples that thread's clock just before and
 * after the request. The differences add up in the object over the runs, and print gives the
 * totals.
 */
#include "bench/soak/dribble_check.hpp"

#include "zarorv/link/communication.hpp"
#include "zarorv/link/orvdevice.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <algorithm>
#include <ctime>
#include <memory>
#include <pthread.h>
#include <vector>

namespace zar::soak {
namespace {

using namespace std::chrono_literals;

// Far above the roughly 430 ms that 43 bytes at 10 ms each take, so a slow but whole reply does
// not run into it.
constexpr auto reply_wait = 5s;

void ignore(zarorv::APIEvent::Type, zarorv::APIEvent::Severity) {}

// A link whose read thread's CPU time can be read.
class observed_link : public zarorv::Communication {
public:
    using Communication::Communication;

    std::chrono::nanoseconds read_thread_cpu()
    {
        clockid_t clock{};
        timespec spent{};
        // The clock id needs a live thread, so run calls this only between open and close.
        if (pthread_getcpuclockid(readTaskThread.native_handle(), &clock) != 0 || clock_gettime(clock, &spent) != 0)
            return std::chrono::nanoseconds{0};
        return std::chrono::seconds(spent.tv_sec) + std::chrono::nanoseconds(spent.tv_nsec);
    }
};

} // namespace

void dribble_check::run(std::uint16_t port)
{
    // Counted before the early returns, so a failed discovery or open shows up as a run without an
    // answer.
    ++runs;
    std::vector<zarorv::FoundDevice> found;
    zarorv::Mobrel::findAt(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", port), found);
    if (found.size() != 1)
        return;
    zarorv::orvdevice_t record{};
    observed_link link(
        ignore, found[0].makeDriver(ignore, record), [] { return std::make_unique<zarorv::Packetizer>(ignore); },
        std::make_unique<zarorv::Encoder>(ignore), std::make_unique<zarorv::Decoder>(ignore));
    link.packetizer = link.makeConfiguredPacketizer();
    if (!link.open())
        return;
    const auto cpu_before = link.read_thread_cpu();
    const auto start = std::chrono::steady_clock::now();
    if (link.getSerialNumberSync(reply_wait))
        ++answered;
    // Added for an unanswered request too, so the totals cover more than the assembled replies.
    wall += std::chrono::steady_clock::now() - start;
    const auto spent = link.read_thread_cpu() - cpu_before;
    cpu += spent;
    most_cpu = std::max(most_cpu, spent);
    link.close();
}

void dribble_check::print(std::ostream& out) const
{
    const auto ms = [](std::chrono::nanoseconds time) {
        return std::chrono::duration<double, std::milli>(time).count();
    };
    out << "dribble (one byte every 10 ms): " << answered << " of " << runs << " serial replies assembled in "
        << ms(wall) << " ms; read thread CPU " << ms(cpu) << " ms (at most " << ms(most_cpu) << " ms in one)\n";
}

} // namespace zar::soak
