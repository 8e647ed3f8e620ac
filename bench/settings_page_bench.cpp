// Building the Orvix TOVEN 2 and TOVEN 3 settings pages from a full tree, offscreen (and smaller models'
// pages beside them): the page factory, init_ui,
// and the widgets of every section the page viewer lists, as a user opening each page builds them.
// The device has its disk formatter, so the storage disk page is among them; the disk read it starts
// runs on the thread pool and is waited for outside the measured time. Beside it, the floor: as many
// plain widgets in the same tree, made and destroyed; and other models' pages (the TOVEN 3, Kelder 3,
// A2B, Brelo 4-2EL, Marlo, wBMS gateway, NorrelXL, Ulver 2, Sennet 2 and Morvane 2) built the same way
// from their simulators' blocks; the SFP KM-C and KM-D pages over modules of a simulated carrier served in
// memory. The wBMS gateway's page reaches its simulator: its answers are waited for outside the measured
// time, and a benchmark of its own times the wait until its pages hold their first answers.

#include "app/device_view/device_view.hpp"
#include "app/devices/device_work.hpp"
#include "app/editor/device_settings.hpp"
#include "app/navigation/page_viewer.hpp"
#include "app/wbms/wbms_acl_settings.hpp"
#include "app/wbms/wbms_manager_settings.hpp"
#include "app/wbms/wbms_spi_settings.hpp"
#include "core/device/catalogue/device_catalogue.hpp"
#include "core/device/device.hpp"
#include "core/device/device_list.hpp"
#include "core/device/orvix/orvix_communication.hpp"
#include "core/device/orvix/orvix_disk_formatter.hpp"
#include "core/device/orvix/orvix_settings.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/settings/serializer_factory.hpp"
#include "core/settings/settings_code.hpp"
#include "devsim/models/model_profiles.hpp"
#include "devsim/sfp/sfp_model.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/dxx/served_carrier.hpp"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

zarorv::Device::OpenDirective proceed(zarorv::Device::OpenStatusType, const std::string&, std::optional<double>)
{
    return zarorv::Device::OpenDirective::Proceed;
}

QApplication& offscreen_application()
{
    static int argc = 1;
    static char name[] = "settings_page_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// Lets the pool work the pages started end and its watchers go.
void settle_device_work()
{
    while (zar::zel::device_work::instance().running())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An opened simulated device with its settings read and its disk formatter, made once for every
// benchmark. `linked` gives it the communication component through which a page's own device
// operations reach the simulator.
struct opened_model {
    zar::core::event_manager events;
    std::shared_ptr<zarorv::Device> library_device;
    std::unique_ptr<zar::core::device> device;
    std::string error;

    opened_model(const char* model, zar::core::settings_code code, const std::string& serial, bool linked = false)
    {
        offscreen_application();
        library_device = zar::test_support::test_device::make(zar::devsim::model_profile(model, serial));
        if (!library_device->open(0, proceed)) {
            error = "the device did not open";
            return;
        }
        const auto* info = zar::core::device_infos().at(code);
        device = std::make_unique<zar::core::device>(info, &events, info->name + (" " + serial), serial, nullptr);
        auto settings = std::make_unique<zar::core::orvix_settings>(
            library_device, zar::core::create_settings_serializer(code, &events));
        if (!settings->refresh()) {
            error = "the settings were not read";
            return;
        }
        device->add_component(std::move(settings));
        if (linked)
            device->add_component(std::make_unique<zar::core::orvix_communication>(library_device, &events));
        if (code == zar::core::settings_codes::toven2)
            device->add_component(std::make_unique<zar::core::orvix_disk_formatter>(library_device));
    }
};

opened_model& toven2()
{
    static opened_model made("toven2", zar::core::settings_codes::toven2, "X60001");
    return made;
}

opened_model& toven3()
{
    static opened_model made("toven3", zar::core::settings_codes::toven3, "X70001");
    return made;
}

// A carrier KS0001 with a KM-C in slot 1 and a KM-D in slot 2, served in memory, and the two modules
// found on it with their settings read.
struct sfp_modules {
    zar::core::event_manager events;
    std::shared_ptr<zar::test_support::fake_dxx_backend> backend =
        std::make_shared<zar::test_support::fake_dxx_backend>();
    std::unique_ptr<zar::test_support::served_carrier> served;
    zar::core::device_list devices;
    std::string error;

    sfp_modules()
    {
        offscreen_application();
        zarorv::setDxxBackend(backend);
        auto carrier = std::make_shared<zar::devsim::simulated_carrier>("KS0001");
        using zar::devsim::find_sfp_model;
        carrier->put(1, std::make_shared<zar::devsim::simulated_sfp_module>(*find_sfp_model("sfp-km-c"), "SC0001"));
        carrier->put(2, std::make_shared<zar::devsim::simulated_sfp_module>(*find_sfp_model("sfp-km-d"), "SD0001"));
        served = std::make_unique<zar::test_support::served_carrier>(*backend, carrier);
        devices = zar::core::find_sfp_devices(&events);
        for (const auto& device : devices) {
            device->select();
            auto* settings = dynamic_cast<zar::core::settings*>(device->component(zar::core::component_type::settings));
            if (devices.size() != 2 || settings == nullptr || !settings->refresh())
                error = "the modules' settings were not read";
        }
    }
};

sfp_modules& sfp_carrier()
{
    static sfp_modules made;
    return made;
}

// The page with every section the viewer lists built, as a user opening each page builds them.
struct whole_page {
    std::unique_ptr<zar::zel::device_settings> page;
    // Goes before the page, so no widget outlives the settings it reports to.
    zar::zel::page_viewer viewer;

    explicit whole_page(zar::core::device* device) : page(zar::zel::device_view::make_settings_gui(device))
    {
        page->viewer = &viewer;
        page->init_ui(nullptr);
        viewer.set_root_setting(page.get());
        for (const auto& child : page->children)
            viewer.select(QString::fromStdString(child->id));
    }
};

// Each widget of the tree under `root`, root first, as the index of its parent widget (-1 for the root).
std::vector<int> tree_shape(QWidget* root)
{
    std::vector<int> parents{-1};
    std::vector<QWidget*> order{root};
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (QObject* child : order[i]->children()) {
            if (auto* w = qobject_cast<QWidget*>(child)) {
                parents.push_back(static_cast<int>(i));
                order.push_back(w);
            }
        }
    }
    return parents;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct page_shape {
    std::size_t sections = 0;
    std::size_t widgets = 0;
};

// Builds the whole page and destroys it, and gives the seconds that took. The page's device work is
// settled through `wait` before the page goes (the work may call into it), and again after, so that
// no answer of one build lands in the next; the time `wait` takes is left out.
template <typename Wait>
double timed_build(zar::core::device* device, page_shape& shape, Wait wait)
{
    auto start = std::chrono::steady_clock::now();
    std::optional<whole_page> built;
    built.emplace(device);
    benchmark::DoNotOptimize(built->viewer.stack());
    shape.sections = built->page->children.size();
    shape.widgets = static_cast<std::size_t>(built->viewer.findChildren<QWidget*>().size()) + 1;
    double took = seconds_since(start);
    wait();
    start = std::chrono::steady_clock::now();
    built.reset();
    took += seconds_since(start);
    wait();
    return took;
}

// The mean seconds of one TOVEN 2 page build in this run, the unit of the other pages' ratios.
std::optional<double> toven2_build_seconds;

// Gives the mean seconds of one build.
double page_build(benchmark::State& state, zar::core::device* device, const std::string& error)
{
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return 0;
    }
    page_shape shape;
    double seconds = 0;
    for (auto _ : state) {
        seconds += timed_build(device, shape, [&state] {
            state.PauseTiming();
            settle_device_work();
            state.ResumeTiming();
        });
    }
    state.counters["sections"] = static_cast<double>(shape.sections);
    state.counters["widgets"] = static_cast<double>(shape.widgets);
    return seconds / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

double page_build(benchmark::State& state, opened_model& fixture)
{
    return page_build(state, fixture.device.get(), fixture.error);
}

// Measured now when the TOVEN 2's benchmark did not run (filtered out).
double toven2_seconds()
{
    if (!toven2_build_seconds && toven2().error.empty()) {
        constexpr int builds = 5;
        page_shape shape;
        double seconds = 0;
        for (int i = 0; i < builds; ++i)
            seconds += timed_build(toven2().device.get(), shape, settle_device_work);
        toven2_build_seconds = seconds / builds;
    }
    return toven2_build_seconds.value_or(0);
}

void toven2_page_build(benchmark::State& state)
{
    toven2_build_seconds = page_build(state, toven2());
}
BENCHMARK(toven2_page_build)->Unit(benchmark::kMillisecond);

// The TOVEN 3 page has about twice the TOVEN 2's sections.
void toven3_page_build(benchmark::State& state)
{
    page_build(state, toven3());
}
BENCHMARK(toven3_page_build)->Unit(benchmark::kMillisecond);

// The TOVEN 3 family's longest network list, with eight 10BASE-T1S port forms; and its FlexRay model.
void toven3_t1s_lin_page_build(benchmark::State& state)
{
    static opened_model made("toven3-t1s-lin", zar::core::settings_codes::toven3_t1s_lin, "X50001");
    page_build(state, made);
}
BENCHMARK(toven3_t1s_lin_page_build)->Unit(benchmark::kMillisecond);

void toven3_flexray_page_build(benchmark::State& state)
{
    static opened_model made("toven3-flexray", zar::core::settings_codes::toven3_flexray, "X90001");
    page_build(state, made);
}
BENCHMARK(toven3_flexray_page_build)->Unit(benchmark::kMillisecond);

// Smaller pages, beside the TOVEN 2's so that a regression of theirs shows as a change of ratio.
void brelo4_2el_page_build(benchmark::State& state)
{
    static opened_model made("brelo4-2el", zar::core::settings_codes::brelo4_2el, "Y70001");
    page_build(state, made);
}
BENCHMARK(brelo4_2el_page_build)->Unit(benchmark::kMillisecond);

void marlo_page_build(benchmark::State& state)
{
    static opened_model made("marlo", zar::core::settings_codes::marlo, "N60001");
    page_build(state, made);
}
BENCHMARK(marlo_page_build)->Unit(benchmark::kMillisecond);

opened_model& wbms()
{
    static opened_model made("wbms", zar::core::settings_codes::teskwbms, "J80001", true);
    return made;
}

// Each build asks the simulated gateway for its managers, keys and access lists; the answers take
// the operations' pauses and are waited for outside the measured time. Expected below the TOVEN 2's.
void wbms_page_build(benchmark::State& state)
{
    const double seconds = page_build(state, wbms());
    if (seconds > 0 && toven2_seconds() > 0)
        state.counters["to_toven2"] = seconds / toven2_seconds();
}
BENCHMARK(wbms_page_build)->Unit(benchmark::kMillisecond);

// The wBMS pages that ask the gateway when they are built.
struct wbms_asking_pages {
    zar::zel::wbms_spi_settings* spi;
    zar::zel::wbms_manager_settings* manager;
    zar::zel::wbms_acl_settings* acl;

    explicit wbms_asking_pages(const whole_page& built)
        : spi(dynamic_cast<zar::zel::wbms_spi_settings*>(built.page->find("SPI Configuration"))),
          manager(dynamic_cast<zar::zel::wbms_manager_settings*>(built.page->find("Manager Configuration"))),
          acl(dynamic_cast<zar::zel::wbms_acl_settings*>(built.page->find("wBMS ACL")))
    {}

    bool found() const { return spi != nullptr && manager != nullptr && acl != nullptr; }
    // In the order of the benchmark's counters.
    std::array<QPointer<zar::zel::device_steps>, 3> steps() const { return {spi->steps, manager->steps, acl->steps}; }
    // Whether the first manager and the access list were read rather than failed.
    bool read() const { return manager->managers[0].labels[0]->text() != "MAC: " && acl->read_failed->isHidden(); }
};

// From the start of the page build until the SPI, manager and ACL pages hold the answers to what
// they asked when built (each page's calls run one after the other): mostly the operations' pauses.
// The iteration's time is the last of the three.
void wbms_pages_first_answers(benchmark::State& state)
{
    opened_model& fixture = wbms();
    if (!fixture.error.empty()) {
        state.SkipWithError(fixture.error.c_str());
        return;
    }
    const std::array<const char*, 3> counters = {"spi_ms", "manager_ms", "acl_ms"};
    std::array<double, 3> sums{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::optional<whole_page> built;
        built.emplace(fixture.device.get());
        const wbms_asking_pages pages(*built);
        if (!pages.found()) {
            settle_device_work();
            state.SkipWithError("a wBMS page is missing");
            break;
        }
        const auto steps = pages.steps();
        std::array<std::optional<double>, 3> answered;
        while (std::find(answered.begin(), answered.end(), std::nullopt) != answered.end()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            for (std::size_t i = 0; i < steps.size(); ++i) {
                if (!answered[i] && (steps[i].isNull() || !steps[i]->busy()))
                    answered[i] = seconds_since(start);
            }
        }
        double last = 0;
        for (std::size_t i = 0; i < answered.size(); ++i) {
            sums[i] += *answered[i];
            last = std::max(last, *answered[i]);
        }
        state.SetIterationTime(last);
        const bool read = pages.read();
        settle_device_work();
        built.reset();
        settle_device_work();
        if (!read) {
            state.SkipWithError("the gateway did not answer the pages");
            break;
        }
    }
    const auto runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    for (std::size_t i = 0; i < counters.size(); ++i)
        state.counters[counters[i]] = sums[i] * 1000 / runs;
}
BENCHMARK(wbms_pages_first_answers)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void norrel_xl_page_build(benchmark::State& state)
{
    static opened_model made("norrel-xl", zar::core::settings_codes::tesknorrel_xl, "K90001");
    page_build(state, made);
}
BENCHMARK(norrel_xl_page_build)->Unit(benchmark::kMillisecond);

void ulver2_page_build(benchmark::State& state)
{
    static opened_model made("ulver2", zar::core::settings_codes::teskulver2, "J50001");
    page_build(state, made);
}
BENCHMARK(ulver2_page_build)->Unit(benchmark::kMillisecond);

void kelder3_page_build(benchmark::State& state)
{
    static opened_model made("kelder3", zar::core::settings_codes::teskkelder3, "K60001");
    page_build(state, made);
}
BENCHMARK(kelder3_page_build)->Unit(benchmark::kMillisecond);

void a2b_page_build(benchmark::State& state)
{
    static opened_model made("a2b", zar::core::settings_codes::teska2b, "J90001");
    page_build(state, made);
}
BENCHMARK(a2b_page_build)->Unit(benchmark::kMillisecond);

void sennet2_page_build(benchmark::State& state)
{
    static opened_model made("sennet2", zar::core::settings_codes::tesksennet2, "Q70001");
    page_build(state, made);
}
BENCHMARK(sennet2_page_build)->Unit(benchmark::kMillisecond);

void morvane2_page_build(benchmark::State& state)
{
    static opened_model made("morvane2", zar::core::settings_codes::teskmorvane2, "Z50001");
    page_build(state, made);
}
BENCHMARK(morvane2_page_build)->Unit(benchmark::kMillisecond);

// An SFP module's page against the TOVEN 2's; each should stay under 5 ms.
void sfp_page_build(benchmark::State& state, std::size_t slot)
{
    sfp_modules& modules = sfp_carrier();
    page_build(state, modules.error.empty() ? modules.devices.at(slot).get() : nullptr, modules.error);
}

void sfp_km_c_page_build(benchmark::State& state)
{
    sfp_page_build(state, 0);
}
BENCHMARK(sfp_km_c_page_build)->Unit(benchmark::kMillisecond);

void sfp_km_d_page_build(benchmark::State& state)
{
    sfp_page_build(state, 1);
}
BENCHMARK(sfp_km_d_page_build)->Unit(benchmark::kMillisecond);

// The floor Qt sets: plain widgets in the shape of the built page, made and destroyed.
void toven2_page_floor(benchmark::State& state)
{
    opened_model& fixture = toven2();
    if (!fixture.error.empty()) {
        state.SkipWithError(fixture.error.c_str());
        return;
    }
    std::vector<int> parents;
    {
        const whole_page built(fixture.device.get());
        parents = tree_shape(const_cast<zar::zel::page_viewer*>(&built.viewer));
    }
    settle_device_work();
    std::vector<QWidget*> made(parents.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < parents.size(); ++i)
            made[i] = new QWidget(parents[i] < 0 ? nullptr : made[static_cast<std::size_t>(parents[i])]);
        benchmark::DoNotOptimize(made.back());
        delete made.front();
    }
    state.counters["widgets"] = static_cast<double>(parents.size());
}
BENCHMARK(toven2_page_floor)->Unit(benchmark::kMillisecond);

} // namespace
