// One find against the stand-in device-sharing service serving 2 and 200 devices (version request,
// find request, reading the list), and the library's whole search over it, which after the first pass
// finds every device again and keeps its object.

#include "devsim/mobrel/sharing_service.hpp"
#include "zarorv/discovery/device_finder.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

zar::devsim::sharing_service service_of(int count)
{
    std::vector<zar::devsim::served_device> devices;
    for (int i = 0; i < count; ++i)
        devices.push_back(
            {"X6" + std::to_string(1000 + i), [](zar::devsim::byte_view) { return zar::devsim::byte_vector{}; }});
    return zar::devsim::sharing_service(std::move(devices), 0);
}

zarorv::Mobrel::Endpoint endpoint_of(const zar::devsim::sharing_service& service)
{
    return *zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", service.port());
}

void findRecords(benchmark::State& state)
{
    const auto service = service_of(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<zarorv::FoundDevice> found;
        zarorv::Mobrel::findAt(endpoint_of(service), found);
        if (found.size() != static_cast<size_t>(state.range(0))) {
            state.SkipWithError("not every device was found");
            break;
        }
    }
}

void findDevices(benchmark::State& state)
{
    const auto service = service_of(static_cast<int>(state.range(0)));
    zarorv::DeviceFinder finder(zarorv::DeviceFinder::defaultTransports(endpoint_of(service)));
    for (auto _ : state) {
        if (finder.findAll().size() != static_cast<size_t>(state.range(0))) {
            state.SkipWithError("not every device was found");
            break;
        }
    }
}

} // namespace

BENCHMARK(findRecords)->Arg(2)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(findDevices)->Arg(2)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
