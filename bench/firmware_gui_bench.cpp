// The firmware GUI offscreen: the Firmware page built and loaded over 20 cached versions, without
// and with a 64 MiB package as the newest, and a 128 MiB download through the firmware manager from
// a loopback HTTPS server. Compare the page with toven2_page_build of settings_page_bench run in the
// same session.

#include "app/application/application.hpp"
#include "app/devices/device_work.hpp"
#include "app/firmware/fw_manager.hpp"
#include "app/pages/firmware/fw_page.hpp"
#include "core/device/catalogue/device_catalogue.hpp"
#include "core/firmware/fw_dist_repo.hpp"
#include "tests/app/support/event_log.hpp"
#include "tests/app/support/fake_device.hpp"
#include "tests/app/support/fake_firmware.hpp"
#include "tests/app/support/firmware_cache.hpp"
#include "tests/app/support/firmware_server.hpp"
#include "zarorv/device/device_type.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>

namespace {

using zar::core::fw_version;

constexpr std::size_t big_package = 64u << 20;
constexpr std::size_t download_size = 128u << 20;
const fw_version download_version{9, 0, 0, 0};

QApplication& offscreen_application()
{
    static int argc = 1;
    static char name[] = "firmware_gui_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: among the exit handlers it would go after Qt's own statics, which the
    // program's start left it pointing at.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

void settle_device_work()
{
    while (zar::zel::device_work::instance().running())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The program started once over a user folder whose firmware server is a loopback one.
struct firmware_program {
    zar::test_support::firmware_server remote;
    firmware_program()
    {
        offscreen_application();
        remote.manifest(R"({"release":{"9.0.0.0":["toven3"]}})");
        zar::test_support::package_spec spec{.version = download_version};
        spec.images.push_back({"main", download_version, zar::test_support::bytes(download_size, 0x5A)});
        const auto package = zar::test_support::build_package(spec);
        remote.package("toven3", download_version, package);
        zar::test_support::start_application_once();
        for (std::uint8_t minor = 0; minor < 20; ++minor) {
            const fw_version version{1, minor, 0, 0};
            zar::test_support::cache_package("toven2", version,
                                             zar::test_support::package_of(version, {{"main", {1, minor, 0, 0}}}));
        }
    }
};

firmware_program& program()
{
    static firmware_program made;
    return made;
}

void page_build(benchmark::State& state, bool with_big_package)
{
    program();
    const fw_version newest{2, 0, 0, 0};
    const auto newest_folder = zar::test_support::user_firmware_root() / newest.to_string();
    std::filesystem::remove_all(newest_folder);
    if (with_big_package) {
        zar::test_support::package_spec spec{.version = newest};
        spec.images.push_back({"main", newest, zar::test_support::bytes(big_package, 0xA5)});
        zar::test_support::cache_package("toven2", newest, zar::test_support::build_package(spec));
    }
    auto script = std::make_shared<zar::test_support::fake_script>();
    script->open = true;
    auto device = zar::test_support::fake_device("Orvix TOVEN 2 X60001", script,
                                                 &zar::core::device_type_infos.at(zarorv::DeviceType::OrvixTOVEN2));
    device->add_component(std::make_unique<zar::test_support::fake_updater>(
        std::vector<zar::core::component_info>{zar::test_support::chip("Main", "main", {1, 0, 0, 0})}));
    for (auto _ : state) {
        {
            zar::zel::fw_page page(device.get(), nullptr);
            page.load();
            benchmark::DoNotOptimize(page.package());
        }
        state.PauseTiming();
        settle_device_work();
        state.ResumeTiming();
    }
    if (with_big_package)
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * big_package));
    std::filesystem::remove_all(newest_folder);
}

void firmware_page_build(benchmark::State& state)
{
    page_build(state, false);
}
BENCHMARK(firmware_page_build)->Unit(benchmark::kMillisecond);

void firmware_page_build_64mib_package(benchmark::State& state)
{
    page_build(state, true);
}
BENCHMARK(firmware_page_build_64mib_package)->Unit(benchmark::kMillisecond);

void firmware_manager_download_128mib(benchmark::State& state)
{
    program();
    int most_posts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(zar::test_support::user_firmware_root() / download_version.to_string());
        zar::zel::fw_manager manager;
        // The list arrives from the manager's worker.
        zar::test_support::manager_idle(manager);
        for (QCheckBox* box : manager.remote_panel().boxes)
            box->setChecked(true);
        int posts = 0;
        QObject::connect(manager.progress_bar(), &QProgressBar::valueChanged, manager.progress_bar(),
                         [&posts] { ++posts; });
        state.ResumeTiming();
        manager.remote_panel().action->click();
        // Sleeps until the worker posts: a polling loop would burn the core the download needs.
        while (manager.busy() || !manager.remote_panel().action->isEnabled())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        most_posts = std::max(most_posts, posts);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * download_size));
    state.counters["posts"] = most_posts;
}
// The transfer runs on the manager's worker and the server's thread: measured by the clock, not
// by the waiting thread's processor time.
BENCHMARK(firmware_manager_download_128mib)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
