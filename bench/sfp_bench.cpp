// The SFP device search over carriers served in memory (1 and 2 carriers of two modules each), and
// a KM-D settings refresh plus apply. Each reports the HID reports one operation takes. Compare with
// discovery_bench's 2-device figure of the same run; the search of 4 modules should stay under 20 ms.

#include "core/device/components/settings.hpp"
#include "core/device/device_list.hpp"
#include "core/sfp/carrier_table.hpp"
#include "devsim/sfp/sfp_model.hpp"
#include "tests/support/dxx/served_carrier.hpp"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using zar::devsim::find_sfp_model;
using zar::devsim::simulated_carrier;
using zar::devsim::simulated_sfp_module;

// Carriers KS0001... with an SFP-KM-A in slot 1 and an SFP-KM-D in slot 2, served in memory.
class bench_carriers {
public:
    explicit bench_carriers(int count)
    {
        zarorv::setDxxBackend(backend);
        for (int i = 0; i < count; ++i) {
            auto carrier = std::make_shared<simulated_carrier>("KS000" + std::to_string(i + 1));
            carrier->put(
                1, std::make_shared<simulated_sfp_module>(*find_sfp_model("sfp-km-a"), "SA000" + std::to_string(i)));
            carrier->put(
                2, std::make_shared<simulated_sfp_module>(*find_sfp_model("sfp-km-d"), "SD000" + std::to_string(i)));
            carriers.push_back(carrier);
            served.push_back(std::make_unique<zar::test_support::served_carrier>(*backend, carrier));
        }
    }
    ~bench_carriers()
    {
        zar::core::release_carriers();
        zarorv::setDxxBackend(nullptr);
    }

    int reports() const
    {
        int sum = 0;
        for (const auto& carrier : carriers)
            sum += carrier->reports();
        return sum;
    }

    zar::core::event_manager events;

private:
    std::shared_ptr<zar::test_support::fake_dxx_backend> backend =
        std::make_shared<zar::test_support::fake_dxx_backend>();
    std::vector<std::shared_ptr<simulated_carrier>> carriers;
    std::vector<std::unique_ptr<zar::test_support::served_carrier>> served;
};

void findSfpDevices(benchmark::State& state)
{
    bench_carriers carriers(static_cast<int>(state.range(0)));
    // The first search opens the carriers; the measured ones find them again.
    zar::core::find_sfp_devices(&carriers.events);
    const int before = carriers.reports();
    std::int64_t searches = 0;
    for (auto _ : state) {
        if (zar::core::find_sfp_devices(&carriers.events).size() != static_cast<std::size_t>(2 * state.range(0))) {
            state.SkipWithError("not every module was found");
            break;
        }
        ++searches;
    }
    state.counters["reports"] = searches == 0 ? 0.0 : double(carriers.reports() - before) / double(searches);
}
BENCHMARK(findSfpDevices)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void refreshAndApplyKmD(benchmark::State& state)
{
    bench_carriers carriers(1);
    auto devices = zar::core::find_sfp_devices(&carriers.events);
    auto& module = *devices.at(1);
    module.select();
    auto* block = dynamic_cast<zar::core::settings*>(module.component(zar::core::component_type::settings));
    const int before = carriers.reports();
    std::int64_t rounds = 0;
    for (auto _ : state) {
        if (!block->refresh() || !block->apply(false)) {
            state.SkipWithError("the settings could not be read and written");
            break;
        }
        ++rounds;
    }
    state.counters["reports"] = rounds == 0 ? 0.0 : double(carriers.reports() - before) / double(rounds);
}
BENCHMARK(refreshAndApplyKmD)->Unit(benchmark::kMillisecond);

} // namespace
