// The real program's main window against the zar-devsim program, through the device-sharing service.

#include "app/application/application.hpp"
#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"
#include "app/pages/info/info_page.hpp"
#include "app/pages/info/rtc_section.hpp"
#include "app/shell/device_connections.hpp"
#include "app/shell/error_page.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/combo_box.hpp"
#include "app/widgets/home_page.hpp"
#include "devsim/sfp/hid_socket_server.hpp"
#include "devsim/sfp/sfp_model.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/screenshot.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/e2e/devsim_process.hpp"
#include "tests/e2e/sfp_hid_socket.hpp"
#include "tests/support/scoped_env.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <QAbstractItemView>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <csignal>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using zar::test_support::eventually_gui;
using zar::test_support::save_screenshot;
using zar::test_support::settled;
using zar::zel::application;
using zar::zel::main_window;

namespace {

// These are the texts the selector must show. The serial at the end is the one passed to the
// simulator, so "toven2:X60001" on its command line is listed as "Orvix TOVEN 2 X60001".
const QString toven = "Orvix TOVEN 2 X60001";
const QString brelo = "Brelo 4-2 Y80001";

// Keeps the selector's order, so comparing the result checks the order as well as the names.
QStringList selector_entries(const main_window& window)
{
    QStringList entries;
    for (int i = 0; i < window.selector()->count(); ++i)
        entries << window.selector()->itemText(i);
    return entries;
}

// "<label> <value>" of each row of an information box.
QStringList rows_of(const QGroupBox* box)
{
    // The box must have a form layout with a QLabel in both columns of each row. The label text
    // brings its own colon, so "Serial Number:" and "X60001" give "Serial Number: X60001".
    QStringList rows;
    const auto* form = qobject_cast<const QFormLayout*>(box->layout());
    for (int row = 0; row < form->rowCount(); ++row) {
        const auto* label = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget());
        const auto* value = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::FieldRole)->widget());
        rows << label->text() + " " + value->text();
    }
    return rows;
}

} // namespace

// Each test sets up its simulators and the service endpoint first and then calls run_with, because
// the program looks for devices as it starts. The steps inside the lambda act as the user, and
// scripted_dialogs records the message boxes shown meanwhile.
class main_window_end_to_end_test : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test, passed or failed. The endpoint is process-wide and would otherwise
    // still name the port of a simulator that ended with its test.
    void cleanup() { zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint()); }

    // Follows one device from the first listing through connection and its Info page to the loss
    // of the service, then checks that the window is back on its home page with nothing connected.
    void a_device_connects_and_goes_when_the_stand_in_drops_it()
    {
        zar::test_support::user_folder user;
        // No value is given for the variable, so the result does not depend on what the calling
        // shell had set.
        const zar::test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
        zar::e2e::devsim_process devsim{{"--device", "toven2:X60001", "--device", "brelo4-2:Y80001"}};
        // The program's own discovery runs, asking this service in place of the default port.
        zarorv::Mobrel::setServiceEndpoint(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", devsim.port()));
        zar::test_support::scripted_dialogs dialogs;

        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                // The start listed them.
                QCOMPARE(selector_entries(window), QStringList({toven, brelo}));
                QVERIFY(window.tray()->log_view()->toPlainText().contains("Found 2 devices."));

                window.selector()->setCurrentText(toven);
                window.findChild<QPushButton*>("ConnectButton")->click();
                // Connecting goes on after the click returns, so the device is examined only once
                // the window has settled.
                QVERIFY(settled(window));
                zar::zel::device* connected = window.current_device();
                QVERIFY(connected != nullptr && connected->is_open());
                QCOMPARE(window.stack()->currentWidget(), zar::zel::view_of(*connected));
                QVERIFY(zar::zel::view_of(*connected)->built());
                QCOMPARE(window.page_state(), std::uint8_t(1));

                // The Info page, shown first, holds the simulator's hardware rows and its clock.
                zar::zel::info_page* info = nullptr;
                // Keeps the first info_page found; once info is set, later pages leave it
                // unchanged. It stays null if there is none, which the next check catches.
                for (zar::zel::page* made : zar::zel::view_of(*connected)->pages())
                    info = info != nullptr ? info : qobject_cast<zar::zel::info_page*>(made);
                QVERIFY(info != nullptr);
                QVERIFY(info->isVisible());
                // The page and its clock are read separately, so both must be idle before the rows
                // and the time are compared.
                QVERIFY(eventually_gui([&] { return !info->busy() && !info->clock()->busy(); }));
                QCOMPARE(
                    rows_of(info->section_box("Hardware")),
                    QStringList({"Bootloader Version: 2.1", "Hardware Revision: 5.0", "Manufacture Date: 11/5/2023",
                                 "PCB Serial: PCB-X60001", "Serial Number: X60001"}));
                // The time and offset change from run to run, so only their form is checked. The
                // offset may be negative, and the anchors rule out any extra text.
                QVERIFY(QRegularExpression(R"(^RTC: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d, offset: -?\d+ s$)")
                            .match(info->clock()->time_label()->text())
                            .hasMatch());
                // A fixed size keeps the picture independent of the screen, and the events are
                // processed so that the new layout is in place before it is taken.
                window.resize(1200, 800);
                QCoreApplication::processEvents();
                save_screenshot(window, "main_window_info_page");

                // Nothing is clicked after this: the program has to notice the loss by itself, so
                // the test waits for its device list to become empty.
                devsim.end(SIGTERM);
                QVERIFY(eventually_gui([&] { return application::instance().devices().empty(); }));
                QVERIFY(settled(window));
                // The connected device is reported once, by its disconnection; the other one by the
                // refresh that follows.
                QStringList boxes;
                for (const auto& shown : dialogs.seen)
                    boxes << shown.text;
                // The order matters here: the connected device comes first. Exactly two boxes also
                // proves that the refresh does not report it again.
                QCOMPARE(boxes, QStringList({toven + " can no longer be found", brelo + " can no longer be found"}));
                QCOMPARE(window.stack()->currentWidget(), static_cast<QWidget*>(window.home()));
                // Only the home page is left in the stack, so the lost device's view was removed
                // and not merely hidden.
                QCOMPARE(window.stack()->count(), 1);
                QVERIFY(window.connections().connected().isEmpty());
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        // A failed check inside the lambda returns from the lambda alone. The run still ends
        // normally, and its exit code is checked separately.
        QCOMPARE(code, 0);
    }

    // SFP modules in a carrier served on the HID socket are listed beside the service's devices.
    void sfp_modules_are_listed_shown_and_lost_with_their_carrier()
    {
        zar::test_support::user_folder user;
        const zar::test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
        zar::e2e::devsim_process devsim{{"--device", "toven2:X60001"}};
        zarorv::Mobrel::setServiceEndpoint(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", devsim.port()));
        // Declared before the server, which serves on its path, so it is also destroyed after the
        // server.
        const zar::e2e::sfp_hid_socket socket;
        zar::devsim::hid_socket_server server(socket.path());
        auto carrier = std::make_shared<zar::devsim::simulated_carrier>("KS0001");
        using zar::devsim::find_sfp_model;
        // Places in the carrier count from 1 but the listed names count from 0: the module put at
        // 1 appears as "[0]" and the one at 2 as "[1]".
        carrier->put(1, std::make_shared<zar::devsim::simulated_sfp_module>(*find_sfp_model("sfp-km-c"), "SC0001"));
        carrier->put(2, std::make_shared<zar::devsim::simulated_sfp_module>(*find_sfp_model("sfp-km-a"), "SA0001"));
        server.add(carrier);
        const QString km_c = "SFP-KM-C0 SC0001 [0]";
        const QString km_a = "SFP-KM-A SA0001 [1]";
        zar::test_support::scripted_dialogs dialogs;

        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                // The service's device comes first, followed by the modules in the order of their
                // places.
                QCOMPARE(selector_entries(window), QStringList({toven, km_c, km_a}));
                window.resize(1200, 800);
                window.selector()->setCurrentText(km_c);
                window.selector()->showPopup();
                QCoreApplication::processEvents();
                // The open list is a window of its own, so the picture is taken of the view's
                // window. It is closed again before the main window is pictured and the button
                // clicked.
                save_screenshot(*window.selector()->view()->window(), "main_window_sfp_modules_list");
                window.selector()->hidePopup();
                save_screenshot(window, "main_window_sfp_modules");

                window.findChild<QPushButton*>("ConnectButton")->click();
                QVERIFY(settled(window));
                zar::zel::device* connected = window.current_device();
                QVERIFY(connected != nullptr && connected->is_open());
                zar::zel::info_page* info = nullptr;
                for (zar::zel::page* made : zar::zel::view_of(*connected)->pages())
                    info = info != nullptr ? info : qobject_cast<zar::zel::info_page*>(made);
                QVERIFY(info != nullptr);
                QVERIFY(eventually_gui([&] { return !info->busy(); }));
                // The part number here is "SFP-KM-C", while the selector shows "SFP-KM-C0". The
                // date is also written differently from the one on the TOVEN's page.
                QCOMPARE(rows_of(info->section_box("Hardware")),
                         QStringList({"Hardware Revision: 1.0", "Manufacture Date: 2024-05-17", "Part Number: SFP-KM-C",
                                      "Serial Number: SC0001", "Vendor: Zarvane"}));
                QCOMPARE(rows_of(info->firmware_box()), QStringList({"MCHIP: 1.4"}));
                save_screenshot(window, "sfp_module_info_page");

                // Removing the carrier by its serial takes both modules at once. The refresh is
                // clicked here, and the selector afterwards has neither of them.
                server.remove("KS0001");
                window.findChild<QPushButton*>("RefreshButton")->click();
                QVERIFY(settled(window));
                QStringList boxes;
                for (const auto& shown : dialogs.seen)
                    boxes << shown.text;
                // Only the connected module's message is required; the number and order of boxes
                // are left open.
                QVERIFY(boxes.contains(km_c + " can no longer be found"));
                QCOMPARE(selector_entries(window), QStringList({toven}));
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        QCOMPARE(code, 0);
    }

    // The service stopped and started again with the same devices serves each on a new port. A
    // device listed before connects there; an open one whose link died with the old service is
    // reported gone once and then connects there too.
    void a_device_found_again_at_a_new_port_connects_there()
    {
        zar::test_support::user_folder user;
        const zar::test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
        const std::vector<std::string> arguments{"--device", "toven3:X70001", "--device", "toven2:X60001"};
        // Held in an optional so that the process can be ended and started again in the middle of
        // the test.
        std::optional<zar::e2e::devsim_process> devsim;
        devsim.emplace(arguments);
        // The first start picks the port and later starts are given the same one. The endpoint set
        // below therefore stays right, and only the ports of the devices change.
        const std::uint16_t port = devsim->port();
        zarorv::Mobrel::setServiceEndpoint(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", port));
        const QString toven3 = "Orvix TOVEN 3 X70001";
        zar::test_support::scripted_dialogs dialogs;
        const auto restart_service = [&] {
            // The old process is ended before the new one starts, since both use the same port.
            devsim.reset();
            devsim.emplace(arguments, port);
        };
        // Returns a bool so that each caller can wrap it in QVERIFY and stop at its own line. It
        // finds the device by name, which works for a newly made device object too.
        const auto connect_toven3 = [&](main_window& window) {
            window.selector()->setCurrentText(toven3);
            window.findChild<QPushButton*>("ConnectButton")->click();
            return settled(window) && window.current_device() != nullptr && window.current_device()->is_open();
        };

        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                // The program has already listed the devices at its start, so this makes the ports
                // it knows out of date before anything is connected.
                restart_service();
                window.findChild<QPushButton*>("RefreshButton")->click();
                QVERIFY(settled(window));
                QCOMPARE(selector_entries(window), QStringList({toven3, toven}));
                QVERIFY(connect_toven3(window));
                // No device was open during the first restart, so finding them at new ports must
                // not be reported as a loss.
                QVERIFY(dialogs.seen.isEmpty());

                // Whether this refresh or the link's own report of its end comes first, the
                // device is reported gone once.
                restart_service();
                window.findChild<QPushButton*>("RefreshButton")->click();
                // The message may come from the refresh or from the broken link, so its arrival is
                // awaited first. Settling afterwards gives a second, unwanted message time to
                // appear before the count.
                QVERIFY(eventually_gui([&] { return !dialogs.seen.isEmpty(); }));
                QVERIFY(settled(window));
                QCOMPARE(dialogs.seen.size(), qsizetype(1));
                QCOMPARE(dialogs.seen.front().text, toven3 + " can no longer be found");
                // Listed again as a new object, it may come after the device kept.
                QStringList listed = selector_entries(window);
                // Sorting makes the comparison independent of the order: "TOVEN 2" comes before
                // "TOVEN 3", whichever was listed first.
                listed.sort();
                QCOMPARE(listed, QStringList({toven, toven3}));
                QVERIFY(connect_toven3(window));
                // Still the one message from before, so connecting again reported nothing new.
                QCOMPARE(dialogs.seen.size(), qsizetype(1));
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        QCOMPARE(code, 0);
    }

    // The log pane keeps the height the user gave it while the device goes and comes back.
    void the_log_pane_keeps_its_size_while_a_device_goes_and_reconnects()
    {
        zar::test_support::user_folder user;
        const zar::test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
        std::optional<zar::e2e::devsim_process> devsim;
        devsim.emplace(std::vector<std::string>{"--device", "toven2:X60001"});
        zarorv::Mobrel::setServiceEndpoint(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", devsim->port()));
        zar::test_support::scripted_dialogs dialogs;
        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                window.resize(1200, 800);
                window.findChild<QPushButton*>("LogsButton")->click();
                // Lets the splitter lay out the newly opened pane, since the sizes read next are
                // the base for the sum below.
                QCoreApplication::processEvents();
                const QList<int> opened = window.splitter()->sizes();
                // The total is kept and only its division changes: sizes of 600 and 160 would
                // become 510 and 250.
                window.splitter()->setSizes({opened[0] + opened[1] - 250, 250});
                QCoreApplication::processEvents();
                // Read back because a splitter may adjust what it is given. The 250 is confirmed
                // first, and the whole list then serves as the reference for each later
                // comparison.
                const QList<int> chosen = window.splitter()->sizes();
                QCOMPARE(chosen[1], 250);
                window.selector()->setCurrentText(toven);
                window.findChild<QPushButton*>("ConnectButton")->click();
                QVERIFY(settled(window));
                QCOMPARE(window.splitter()->sizes(), chosen);
                devsim->end(SIGTERM);
                QVERIFY(eventually_gui([&] { return application::instance().devices().empty(); }));
                QVERIFY(settled(window));
                QCOMPARE(window.splitter()->sizes(), chosen);
                // No port is passed this time, so the new process may listen elsewhere and the
                // endpoint has to be set again before the refresh.
                devsim.emplace(std::vector<std::string>{"--device", "toven2:X60001"});
                zarorv::Mobrel::setServiceEndpoint(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", devsim->port()));
                window.findChild<QPushButton*>("RefreshButton")->click();
                QVERIFY(settled(window));
                window.selector()->setCurrentText(toven);
                window.findChild<QPushButton*>("ConnectButton")->click();
                QVERIFY(settled(window));
                QVERIFY(window.current_device() != nullptr && window.current_device()->is_open());
                QVERIFY(window.tray()->isVisible());
                // Compared after connecting, after the loss and after reconnecting, because the
                // stack's page changes each time and could push the pane to another height.
                QCOMPARE(window.splitter()->sizes(), chosen);
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        QCOMPARE(code, 0);
    }
};

// The class must be complete before the .moc file below, which holds its meta-object code.
ZAR_QTEST(main_window_end_to_end_test)
#include "main_window_end_to_end_test.moc"
