// Opening a simulated Orvix TOVEN 2 (the whole open sequence: link, heartbeat, serial check, versions,
// component versions, settings read) over the in-process transport and over zar-devsim on loopback,
// and twenty of them one after another. Beside each, the same run's round trip of one serial-number
// request on the same way in, so the open can be read as a count of exchanges. Closing is not timed.

#include "devsim/models/model_profiles.hpp"
#include "tests/e2e/devsim_process.hpp"
#include "tests/support/device/model_records.hpp"
#include "zarorv/events/event_manager.hpp"
#include "zarorv/models/model_catalogue.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using zarorv::Device;

Device::OpenDirective proceed(Device::OpenStatusType, const std::string&, std::optional<double>)
{
    return Device::OpenDirective::Proceed;
}

std::string serial_of(int i)
{
    return "X6" + std::to_string(1000 + i);
}

// zar-devsim serving `count` TOVEN 2 devices, found through it.
struct served_toven2s {
    explicit served_toven2s(int count) : process(arguments(count))
    {
        const auto endpoint = zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", process.port());
        zarorv::Mobrel::findAt(*endpoint, records);
    }

    static std::vector<std::string> arguments(int count)
    {
        std::vector<std::string> all;
        for (int i = 0; i < count; ++i)
            all.insert(all.end(), {"--device", "toven2:" + serial_of(i)});
        return all;
    }

    zar::e2e::devsim_process process;
    std::vector<zarorv::FoundDevice> records;
};

// What the library reported last, for a device that did not open.
std::string last_error()
{
    const auto error = zarorv::EventManager::GetInstance().getLastError();
    return error ? zarorv::APIEvent::textForType(error->getType()) : "nothing reported";
}

// Opens a new device of each record, one after another; the time they took, or nothing when one fails.
std::optional<double> open_all(const std::vector<zarorv::FoundDevice>& records,
                               std::vector<std::shared_ptr<Device>>& opened)
{
    const auto start = std::chrono::steady_clock::now();
    for (const auto& record : records) {
        opened.push_back(zarorv::makeModelDevice(record));
        if (!opened.back() || !opened.back()->open(0, proceed))
            return std::nullopt;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void close_all(std::vector<std::shared_ptr<Device>>& opened)
{
    for (const auto& device : opened) {
        if (device)
            device->close();
    }
    opened.clear();
}

void open_each(benchmark::State& state, const std::vector<zarorv::FoundDevice>& records)
{
    for (auto _ : state) {
        std::vector<std::shared_ptr<Device>> opened;
        const auto took = open_all(records, opened);
        close_all(opened);
        if (!took) {
            state.SkipWithError(("a device did not open: " + last_error()).c_str());
            break;
        }
        state.SetIterationTime(*took);
    }
}

// The reference: one serial-number request on the same way in, on a device that is already open.
void serial_round_trip(benchmark::State& state, const zarorv::FoundDevice& record)
{
    const auto device = zarorv::makeModelDevice(record);
    if (!device || !device->open(0, proceed)) {
        state.SkipWithError("the device did not open");
        return;
    }
    for (auto _ : state) {
        if (!device->com->getSerialNumberSync(1000ms)) {
            state.SkipWithError("no reply");
            break;
        }
    }
    device->close();
}

void openInProcess(benchmark::State& state)
{
    open_each(state, {zar::test_support::recordFor(zar::devsim::model_profile("toven2", serial_of(0)))});
}

void serialRoundTripInProcess(benchmark::State& state)
{
    serial_round_trip(state, zar::test_support::recordFor(zar::devsim::model_profile("toven2", serial_of(0))));
}

void openOverDevsim(benchmark::State& state)
{
    const served_toven2s served(static_cast<int>(state.range(0)));
    if (served.records.size() != static_cast<size_t>(state.range(0))) {
        state.SkipWithError("not every device was found");
        return;
    }
    open_each(state, served.records);
}

void serialRoundTripOverDevsim(benchmark::State& state)
{
    const served_toven2s served(1);
    if (served.records.empty()) {
        state.SkipWithError("the device was not found");
        return;
    }
    serial_round_trip(state, served.records.front());
}

} // namespace

BENCHMARK(serialRoundTripInProcess)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(openInProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(serialRoundTripOverDevsim)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(openOverDevsim)->Arg(1)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
