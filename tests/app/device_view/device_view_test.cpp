/*
 * Connects a main window to a fake device and follows the device view from its first settings read
 * to its finished pages. connected_view does the shared setup, and its members let a test hold
 * back one stage: reads for the settings, gate for the hardware rows, script for unplugging. The
 * reads run off the GUI thread, so the tests hold a stage, check the state in between, release it
 * and then run the event loop until the window has settled.
 */
#include "app/application/application.hpp"
#include "app/device_view/device_view.hpp"
#include "app/devices/device_work.hpp"
#include "app/devices/gui_component.hpp"
#include "app/navigation/page_viewer.hpp"
#include "app/pages/info/info_page.hpp"
#include "app/shell/device_connections.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/pages/info_fixtures.hpp"
#include "tests/app/support/fake_device.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/settle.hpp"

#include <QStackedWidget>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

using zar::test_support::fake_settings_script;
using zar::zel::application;
using zar::zel::main_window;

namespace {

// Also the key under which the application lists the device, so the lookup by name further down
// uses the same text.
const QString viewed_toven = "Orvix TOVEN 2 X60001";

// A window listing one TOVEN 2, being connected, whose settings reads answer `read_result` and whose
// hardware rows pass `gate`.
struct connected_view {
    explicit connected_view(bool read_result)
    {
        // Set before the window exists, so the answer is in place before anything can be read.
        reads->read_result = read_result;
        // Captures this, so a connected_view must stay at one address for as long as its window
        // can ask for devices.
        setup.discovery = [this] {
            zar::zel::device_list found;
            found.push_back(zar::test_support::fake_device(viewed_toven.toStdString(), script));
            zar::test_support::add_fake_settings(*found.back(), reads);
            found.back()->add_component(std::make_unique<zar::test_support::fake_hardware_info>(gate));
            return found;
        };
        window = std::make_unique<main_window>(nullptr, setup);
        // Discovery has to come first: it lists the one device that toggle_connect then connects.
        window->refresh_devices();
        window->connections().toggle_connect();
    }
    // The gate is opened first because a test that fails with it closed would leave a reader
    // waiting, and settled() would then wait for work that cannot end.
    ~connected_view()
    {
        gate.open();
        zar::test_support::settled(*window);
    }

    // Follows the current device without a check, so it may be called only while a device is
    // selected.
    zar::zel::device_view* view() const { return zar::zel::view_of(*window->current_device()); }

    std::shared_ptr<zar::test_support::fake_script> script = std::make_shared<zar::test_support::fake_script>();
    std::shared_ptr<fake_settings_script> reads = std::make_shared<fake_settings_script>();
    zar::zel::main_window_setup setup;
    zar::test_support::answer_gate gate;
    // Declared last and therefore destroyed first, while the gate and the scripts its devices use
    // still exist.
    std::unique_ptr<main_window> window;
};

class device_view_test : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row. The devices belong to the
    // application, not to the window, and would otherwise carry over into the next test.
    void cleanup() { application::instance().devices().clear(); }

    // A page inside the view reads as a task of the window, which shows it busy; a page outside
    // any view reads on the pool alone.
    void a_page_task_is_its_windows_task_inside_a_view_data()
    {
        QTest::addColumn<bool>("inside");
        QTest::newRow("inside the view") << true;
        QTest::newRow("outside any view") << false;
    }

    void a_page_task_is_its_windows_task_inside_a_view()
    {
        QFETCH(bool, inside);
        connected_view made(true);
        // The first read must be over, or the busy state checked below could come from it and not
        // from the task started here.
        QVERIFY(zar::test_support::settled(*made.window));
        QWidget outside;
        QWidget* from = inside ? new QWidget(made.view()) : &outside;
        // Shared with the task, which a failing check leaves behind; the guard releases it then.
        auto release = std::make_shared<std::atomic<bool>>(false);
        auto answered = std::make_shared<bool>(false);
        // Holds no object but still runs its deleter when it goes out of scope, including when a
        // failing check returns early. It is declared after made, so the task is released before
        // made's destructor waits for the window to settle.
        const std::shared_ptr<void> releasing(nullptr, [release](void*) { *release = true; });
        zar::zel::device_view::run_task(
            from, "Reading the module...",
            [release] {
                while (!*release)
                    std::this_thread::yield();
                return true;
            },
            [answered](bool done) { *answered = done; });
        // Device work is running in both rows. What differs is whether the window counts it as its
        // own task.
        QVERIFY(zar::zel::device_work::instance().running());
        QCOMPARE(made.window->tasks().busy(), inside);
        if (inside)
            QCOMPARE(made.window->tasks().doing(), QString("Reading the module..."));
        *release = true;
        QVERIFY(zar::test_support::eventually_gui([&] { return *answered; }));
        QVERIFY(!made.window->tasks().busy());
    }

    void the_view_is_disabled_until_its_settings_have_been_read()
    {
        connected_view made(true);
        made.reads->hold_read = true;
        // Waits until the read has begun. It is held there, so the checks that follow see the view
        // in the middle of loading and do not depend on timing.
        QVERIFY(zar::test_support::eventually_gui([&] { return made.reads->reads == 1; }));
        QVERIFY(made.view()->loading());
        QVERIFY(!made.view()->isEnabled());
        QVERIFY(made.window->tasks().busy());

        made.reads->hold_read = false;
        QVERIFY(zar::test_support::settled(*made.window));

        // Still one: finishing the load did not start a second read.
        QCOMPARE(made.reads->reads.load(), 1);
        QVERIFY(made.view()->built());
        QVERIFY(!made.view()->loading());
        QVERIFY(made.view()->isEnabled());
        QVERIFY(made.view()->viewer() != nullptr);
        QCOMPARE(made.window->stack()->currentWidget(), static_cast<QWidget*>(made.view()));
    }

    void a_failed_first_read_gives_no_settings_page()
    {
        connected_view made(false);
        QVERIFY(zar::test_support::settled(*made.window));
        QCOMPARE(made.reads->reads.load(), 1);
        // A failed read still ends the loading. The view is built without a settings page instead
        // of staying disabled.
        QVERIFY(made.view()->built());
        QVERIFY(made.view()->settings_page() == nullptr);
        // The Info page alone, shown first.
        QCOMPARE(made.view()->pages().size(), std::size_t(1));
        auto* info = qobject_cast<zar::zel::info_page*>(made.view()->pages().front());
        QVERIFY(info != nullptr);
        QCOMPARE(made.view()->viewer()->stack()->currentWidget(), static_cast<QWidget*>(info));
    }

    void a_disconnection_while_the_info_page_reads_waits_for_the_read()
    {
        zar::test_support::scripted_dialogs dialogs;
        connected_view made(true);
        // With the gate closed the view can finish building, but the Info page is left waiting for
        // its hardware rows. That is the moment at which the device is unplugged.
        made.gate.close();
        QVERIFY(zar::test_support::eventually_gui([&] { return made.view()->built(); }));
        auto* info = qobject_cast<zar::zel::info_page*>(made.view()->pages().front());
        QVERIFY(info->busy());

        made.script->unplug();
        // Gives the disconnection its chance to be handled. The two checks after it show that no
        // box came up and that the device is still listed while the page reads.
        QCoreApplication::processEvents();
        QVERIFY(dialogs.seen.isEmpty());
        QVERIFY(application::instance().devices().contains(viewed_toven));

        made.gate.open();
        QVERIFY(zar::test_support::settled(*made.window));
        // Once the read is over, the postponed disconnection goes through and is reported a single
        // time.
        QCOMPARE(dialogs.seen.size(), 1);
        QCOMPARE(dialogs.seen[0].text, viewed_toven + " can no longer be found");
    }

    void a_rebuild_asked_for_during_a_rebuild_joins_it()
    {
        connected_view made(true);
        made.reads->hold_read = true;
        QVERIFY(zar::test_support::eventually_gui([&] { return made.reads->reads == 1; }));
        // Both requests arrive while the first read is held, one naming a page and one not. A
        // count of 1 at the end shows that neither started a read of its own.
        made.view()->reload_gui("Firmware");
        made.view()->reload_gui();
        made.reads->hold_read = false;
        QVERIFY(zar::test_support::settled(*made.window));
        QCOMPARE(made.reads->reads.load(), 1);
        QVERIFY(made.view()->built());
    }
};

} // namespace

ZAR_QTEST(device_view_test)
#include "device_view_test.moc"
