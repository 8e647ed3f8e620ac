// Pictures of the firmware page, the firmware manager, their boxes and the loader for people
// checking the look, in both themes; nothing is compared.

#include "app/dialogs/qt_dialogs.hpp"
#include "app/firmware/fw_manager.hpp"
#include "app/progress/fw_progress_window.hpp"
#include "app/shell/main_window.hpp"
#include "tests/app/pages/fw_page_fixtures.hpp"
#include "tests/app/support/firmware_cache.hpp"
#include "tests/app/support/firmware_server.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/screenshot.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/support/firmware/fw_bin_writer.hpp"
#include "tests/support/firmware/ief_writer.hpp"

#include <QCheckBox>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using zar::core::fw_version;
using zar::test_support::cache_package;
using zar::test_support::chip;
using zar::test_support::firmware_device;
using zar::test_support::loaded_page;
using zar::test_support::package_of;
using zar::test_support::run_with;
using zar::test_support::save_screenshot;
using zar::test_support::scripted_dialogs;
using zar::test_support::user_folder;
namespace type = zarorv::DeviceType;

namespace fw_shots {

const fw_version shot_version{3, 4, 5, 6};

// The second value becomes the end of the picture's name, so "firmware_page_locked" gives
// "firmware_page_locked_light" and "firmware_page_locked_dark".
const std::pair<int, const char*> themes[] = {{zar::test_support::light_theme, "light"},
                                              {zar::test_support::dark_theme, "dark"}};

// One picture per theme, named "<name>_<theme>".
void shoot_both(QWidget& widget, const QString& name)
{
    // The same widget is pictured twice, so its state must hold still across both rounds. The dark
    // look stays in force after the loop, until the next call or cleanupTestCase changes it.
    for (const auto& [theme, suffix] : themes) {
        zar::test_support::use_theme_look(theme);
        save_screenshot(widget, name + "_" + suffix);
    }
}

void show_page(zar::zel::fw_page& page)
{
    // The fixed size keeps pictures of the page comparable between runs. Waiting for exposure
    // matters because show() only asks for the window, and the picture should be of one that is
    // really up.
    page.resize(900, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
}

std::vector<zar::core::component_info> toven_chips()
{
    return {chip("Main", "toven2_main_ief", {4, 2, 0, 0}), chip("Core", "toven2_core_ief", {1, 2, 0, 3}),
            chip("Linux Flash", "linux", {1, 0, 0, 0}), chip("Sensor", "toven2_sensor_ief", {2, 0, 0, 0})};
}

} // namespace fw_shots

using namespace fw_shots;

// Each test sets up its files or server first, starts the program through run_with, waits for
// background work to end and then calls shoot_both. The checks guard that the scene was reached;
// how it looks is left to the person viewing the pictures.
class fw_page_screenshot_test : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once after the last test, which undoes the theme that shoot_both left
    // behind.
    void cleanupTestCase() { zar::test_support::drop_theme_look(); }

    void firmware_page_with_red_rows()
    {
        const user_folder home;
        scripted_dialogs dialogs;
        run_with([&](zar::zel::main_window&) {
            // The package has to be in the cache before loaded_page runs, since the page picks its
            // version from what it finds there. It has no image for Linux Flash.
            cache_package("toven2", shot_version,
                          package_of(shot_version, {{"toven2_main_ief", {4, 3, 0, 0}},
                                                    {"toven2_core_ief", {1, 2, 0, 0}},
                                                    {"toven2_sensor_ief", {2, 0, 0, 0}}}));
            firmware_device device(type::OrvixTOVEN2, toven_chips());
            auto page = loaded_page(*device.device);
            show_page(*page);
            shoot_both(*page, "firmware_page_red_rows");
        });
    }

    void firmware_page_under_a_lock()
    {
        const user_folder home;
        scripted_dialogs dialogs;
        // The image has the 4.2 that the Main chip reports, so that row agrees with the lock. Core
        // and Sensor have no image in it.
        const auto ief = zar::test_support::build_ief({.major = 4, .minor = 2, .trailing = {0}});
        const auto lock = zar::test_support::write_bytes(
            home.folder.path() / "FW.bin",
            zar::test_support::build_fw_bin({.version_text = "4.2.0.0",
                                             .entries = {zar::test_support::fw_bin_entry0(),
                                                         zar::test_support::fw_bin_image("toven2_main_ief", ief)}}));
        // The lock reaches the program through its command line, so the file must be written
        // before run_with starts.
        run_with(
            [&](zar::zel::main_window&) {
                firmware_device device(type::OrvixTOVEN2, toven_chips());
                auto page = loaded_page(*device.device);
                show_page(*page);
                shoot_both(*page, "firmware_page_locked");
            },
            {"zar-zel", "--fwbin", QString::fromStdString(lock.string())});
    }

    void firmware_page_with_accessories()
    {
        const user_folder home;
        scripted_dialogs dialogs;
        run_with([&](zar::zel::main_window&) {
            cache_package("tesknorrel", shot_version, package_of(shot_version, {{"norrel_main_ief", {3, 4, 0, 0}}}));
            firmware_device device(type::TeskNorrel, {chip("Main", "norrel_main_ief", {3, 4, 0, 0})},
                                   "Tesk-Norrel N10001");
            // The accessory goes into the device before the page is built, because the page
            // decides on its accessory section from the components it finds.
            device.device->add_component(std::make_unique<zar::test_support::fake_accessory_flasher>(
                std::unordered_map<std::uint32_t, zar::core::accessory_flasher::accessory_info>{
                    {1, {.max_size = 0xFFFFFFFF, .name = "SFP Module 1"}}}));
            auto page = loaded_page(*device.device);
            // Accessory versions are read in the background. Without the wait the picture could be
            // taken before the version text has arrived.
            page->refresh_fw_info();
            zar::test_support::eventually_gui([&] { return !page->busy(); });
            show_page(*page);
            shoot_both(*page, "firmware_page_accessories");
        });
    }

    void firmware_page_with_variants()
    {
        const user_folder home;
        scripted_dialogs dialogs;
        run_with([&](zar::zel::main_window&) {
            cache_package("teskmorvane2", shot_version, package_of(shot_version, {{"morvane2_ief", {3, 4, 0, 0}}}));
            firmware_device device(type::TeskMorvane2, {chip("Main", "morvane2_ief", {3, 3, 0, 0})},
                                   "Tesk-Morvane 2 M20001");
            // The last argument is the running variant, here 2, which the map calls SerDes. The
            // chip runs 3.3 against 3.4 in the package, so the row shows a difference next to the
            // variant list.
            device.device->add_component(std::make_unique<zar::test_support::fake_variant_selector>(
                std::map<std::string, std::uint32_t>{{"Ethernet", 1}, {"SerDes", 2}}, 2));
            auto page = loaded_page(*device.device);
            show_page(*page);
            shoot_both(*page, "firmware_page_variants");
        });
    }

    void firmware_manager_tabs_and_a_download()
    {
        zar::test_support::firmware_server remote;
        scripted_dialogs dialogs;
        remote.manifest(R"({"release":{"3.4.5.6":["toven3","brlo4"]},"beta":{"3.5.0.1":["toven3"]}})");
        const auto content = package_of(shot_version, {{"main", shot_version}});
        // The answer holds the whole package but sends half of it and then stalls: of 1000 bytes,
        // 500 would arrive. That freezes the download part way, so both themes can be pictured
        // with the same progress.
        zar::test_support::http_test_response half;
        half.body = std::string(content.begin(), content.end());
        half.sent_bytes = content.size() / 2;
        half.stall = true;
        remote.route("toven3", shot_version, half);
        run_with([&](zar::zel::main_window& window) {
            cache_package("toven2", shot_version, content);
            window.open_fw_manager();
            zar::zel::fw_manager& manager = *window.firmware_manager();
            // The versions on offer come from the server's manifest, so the manager must be done
            // fetching before one is chosen.
            QVERIFY(zar::test_support::manager_idle(manager));
            manager.remote_panel().versions->setCurrentIndex(1);
            shoot_both(manager, "firmware_manager_remote");
            // Tab 1 holds the local panel and tab 0 the remote one; the indexes must follow any
            // change in the order of the tabs.
            manager.tabs()->setCurrentIndex(1);
            manager.local_panel().select_all->setChecked(true);
            shoot_both(manager, "firmware_manager_local");
            manager.tabs()->setCurrentIndex(0);
            // Every box is set one way or the other, so one that was already ticked is cleared and
            // just the device with the stalled route is downloaded.
            for (QCheckBox* box : manager.remote_panel().boxes)
                box->setChecked(box->text() == "Orvix TOVEN 3");
            manager.remote_panel().action->click();
            // A value above 0 shows that bytes have arrived. Taking the picture straight after the
            // click could catch an empty bar.
            QVERIFY(zar::test_support::eventually_gui([&] { return manager.progress_bar()->value() > 0; }));
            shoot_both(manager, "firmware_manager_downloading");
            manager.close();
        });
    }

    void firmware_manager_without_its_server()
    {
        const user_folder home;
        // This must come before the program runs, so that the manager's first request already
        // fails. The package cached below still gives the local side something to list.
        zar::test_support::unreachable_firmware_server(home);
        scripted_dialogs dialogs;
        run_with([&](zar::zel::main_window& window) {
            cache_package("toven2", shot_version, package_of(shot_version, {{"main", shot_version}}));
            window.open_fw_manager();
            QVERIFY(zar::test_support::manager_idle(*window.firmware_manager()));
            shoot_both(*window.firmware_manager(), "firmware_manager_unreachable");
            window.firmware_manager()->close();
        });
    }

    void firmware_manager_given_an_error_page()
    {
        zar::test_support::firmware_server remote;
        // An error status with a page of HTML in place of the manifest, as a busy web server may
        // send. The route has to be in place before the manager opens and asks for it.
        zar::test_support::http_test_response page;
        page.status = 503;
        page.body = "<html><body>Busy</body></html>";
        remote.server.route("/fw/2/manifest.json", page);
        scripted_dialogs dialogs;
        run_with([&](zar::zel::main_window& window) {
            window.open_fw_manager();
            QVERIFY(zar::test_support::manager_idle(*window.firmware_manager()));
            shoot_both(*window.firmware_manager(), "firmware_manager_error_page");
            window.firmware_manager()->close();
        });
    }

    void firmware_boxes_and_the_loader()
    {
        const user_folder home;
        scripted_dialogs dialogs;
        run_with([&](zar::zel::main_window& window) {
            // The box functions build the boxes without running them, so they can be shown with
            // show(), which returns at once. Nobody has to answer them for the test to go on.
            auto offer = zar::zel::offer_box(
                nullptr, "No Firmware Available",
                "No compatible firmware present. Open the firmware manager to download or import compatible "
                "firmware.",
                "Open Firmware Manager");
            auto ask = zar::zel::ask_box(
                nullptr, "Firmware Already Present",
                "Firmware 3.4.5.6 for 'toven3' is already present in the local cache. Overwrite it?",
                QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll, QMessageBox::Yes);
            auto warning = zar::zel::warning_box(nullptr, "Import Failed",
                                                 "Some files could not be imported:\n\nabc.bin: does not match any "
                                                 "known device firmware ID\ntoven2.bin: not a valid firmware package");
            // The list borrows the boxes, which stay owned by the three variables above until the
            // lambda ends. A braced list needs one element type, so all three functions must
            // return the same kind of pointer.
            for (const auto& [box, name] :
                 {std::pair{offer.get(), "firmware_no_firmware_box"}, std::pair{ask.get(), "firmware_overwrite_box"},
                  std::pair{warning.get(), "firmware_import_failed_box"}}) {
                box->show();
                shoot_both(*box, name);
            }
            // The loader belongs to the main window, so it is borrowed here, cleared of earlier
            // state, filled before it is shown and hidden again afterwards.
            zar::zel::fw_progress_window& loader = *window.fw_loader();
            loader.reset();
            loader.update_status(2, "Writing firmware to Main", 0.42);
            loader.show();
            shoot_both(loader, "firmware_loader_mid_flash");
            loader.hide();
        });
    }
};

// Because the Q_OBJECT class lives in a .cpp file, its moc output has to be included below, after
// the class is complete.
ZAR_QTEST(fw_page_screenshot_test)
#include "fw_page_screenshot_test.moc"
