// The WIL manager operations against the simulated wBMS gateway over the in-process link, on the
// steady clock: per operation, the time beyond its fixed pauses divided by its exchanges, beside a
// component-version round trip of the same run.

#include "core/wbms/wil_manager.hpp"
#include "devsim/models/model_profiles.hpp"
#include "devsim/sim/wil_gateway.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/temp_folder.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using zar::core::wil_instance;
using zar::core::wil_manager;

// The steady clock, adding up the pauses taken on it.
class pause_counting_clock : public zarorv::Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    // Time spent waiting here is not added to the pauses, so it stays in the measured time.
    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition, TimePoint deadline,
                   const std::function<bool()>& done) override
    {
        return condition.wait_until(lock, deadline, done);
    }
    void sleepFor(std::chrono::steady_clock::duration pause) override
    {
        // Adds the pause asked for, not the time slept: if a 10 ms pause lasts 10.1 ms, the extra
        // 0.1 ms counts as time beyond the pauses.
        paused += pause;
        std::this_thread::sleep_for(pause);
    }

    // Grows over the whole benchmark call; measure takes the difference around each operation.
    std::chrono::steady_clock::duration paused{};
};

// The simulated gateway, the clock and a configuration file for one benchmark call. The folder
// must stay declared before the config path, whose initializer asks it for its location; the
// constructor body then writes the file there.
struct gateway_rig {
    gateway_rig() : library(zar::test_support::test_device::make(zar::devsim::model_profile("wbms", "J80001")))
    {
        std::ofstream(config, std::ios::binary) << std::string(64, 'C');
    }

    bool open()
    {
        return library->open(0, [](auto, const std::string&, auto) { return zarorv::Device::OpenDirective::Proceed; });
    }

    // Counts over the driver's list of commands, so measure subtracts an earlier count. Commands
    // that are not extended, or that the gateway does not take, are left out.
    std::size_t exchanges() const
    {
        std::size_t n = 0;
        for (const auto& command : library->driver().commands()) {
            const auto extended = zar::devsim::extended_of(command);
            n += extended && zar::devsim::wil_gateway::takes(extended->id) ? 1 : 0;
        }
        return n;
    }

    std::shared_ptr<zar::test_support::test_device> library;
    zar::test_support::temp_folder files;
    std::filesystem::path config = files.path() / "manager.cfg";
    pause_counting_clock clock;
};

// Runs the operation on one rig for all iterations, so each meets the state the last one left. An
// operation of 130 ms with 120 ms of pauses and 4 exchanges leaves 10 ms, or 2500 us per exchange.
// The time the library itself reports covers the whole loop body, with the pauses and the version
// round trip.
void measure(benchmark::State& state, const std::function<bool(wil_manager&, gateway_rig&)>& operation)
{
    gateway_rig rig;
    if (!rig.open()) {
        state.SkipWithError("the gateway did not open");
        return;
    }
    wil_manager wil(rig.library, nullptr, rig.clock);
    double beyond_us = 0;
    std::size_t exchanges = 0;
    double component_us = 0;
    for (auto _ : state) {
        const std::size_t before = rig.exchanges();
        const auto paused = rig.clock.paused;
        const auto start = std::chrono::steady_clock::now();
        const bool done = operation(wil, rig);
        // Taken before the commands are counted again, so walking the list is not timed.
        const auto took = std::chrono::steady_clock::now() - start - (rig.clock.paused - paused);
        if (!done) {
            state.SkipWithError("the operation failed");
            return;
        }
        beyond_us += std::chrono::duration<double, std::micro>(took).count();
        exchanges += rig.exchanges() - before;

        const auto round_trip = std::chrono::steady_clock::now();
        if (!rig.library->com->getComponentVersionsSync(1000ms)) {
            state.SkipWithError("no component versions");
            return;
        }
        component_us +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - round_trip).count();
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["exchanges"] = static_cast<double>(exchanges) / runs;
    // The total time over the total exchanges, not a mean of each iteration's ratio.
    state.counters["beyond_pauses_per_exchange_us"] = beyond_us / static_cast<double>(exchanges);
    state.counters["component_versions_us"] = component_us / runs;
}

void get_mode(benchmark::State& state)
{
    measure(state, [](wil_manager& wil, gateway_rig&) {
        std::uint8_t mode = 0;
        return wil.get_mode(1, wil_instance::wil_1, mode);
    });
}
// With no fixed iteration count, the library may call get_mode several times with growing counts,
// and each call builds a new rig.
BENCHMARK(get_mode)->UseRealTime()->Unit(benchmark::kMillisecond);

void refresh_acl(benchmark::State& state)
{
    // Success means that a list came back; its contents are not checked.
    measure(state, [](wil_manager& wil, gateway_rig&) { return wil.refresh_acl(0, wil_instance::wil_1).has_value(); });
}
BENCHMARK(refresh_acl)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void update_acl(benchmark::State& state)
{
    measure(state, [](wil_manager& wil, gateway_rig&) {
        return wil.update_acl(2, wil_instance::wil_2, std::vector<zar::core::acl_entry>(62));
    });
}
BENCHMARK(update_acl)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void query_wil_manager_info(benchmark::State& state)
{
    measure(state, [](wil_manager& wil, gateway_rig&) { return wil.query_wil_manager_info(0).has_value(); });
}
BENCHMARK(query_wil_manager_info)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void reset_manager(benchmark::State& state)
{
    measure(state, [](wil_manager& wil, gateway_rig&) { return wil.reset_manager(1); });
}
BENCHMARK(reset_manager)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void load_wil_manager_config(benchmark::State& state)
{
    // The one operation that uses the rig: it needs the path of the file that the rig's
    // constructor wrote.
    measure(state, [](wil_manager& wil, gateway_rig& rig) { return wil.load_wil_manager_config(0, rig.config); });
}
BENCHMARK(load_wil_manager_config)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void erase_wil_manager_config(benchmark::State& state)
{
    // Nothing is loaded between iterations, so each one after the first repeats the erase on the
    // same gateway.
    measure(state, [](wil_manager& wil, gateway_rig&) { return wil.erase_wil_manager_config(0); });
}
BENCHMARK(erase_wil_manager_config)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void spi_port_key(benchmark::State& state)
{
    measure(state, [](wil_manager& wil, gateway_rig&) {
        // One iteration is three calls, and the exchanges counter covers them all. A failed step
        // skips the rest and ends the benchmark with an error; otherwise the key is cleared again
        // before the next iteration sets it.
        return wil.set_spi_port_key(0, {}) && wil.is_spi_port_key_set(0) && wil.clear_spi_port_key(0);
    });
}
BENCHMARK(spi_port_key)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
