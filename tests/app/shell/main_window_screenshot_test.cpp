// Pictures of the main window for people checking the look; nothing is compared.

#include "app/application/application.hpp"
#include "app/progress/fw_progress_window.hpp"
#include "app/shell/device_connections.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/pages/info_fixtures.hpp"
#include "tests/app/support/fake_device.hpp"
#include "tests/app/support/no_devices.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/screenshot.hpp"
#include "tests/app/support/settle.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QStyleFactory>
#include <QTest>

using zar::test_support::save_screenshot;
using zar::zel::main_window;

namespace {

// The four tests that save the main window use this size, so their pictures are laid out alike.
// firmware_loader_part_way saves only the loader and leaves its window at its own size.
const QSize window_size(1200, 760);

zar::zel::main_window_setup two_devices()
{
    // The discovery function captures nothing and builds new devices on each call, so the returned
    // setup does not depend on this function's locals and may be used for more than one refresh.
    zar::zel::main_window_setup setup;
    setup.discovery = [] {
        zar::zel::device_list found;
        found.push_back(zar::test_support::fake_device("Orvix TOVEN 2 X60001", false));
        found.push_back(zar::test_support::fake_device("Brelo 4-2 Y80001", false));
        return found;
    };
    return setup;
}

} // namespace

// Each test brings a window into one state and writes it out with save_screenshot. The QVERIFY
// lines judge no looks; they only make sure that the state has been reached before the picture is
// taken.
class main_window_screenshot_test : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. Fusion is drawn by Qt itself rather than by the platform's
    // native style, which keeps the pictures comparable between machines. The application takes
    // ownership of the style object.
    void initTestCase() { QApplication::setStyle(QStyleFactory::create("fusion")); }
    // The device list belongs to the application singleton and outlives each test's window, so
    // without this the next test would start with the devices of the last one.
    void cleanup() { zar::zel::application::instance().devices().clear(); }

    void home_page_without_devices()
    {
        main_window window(nullptr, zar::test_support::without_devices());
        window.resize(window_size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.refresh_devices();
        save_screenshot(window, "main_window_home_no_devices");
    }

    void home_page_with_devices_and_the_error_tray()
    {
        main_window window(nullptr, two_devices());
        // A fixed clock gives the tray the same time stamps in every run. It has to be in place
        // before refresh_devices, which already logs how many devices it found.
        window.tray()->set_clock([] { return QDateTime(QDate(2026, 1, 15), QTime(9, 30, 0)); });
        window.resize(window_size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.refresh_devices();
        window.tray()->log("Opening Orvix TOVEN 2 X60001");
        window.add_error("Settings of Brelo 4-2 Y80001 were read slowly", true, {});
        // The false makes this an error, where the true above made a warning. An error opens the
        // tray by itself, so no click on the logs button is needed. The callback is empty because
        // only its label is wanted in the picture.
        window.add_error("Failed to connect to device, see View Logs for details", false, {[] {}, "Refresh"});
        save_screenshot(window, "main_window_home_error_tray");
    }

    void listed_devices_with_their_status_dots()
    {
        zar::zel::main_window_setup setup;
        auto connected = std::make_shared<zar::test_support::fake_script>();
        zar::test_support::answer_gate gate;
        // The script is shared with every device this function builds, while the gate is captured
        // by reference, so discovery may run only as long as this test's locals exist.
        setup.discovery = [connected, &gate] {
            zar::zel::device_list found;
            found.push_back(zar::test_support::fake_device("Orvix TOVEN 2 X60001", connected));
            auto rows = std::make_unique<zar::test_support::fake_hardware_info>(gate);
            rows->set_rows({{"Hardware",
                             {{"Serial Number", "X60001"},
                              {"PCB Serial", "PCB-X60001"},
                              {"Manufacture Date", "11/5/2023"},
                              {"Hardware Revision", "5.0"}}},
                            {"Network/IO", {{"MAC Address (Ethernet 01)", "02:00:5a:88:ea:01"}}}});
            found.back()->add_component(std::move(rows));
            auto clock = std::make_unique<zar::test_support::fake_clock>(gate);
            clock->run(std::chrono::seconds(-90));
            found.back()->add_component(std::move(clock));
            found.push_back(zar::test_support::fake_device("Brelo 4-2 Y80001", false));
            found.push_back(zar::test_support::fake_device("Tesk-Morvane 2 Z50001", false));
            return found;
        };
        main_window window(nullptr, setup);
        window.resize(window_size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.refresh_devices();
        // Connecting goes on after toggle_connect returns. The picture must wait for settled, or
        // it would show a half-open device.
        window.connections().toggle_connect();
        QVERIFY(zar::test_support::settled(window));
        window.selector()->showPopup();
        // The popup of a combo box is a top-level window of its own, so it is waited for and saved
        // separately from the main window.
        QWidget* list = window.selector()->view()->window();
        QVERIFY(QTest::qWaitForWindowExposed(list));
        save_screenshot(*list, "device_selector_status_dots");
        window.selector()->hidePopup();
        save_screenshot(window, "main_window_connected_device");
    }

    void firmware_loader_while_a_connection_re_flashes()
    {
        zar::zel::main_window_setup setup;
        auto reflashing = std::make_shared<zar::test_support::fake_script>();
        reflashing->open_reports = {{zarorv::Device::OpenStatusType(2), "Writing firmware image 1 of 2", 0.37}};
        // Holding the open keeps the connection in progress after its one report, so the loader
        // stays up for as long as the pictures need it.
        reflashing->hold_open = true;
        setup.discovery = [reflashing] {
            zar::zel::device_list found;
            found.push_back(zar::test_support::fake_device("Orvix TOVEN 2 X60001", reflashing));
            return found;
        };
        main_window window(nullptr, setup);
        window.resize(window_size);
        window.show();
        window.refresh_devices();
        window.connections().toggle_connect();
        auto* loader = window.fw_loader();
        // The report arrives while the event loop runs, so it is polled for. Visibility alone is
        // not enough, as the loader could be up before its status text is.
        QVERIFY(zar::test_support::eventually_gui(
            [&] { return loader->isVisible() && loader->status_label()->text() == "Writing firmware image 1 of 2"; }));
        QVERIFY(QTest::qWaitForWindowExposed(loader));
        save_screenshot(*loader, "firmware_loader_reflash_on_connect");
        save_screenshot(window, "main_window_busy_connecting");
        // The open has to be let go and finished before the locals go out of scope; otherwise the
        // window would be torn down in the middle of a connection.
        reflashing->hold_open = false;
        QVERIFY(zar::test_support::settled(window));
    }

    void firmware_loader_part_way()
    {
        // The main window is never shown here. The loader is fed directly through update_status,
        // with no device or connection behind it.
        main_window window(nullptr, zar::test_support::without_devices());
        auto* loader = window.fw_loader();
        loader->show();
        QVERIFY(QTest::qWaitForWindowExposed(loader));
        loader->update_status(2, "Writing firmware image 2 of 3", 0.42);
        save_screenshot(*loader, "firmware_loader_progress");
        loader->hide();
    }
};

// The class has Q_OBJECT and is declared in a source file, so the moc output has to be included
// after it.
ZAR_QTEST(main_window_screenshot_test)
#include "main_window_screenshot_test.moc"
