// Round trip of a synchronous request over the in-process transport (encode, the transport's writer
// thread, the simulated device, the receive ring, the link's read thread, and the waiting caller),
// and over loopback TCP through the zar-devsim program beside a bare TCP ping-pong between two
// threads of this process, the same run's reference.

#include "tests/e2e/devsim_process.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/support/link/sim_link.hpp"
#include "zarorv/discovery/device_finder.hpp"
#include "zarorv/link/communication.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Takes its samples by value because the selection below reorders them, and reportPercentiles
// calls this twice on the same vector. The fraction must lie between 0 and 1, or the rank falls
// outside the samples.
double percentile(std::vector<double> samples, double fraction)
{
    // Without this check, size() - 1 would wrap round to a huge unsigned number.
    if (samples.empty())
        return 0;
    // The cast rounds down: with 200 samples, 0.50 * 199 = 99.5 gives rank 99 and 0.99 * 199 =
    // 197.01 gives rank 197.
    const auto rank = static_cast<size_t>(fraction * static_cast<double>(samples.size() - 1));
    // Puts at this rank the value a full sort would put there, without the cost of sorting the
    // rest.
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(rank), samples.end());
    return samples[rank];
}

void reportPercentiles(benchmark::State& state, const std::vector<double>& microseconds)
{
    state.counters["p50_us"] = percentile(microseconds, 0.50);
    state.counters["p99_us"] = percentile(microseconds, 0.99);
}

void serialNumberRoundTrip(benchmark::State& state)
{
    zar::test_support::sim_link<> sim(zar::test_support::sample_profile(), [](auto, auto) {});
    if (!sim.link->open()) {
        state.SkipWithError("the link did not open");
        return;
    }
    std::vector<double> microseconds;
    for (auto _ : state) {
        // Each pass is clocked by hand as well, since the benchmark's own figure is a mean over
        // the passes and percentiles need the single times.
        const auto start = std::chrono::steady_clock::now();
        const auto reply = sim.link->getSerialNumberSync(1000ms);
        const auto took = std::chrono::steady_clock::now() - start;
        if (!reply) {
            state.SkipWithError("no reply");
            // SkipWithError does not end a range-for loop by itself. Leaving here also keeps the
            // failed request's time out of the samples.
            break;
        }
        microseconds.push_back(std::chrono::duration<double, std::micro>(took).count());
    }
    reportPercentiles(state, microseconds);
}
BENCHMARK(serialNumberRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same request to a TOVEN 2 that zar-devsim serves, through the device-sharing client's stream.
void serialNumberOverZarDevsim(benchmark::State& state)
{
    // Declared before the finder and the devices, so it is destroyed after them and the served
    // program outlives its clients on every return path.
    zar::e2e::devsim_process devsim({"--device", "toven2:X60001"});
    zarorv::DeviceFinder finder{
        zarorv::DeviceFinder::defaultTransports(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", devsim.port()))};
    const auto devices = finder.findAll();
    const auto proceed = [](auto, const std::string&, auto) { return zarorv::Device::OpenDirective::Proceed; };
    // The count is tested first, so an empty result never reaches devices[0].
    if (devices.size() != 1 || !devices[0]->open(0, proceed)) {
        state.SkipWithError("the simulated device did not open");
        return;
    }
    std::vector<double> microseconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto reply = devices[0]->com->getSerialNumberSync(1000ms);
        const auto took = std::chrono::steady_clock::now() - start;
        if (!reply) {
            state.SkipWithError("no reply");
            break;
        }
        microseconds.push_back(std::chrono::duration<double, std::micro>(took).count());
    }
    reportPercentiles(state, microseconds);
    devices[0]->close();
}
BENCHMARK(serialNumberOverZarDevsim)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The reference: a small request and its answer between two threads over loopback TCP.
void tcpPingPong(benchmark::State& state)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so bind picks a free one. getsockname then writes it back into this
    // same structure, which connect uses, so that order matters.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    // Turns off Nagle's algorithm on both ends, so that small writes are not held back to be
    // merged.
    const int noDelay = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // One thread can both connect and accept, because the kernel completes the connection into the
    // listen queue before accept is called.
    const int server = ::accept(listener, nullptr, nullptr);
    ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    // Answers each full 4-byte request with 16 bytes, and ends once recv returns anything else,
    // such as 0 after the client's shutdown.
    std::thread answerer([server] {
        uint8_t bytes[16];
        while (::recv(server, bytes, 4, MSG_WAITALL) == 4)
            ::send(server, bytes, sizeof bytes, MSG_NOSIGNAL);
    });
    std::vector<double> microseconds;
    // Both sizes must match the answerer's: with MSG_WAITALL, a shorter request or a longer
    // expected answer would leave both threads waiting for each other.
    uint8_t request[4] = {0xAA, 0x10, 0xA1, 0x5F};
    uint8_t answer[16];
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ::send(client, request, sizeof request, MSG_NOSIGNAL);
        ::recv(client, answer, sizeof answer, MSG_WAITALL);
        const auto took = std::chrono::steady_clock::now() - start;
        microseconds.push_back(std::chrono::duration<double, std::micro>(took).count());
    }
    reportPercentiles(state, microseconds);
    ::shutdown(client, SHUT_RDWR);
    // The shutdown before this is what wakes the answerer from recv; without it the join would
    // never return. The sockets are closed only after the join, while no thread still uses them.
    answerer.join();
    ::close(client);
    ::close(server);
    ::close(listener);
}
BENCHMARK(tcpPingPong)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
