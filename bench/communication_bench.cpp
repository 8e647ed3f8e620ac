// Round trip of a synchronous request over the in-process transport: encode, the transport's writer
// thread, the simulated device, the receive ring, the link's read thread, and the waiting caller.

#include "tests/support/link/sample_profile.hpp"
#include "tests/support/link/sim_link.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using namespace std::chrono_literals;

double percentile(std::vector<double> samples, double fraction)
{
    if (samples.empty())
        return 0;
    const auto rank = static_cast<size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(rank), samples.end());
    return samples[rank];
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
        const auto start = std::chrono::steady_clock::now();
        const auto reply = sim.link->getSerialNumberSync(1000ms);
        const auto took = std::chrono::steady_clock::now() - start;
        if (!reply) {
            state.SkipWithError("no reply");
            break;
        }
        microseconds.push_back(std::chrono::duration<double, std::micro>(took).count());
    }
    state.counters["p50_us"] = percentile(microseconds, 0.50);
    state.counters["p99_us"] = percentile(microseconds, 0.99);
}
BENCHMARK(serialNumberRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
