// Soak run: for N minutes, open, settings read and write, streaming with heartbeats and close
// cycles, and discovery, against the stand-in device-sharing service with faults injected. Prints
// the cycles, the failures by kind, the RSS at start and end and LeakSanitizer's report.
// Usage: soak <minutes> [seed]

#include "bench/soak/fault_injector.hpp"
#include "bench/soak/soak_report.hpp"
#include "devsim/mobrel/sharing_service.hpp"
#include "devsim/models/model_profiles.hpp"
#include "zarorv/device/device.hpp"
#include "zarorv/device/device_settings.hpp"
#include "zarorv/discovery/device_finder.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <chrono>
#include <cstdlib>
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
// Longer than the heartbeat's silence limit, so a device that stops answering is noticed.
constexpr auto stream_time = 2500ms;
constexpr auto disconnect_bound = 10s;

zarorv::Device::OpenDirective proceed(zarorv::Device::OpenStatusType, const std::string&, std::optional<double>)
{
    return zarorv::Device::OpenDirective::Proceed;
}

// The simulated devices and the service that offers them; the service can be restarted on its port.
class stand_in {
public:
    explicit stand_in(std::uint32_t seed)
    {
        devices.push_back(
            std::make_unique<zar::soak::fault_injector>(zar::devsim::model_profile("toven2", "X60001"), seed));
        devices.push_back(
            std::make_unique<zar::soak::fault_injector>(zar::devsim::model_profile("brelo4-2", "Y80001"), seed + 1));
        start(0);
    }

    void restart()
    {
        const auto port = service->port();
        service.reset();
        start(port);
    }

    std::uint16_t port() const { return service->port(); }

    void print_faults(std::ostream& out) const
    {
        for (const auto& device : devices) {
            const auto& counts = device->counts();
            out << "faults given by " << device->served().serial << ": " << counts.dropped << " dropped, "
                << counts.delayed << " delayed, " << counts.garbled << " behind garbage, " << counts.frame_bursts
                << " frame bursts\n";
        }
    }

private:
    void start(std::uint16_t port)
    {
        std::vector<zar::devsim::served_device> served;
        for (const auto& device : devices)
            served.push_back(device->served());
        service = std::make_unique<zar::devsim::sharing_service>(std::move(served), port);
    }

    std::vector<std::unique_ptr<zar::soak::fault_injector>> devices;
    std::unique_ptr<zar::devsim::sharing_service> service;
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

void open_cycle(stand_in& service, zarorv::Device& device, std::uint64_t cycle, soak_tally& tally)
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
        service.restart();
        if (!within(disconnect_bound, [&] { return device.isDisconnected(); }))
            tally.failed("disconnect not noticed");
    }
    if (!device.close())
        tally.failed("close");
    if (device.isOpen())
        tally.failed("open after close");
}

void cycle(stand_in& service, zarorv::DeviceFinder& finder, std::uint64_t number, soak_tally& tally)
{
    const auto devices = finder.findAll();
    if (devices.size() != 2) {
        tally.failed("discovery found " + std::to_string(devices.size()) + " devices");
        if (devices.empty())
            return;
    }
    open_cycle(service, *devices[number % devices.size()], number, tally);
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
        stand_in service(seed);
        auto endpoint = *zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", service.port());
        zarorv::DeviceFinder finder{zarorv::DeviceFinder::defaultTransports(endpoint)};
        const auto started = clock_type::now();
        cycle(service, finder, 1, tally);
        const auto rss_start = zar::soak::resident_kb();
        const double cpu_start = zar::soak::cpu_seconds();
        for (std::uint64_t number = 2; clock_type::now() - started < run_time; ++number) {
            cycle(service, finder, number, tally);
            tally.cycle_done();
            if (number % 50 == 0)
                std::cout << "cycle " << number << ", RSS " << zar::soak::resident_kb() << " kB" << std::endl;
        }
        const double minutes = std::chrono::duration<double>(clock_type::now() - started).count() / 60;
        std::cout << "minutes: " << minutes << "\n";
        tally.print(std::cout);
        service.print_faults(std::cout);
        std::cout << "RSS after the first cycle: " << rss_start << " kB, at the end: " << zar::soak::resident_kb()
                  << " kB\n";
        std::cout << "CPU seconds after the first cycle: " << zar::soak::cpu_seconds() - cpu_start << "\n";
    }
    const bool leaked = zar::soak::leak_check();
    std::cout << "leak check: " << (leaked ? "leaks found (report above)" : "no leaks") << std::endl;
    return leaked ? 1 : 0;
}
