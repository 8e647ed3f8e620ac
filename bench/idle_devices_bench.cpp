// What idle devices cost this process: threads, wake-ups and processor time for 1, 10 and 20
// simulated devices served by zar-devsim, open beside found but not open (the reference).

#include "tests/e2e/devsim_process.hpp"
#include "zarorv/discovery/device_finder.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A snapshot taken by constructing it: the clock is read by the member initialiser, then the usage
// by the constructor body. Costs come from subtracting two of them, as the usage counts from the
// start of the process.
struct Sample {
    std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now();
    rusage usage{};

    Sample() { getrusage(RUSAGE_SELF, &usage); }

    // User and system time together, over all threads of the process; 2 s and 500000 µs count as
    // 2.5.
    double processorSeconds() const
    {
        const auto seconds = [](const timeval& time) {
            return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
        };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
    // Every thread's switches: a thread that sleeps and wakes switches once (voluntarily).
    double switches() const { return static_cast<double>(usage.ru_nvcsw + usage.ru_nivcsw); }
};

// Linux keeps one entry per live thread in this folder, so the count includes the calling thread.
size_t threadCount()
{
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

// Gives each device its own serial number, from X61000 for the first to X61019 for the twentieth.
std::vector<std::string> devsimArguments(int64_t devices)
{
    std::vector<std::string> arguments;
    for (int64_t i = 0; i < devices; ++i) {
        arguments.push_back("--device");
        arguments.push_back("toven2:X6" + std::to_string(1000 + i));
    }
    return arguments;
}

void idleDevices(benchmark::State& state)
{
    const int64_t count = state.range(0);
    const bool open = state.range(1) != 0;
    zar::e2e::devsim_process devsim(devsimArguments(count));
    zarorv::DeviceFinder finder{
        zarorv::DeviceFinder::defaultTransports(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", devsim.port()))};
    const auto devices = finder.findAll();
    if (static_cast<int64_t>(devices.size()) != count) {
        state.SkipWithError("zar-devsim did not serve every device");
        return;
    }
    const auto proceed = [](auto, const std::string&, auto) { return zarorv::Device::OpenDirective::Proceed; };
    for (const auto& device : devices) {
        // In the found-only case the left side is false, so open() is never called.
        if (open && !device->open(0, proceed)) {
            state.SkipWithError("a device did not open");
            return;
        }
    }
    // Keeps the burst of work from finding and opening out of the measured window.
    std::this_thread::sleep_for(200ms);

    // With three passes of one second, the window between the samples is about 3 s. The rates
    // divide by the time really elapsed, not by the nominal sleep.
    const Sample start;
    for (auto _ : state)
        std::this_thread::sleep_for(1s);
    const Sample end;

    const double seconds = std::chrono::duration<double>(end.at - start.at).count();
    // Counted before the closing below, while the devices are still open.
    state.counters["threads"] = static_cast<double>(threadCount());
    state.counters["wakeups/s"] = (end.switches() - start.switches()) / seconds;
    // Percent of one core: 0.03 s of processor time over 3 s gives 1, and several busy threads
    // could pass 100.
    state.counters["cpu_%"] = 100 * (end.processorSeconds() - start.processorSeconds()) / seconds;

    // Closing starts after the end sample, so it adds nothing to the rates. Devices close one
    // after another: 20 in 50 ms would report 2.5 each.
    const auto closeStart = std::chrono::steady_clock::now();
    for (const auto& device : devices) {
        if (open)
            device->close();
    }
    const auto closeTook = std::chrono::steady_clock::now() - closeStart;
    state.counters["close_ms_each"] =
        open ? std::chrono::duration<double, std::milli>(closeTook).count() / static_cast<double>(count) : 0;
}
// Second argument: 0 found only, 1 open.
BENCHMARK(idleDevices)
    ->ArgNames({"devices", "open"})
    ->ArgsProduct({{1, 10, 20}, {0, 1}})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
