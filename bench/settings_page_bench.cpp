// Building the Orvix TOVEN 2 settings page from a full tree, offscreen: the page factory, init_ui,
// and the widgets of every section the page viewer lists, as a user opening each page builds them.
// The device has its disk formatter, so the storage disk page is among them; the disk read it starts
// runs on the thread pool and is waited for outside the measured time.

#include "app/device_view/device_view.hpp"
#include "app/devices/device_work.hpp"
#include "app/editor/device_settings.hpp"
#include "app/navigation/page_viewer.hpp"
#include "core/device/catalogue/device_catalogue.hpp"
#include "core/device/device.hpp"
#include "core/device/orvix/orvix_disk_formatter.hpp"
#include "core/device/orvix/orvix_settings.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/settings/serializer_factory.hpp"
#include "core/settings/settings_code.hpp"
#include "devsim/models/model_profiles.hpp"
#include "tests/support/device/test_device.hpp"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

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

void toven2_page_build(benchmark::State& state)
{
    offscreen_application();
    zar::core::event_manager events;
    const auto library_device = zar::test_support::test_device::make(zar::devsim::model_profile("toven2", "X60001"));
    if (!library_device->open(0, proceed)) {
        state.SkipWithError("the device did not open");
        return;
    }
    const auto* info = zar::core::device_infos().at(zar::core::settings_codes::toven2);
    zar::core::device device(info, &events, "Orvix TOVEN 2 X60001", "X60001", nullptr);
    auto settings = std::make_unique<zar::core::orvix_settings>(
        library_device, zar::core::create_settings_serializer(zar::core::settings_codes::toven2, &events));
    if (!settings->refresh()) {
        state.SkipWithError("the settings were not read");
        return;
    }
    device.add_component(std::move(settings));
    device.add_component(std::make_unique<zar::core::orvix_disk_formatter>(library_device));
    std::size_t sections = 0;
    for (auto _ : state) {
        {
            std::unique_ptr<zar::zel::device_settings> page;
            // Goes before the page, so no widget outlives the settings it reports to.
            zar::zel::page_viewer viewer;
            page = zar::zel::device_view::make_settings_gui(&device);
            page->viewer = &viewer;
            page->init_ui(nullptr);
            viewer.set_root_setting(page.get());
            for (const auto& child : page->children)
                viewer.select(QString::fromStdString(child->id));
            benchmark::DoNotOptimize(viewer.stack());
            sections = page->children.size();
        }
        state.PauseTiming();
        settle_device_work();
        state.ResumeTiming();
    }
    state.counters["sections"] = static_cast<double>(sections);
    library_device->close();
}
BENCHMARK(toven2_page_build)->Unit(benchmark::kMillisecond);

} // namespace
