// The program quits through its main window while each kind of device work runs on a TOVEN 3: the
// simulated device keeps back its answer to the work's request and the window closes; the answer
// is let go only once the program has begun its stop, or, for a request the host soon gives up
// on, the work's own answer waits for the GUI thread. The program ends cleanly, with every piece of
// work and its answer over, and no device is closed while work on it waits for its answer.

#include "app/application/application.hpp"
#include "app/device_view/device_view.hpp"
#include "app/devices/device_work.hpp"
#include "app/navigation/page_viewer.hpp"
#include "app/progress/progress_window.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/support/main_window_steps.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/support/device/host_requests.hpp"
#include "tests/support/device/served_models.hpp"
#include "tests/support/eventually.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QThreadPool>
#include <atomic>
#include <cstddef>
#include <deque>
#include <thread>
#include <vector>

using zar::test_support::eventually_gui;
using zar::zel::application;
using zar::zel::main_window;

namespace quit_e2e {

const QString toven3 = "Orvix TOVEN 3 X70001";

// A piece of device work: the page whose button starts it (none: a toolbar button by its object
// name; no button: showing the page does), the request whose answer is kept back, what the boxes
// answer, whether the host waits for that answer longer than the quit takes (else it gives up
// within a fraction of a second, and the program quits with the work's answer queued), and whether
// a progress window of its own shows meanwhile.
struct device_work_case {
    const char* page;
    const char* button;
    zar::test_support::host_request held;
    bool host_waits;
    std::deque<bool> answers{};
    bool own_window = false;
};

const std::vector<device_work_case> works{
    {nullptr, "ReadSettingsButton", zar::test_support::requests::settings_read, false},
    {nullptr, "WriteSettingsButton", zar::test_support::requests::settings_write, true},
    {nullptr, "ApplyDefaultsButton", zar::test_support::requests::settings_defaults, true},
    {"Info", "Refresh details", zar::test_support::requests::hardware_info, false},
    {"Info", "Sync RTC", zar::test_support::requests::set_clock, false},
    {"Firmware", nullptr, zar::test_support::requests::component_versions, false},
    {"Linux Settings", "Refresh details", zar::test_support::requests::component_versions, false},
    {"Storage Disk", "Update Config", zar::test_support::requests::disk_details, false, {true}},
    {"Storage Disk", "Format Disk", zar::test_support::requests::format_progress, true, {true}, true},
};

QString work_name(const device_work_case& work)
{
    return QString(work.page != nullptr ? work.page : "Toolbar") + " " + work.button;
}

// Starts the work; false when its button is not there to press.
bool start_work(main_window& window, zar::zel::device_view& view, const device_work_case& work)
{
    if (work.page == nullptr) {
        auto* button = window.findChild<QPushButton*>(work.button);
        if (button == nullptr || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
    view.select_page(work.page);
    if (work.button == nullptr)
        return true;
    QPushButton* button = nullptr;
    if (!eventually_gui([&] {
            button = zar::test_support::shown_button(&view, work.button);
            return button != nullptr && button->isEnabled();
        }))
        return false;
    button->click();
    return true;
}

// Closes the progress windows that keep the program running after its main window has closed, as
// the user does to quit.
void close_progress_windows()
{
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        if (qobject_cast<zar::zel::progress_window*>(shown) != nullptr && shown->isVisible())
            shown->close();
    }
}

} // namespace quit_e2e

class quit_during_device_work_end_to_end_test : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint()); }

    void the_program_quits_cleanly_while_each_kind_of_device_work_runs_data()
    {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < quit_e2e::works.size(); ++i)
            QTest::newRow(qPrintable(quit_e2e::work_name(quit_e2e::works[i]))) << int(i);
    }

    void the_program_quits_cleanly_while_each_kind_of_device_work_runs()
    {
        QFETCH(int, index);
        const quit_e2e::device_work_case& work = quit_e2e::works.at(std::size_t(index));
        zar::test_support::user_folder user;
        zar::test_support::served_models served{{"toven3", "X70001"}};
        zar::test_support::served_model& device = served.at("X70001");
        zar::test_support::scripted_dialogs dialogs;
        // The answer kept back goes once the window has closed and the program has begun to stop.
        std::atomic<bool> quitting = false;
        std::thread releaser([&] {
            zar::test_support::eventually(
                [&] { return quitting.load() && application::instance().main_window() == nullptr; });
            device.hold.release();
        });
        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                const auto quit = qScopeGuard([&] {
                    if (work.own_window)
                        quit_e2e::close_progress_windows();
                    quitting = true;
                });
                QVERIFY(eventually_gui([&] { return window.selector()->count() == 1; }));
                zar::zel::device_view* view = zar::test_support::connect_listed(window, quit_e2e::toven3);
                QVERIFY(view != nullptr);
                if (work.page != nullptr)
                    QVERIFY(view->viewer()->pages().contains(work.page));
                // A page whose showing starts the work is shown only with the hold armed.
                if (work.page != nullptr && work.button != nullptr) {
                    view->select_page(work.page);
                    QVERIFY(zar::test_support::settled(window));
                }
                dialogs.answers = work.answers;
                device.hold.arm(work.held);
                QVERIFY(quit_e2e::start_work(window, *view, work));
                // Waited for without turning the event loop, so no answer of the work runs before the quit.
                QVERIFY(zar::test_support::eventually([&] { return device.hold.held() == 1; }));
                if (!work.host_waits) {
                    // The work gives up on its answer and hands its own to the GUI thread, which
                    // takes it after the window has closed.
                    window.close();
                    QVERIFY(QThreadPool::globalInstance()->waitForDone(zar::test_support::answer_wait_ms));
                    device.hold.release();
                }
                QVERIFY(zar::zel::device_work::instance().running());
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        quitting = true;
        releaser.join();
        QCOMPARE(code, 0);
        // Every answer has run, and the device was closed once the work on it had ended.
        QVERIFY(!zar::zel::device_work::instance().running());
        QCOMPARE(device.closes_while_held.load(), 0);
        QVERIFY(device.closes.load() > 0);
    }
};

ZAR_QTEST(quit_during_device_work_end_to_end_test)
#include "quit_during_device_work_end_to_end_test.moc"
