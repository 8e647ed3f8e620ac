// Soak run: for N minutes, open, settings read and write, streaming with heartbeats and close
// cycles, and discovery, against zar-devsim processes with faults injected; the service is stopped
// under an open device now and then and started again. Another zar-devsim dribbles its replies a
// byte every 10 ms. Prints the cycles, the failures by kind, the faults given, the read thread's CPU
// time for the dribbled replies, the RSS at start and end and LeakSanitizer's report.
// Usage: soak <minutes> [seed]

#include "bench/soak/dribble_check.hpp"
#include "bench/soak/soak_report.hpp"
#include "tests/e2e/devsim_process.hpp"
#include "zarorv/device/device.hpp"
#include "zarorv/device/device_settings.hpp"
#include "zarorv/discovery/device_finder.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using zar::soak::soak_tally;
using clock_type = std::chrono::steady_clock;

// Every this many cycles the service goes away under an open device and comes back.
constexpr std::uint64_t disconnect_every = 20;
// Every this many cycles a serial number reply is dribbled.
constexpr std::uint64_t dribble_every = 10;
// Longer than the heartbeat's silence limit, so a device that stops answering is noticed.
constexpr auto stream_time = 2500ms;
constexpr auto disconnect_bound = 10s;

zarorv::Device::OpenDirective proceed(zarorv::Device::OpenStatusType, const std::string&, std::optional<double>)
{
    return zarorv::Device::OpenDirective::Proceed;
}

// The arguments of a zar-devsim process for its n-th start, counted from 0.
using arguments_for_start = std::function<std::vector<std::string>(std::uint32_t start)>;

// A zar-devsim process that can be stopped and started again on its port; adds up the faults each
// stopped process reported and counts the ones that did not end cleanly.
class service_process {
public:
    explicit service_process(arguments_for_start arguments)
        : arguments(std::move(arguments)), process(std::make_unique<zar::e2e::devsim_process>(this->arguments(0)))
    {}
    ~service_process() { stop(); }
    service_process(const service_process&) = delete;
    service_process& operator=(const service_process&) = delete;

    std::uint16_t port() const { return port_; }

    void restart(soak_tally& tally)
    {
        stop(&tally);
        process = std::make_unique<zar::e2e::devsim_process>(arguments(++starts), port_);
    }

    void stop(soak_tally* tally = nullptr)
    {
        if (!process)
            return;
        const int code = process->end(SIGTERM);
        faults.add(process->remaining_output());
        process.reset();
        if (code != 0 && tally)
            tally->failed("zar-devsim ended with " + std::to_string(code));
    }

    const zar::soak::fault_totals& faults_given() const { return faults; }

private:
    const arguments_for_start arguments;
    std::unique_ptr<zar::e2e::devsim_process> process;
    const std::uint16_t port_ = process->port();
    std::uint32_t starts = 0;
    zar::soak::fault_totals faults;
};

template <class Condition>
bool within(clock_type::duration bound, Condition condition)
{
    const auto until = clock_type::now() + bound;
    while (!condition()) {
        if (clock_type::now() > until)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

void settings_cycle(zarorv::Device& device, std::uint64_t cycle, soak_tally& tally)
{
    if (!device.settings || device.settings->unavailable)
        return;
    auto& settings = *device.settings;
    if (!settings.refresh()) {
        tally.failed("settings read");
        return;
    }
    settings.workingBlock[10] = static_cast<std::uint8_t>(cycle);
    if (!settings.apply(false)) {
        tally.failed("settings write");
        return;
    }
    if (!settings.refresh())
        tally.failed("settings read after write");
    else if (settings.deviceBlock[10] != static_cast<std::uint8_t>(cycle))
        tally.failed("settings read back differ");
}

void open_cycle(service_process& service, zarorv::Device& device, std::uint64_t cycle, soak_tally& tally)
{
    if (!device.open(0, proceed)) {
        tally.failed("open");
        return;
    }
    settings_cycle(device, cycle, tally);
    std::this_thread::sleep_for(stream_time);
    if (device.isDisconnected())
        tally.failed("disconnected while streaming");
    if (cycle % disconnect_every == 0) {
        service.restart(tally);
        if (!within(disconnect_bound, [&] { return device.isDisconnected(); }))
            tally.failed("disconnect not noticed");
    }
    if (!device.close())
        tally.failed("close");
    if (device.isOpen())
        tally.failed("open after close");
}

void cycle(service_process& service, std::uint64_t number, soak_tally& tally)
{
    const auto endpoint = *zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", service.port());
    zarorv::DeviceFinder finder{zarorv::DeviceFinder::defaultTransports(endpoint)};
    const auto devices = finder.findAll();
    if (devices.size() != 2) {
        tally.failed("discovery found " + std::to_string(devices.size()) + " devices");
        if (devices.empty())
            return;
    }
    open_cycle(service, *devices[number % devices.size()], number, tally);
}

// Each start throws other dice, so the faults do not repeat with every restart.
arguments_for_start faulty_service(std::uint32_t seed)
{
    return [seed](std::uint32_t start) -> std::vector<std::string> {
        return {"--device",       "toven2:X60001",
                "--device",       "brelo4-2:Y80001",
                "--drop",         "20",
                "--delay",        "20",
                "--garbage",      "20",
                "--frame-bursts", "300",
                "--seed",         std::to_string(seed + start)};
    };
}

std::vector<std::string> dribbling_service(std::uint32_t)
{
    return {"--device", "toven2:D10001", "--byte-by-byte", "10"};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::atof(argv[1]) <= 0) {
        std::cerr << "usage: soak <minutes> [seed]\n";
        return 2;
    }
    const auto run_time =
        std::chrono::duration_cast<clock_type::duration>(std::chrono::duration<double>(std::atof(argv[1]) * 60));
    const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1);

    soak_tally tally;
    {
        service_process service(faulty_service(seed));
        service_process dribbler(dribbling_service);
        zar::soak::dribble_check dribble;
        const auto started = clock_type::now();
        cycle(service, 1, tally);
        dribble.run(dribbler.port());
        const auto rss_start = zar::soak::resident_kb();
        const double cpu_start = zar::soak::cpu_seconds();
        for (std::uint64_t number = 2; clock_type::now() - started < run_time; ++number) {
            cycle(service, number, tally);
            if (number % dribble_every == 0)
                dribble.run(dribbler.port());
            tally.cycle_done();
            if (number % 50 == 0)
                std::cout << "cycle " << number << ", RSS " << zar::soak::resident_kb() << " kB" << std::endl;
        }
        const double minutes = std::chrono::duration<double>(clock_type::now() - started).count() / 60;
        service.stop(&tally);
        dribbler.stop(&tally);
        std::cout << "minutes: " << minutes << "\n";
        tally.print(std::cout);
        service.faults_given().print(std::cout);
        dribble.print(std::cout);
        std::cout << "RSS after the first cycle: " << rss_start << " kB, at the end: " << zar::soak::resident_kb()
                  << " kB\n";
        std::cout << "CPU seconds after the first cycle: " << zar::soak::cpu_seconds() - cpu_start << "\n";
    }
    const bool leaked = zar::soak::leak_check();
    std::cout << "leak check: " << (leaked ? "leaks found (report above)" : "no leaks") << std::endl;
    return leaked ? 1 : 0;
}
