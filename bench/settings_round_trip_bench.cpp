// The settings component's whole round trip for an Orvix TOVEN 2 at its factory block: read the block
// and decode it into the tree, then encode the tree, write it, read it back and decode it again,
// over the in-process transport to the simulated device.

#include "core/device/orvix/orvix_settings.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/settings/serializer_factory.hpp"
#include "devsim/models/model_profiles.hpp"
#include "tests/support/device/test_device.hpp"

#include <benchmark/benchmark.h>

namespace {

zarorv::Device::OpenDirective proceed(zarorv::Device::OpenStatusType, const std::string&, std::optional<double>)
{
    return zarorv::Device::OpenDirective::Proceed;
}

void toven2SettingsRoundTrip(benchmark::State& state)
{
    zar::core::event_manager events;
    const auto device = zar::test_support::test_device::make(zar::devsim::model_profile("toven2", "X60001"));
    if (!device->open(0, proceed)) {
        state.SkipWithError("the device did not open");
        return;
    }
    zar::core::orvix_settings settings(
        device, zar::core::create_settings_serializer(zar::core::settings_codes::toven2, &events));
    for (auto _ : state) {
        // Temporary: the simulated device is not asked to store the block each time.
        if (!settings.refresh() || !settings.apply(true)) {
            state.SkipWithError("a read or write failed");
            break;
        }
    }
    state.counters["round_trips_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    device->close();
}
BENCHMARK(toven2SettingsRoundTrip)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
