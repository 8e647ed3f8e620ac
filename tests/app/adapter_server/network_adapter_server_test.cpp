#include "app/adapter_server/adapter_server_box.hpp"
#include "app/adapter_server/network_adapter_server.hpp"
#include "app/application/application.hpp"
#include "app/shell/main_window.hpp"
#include "tests/app/support/no_devices.hpp"
#include "tests/app/support/qtest_registry.hpp"

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidgetAction>
#include <optional>

using namespace std::chrono_literals;
using zar::zel::network_adapter_server;

namespace {

// Time that moves only when the control sleeps.
class stepped_clock : public zar::zel::poll_clock {
public:
    time_point now() override { return current; }
    // Returns at once and only advances the stored time, so a five-second wait costs no real time.
    void sleep_for(std::chrono::milliseconds span) override { current += span; }

    std::chrono::steady_clock::duration elapsed() const { return current - time_point(); }

    // Starts at the clock's epoch, which is why elapsed can subtract a default time_point.
    time_point current{};
};

// A server that starts or stops a set time after it is told to, or never.
class stand_in_server : public zar::zel::server_platform {
public:
    explicit stand_in_server(std::shared_ptr<stepped_clock> clock) : clock_(std::move(clock)) {}

    bool installed() override { return is_installed; }
    bool running() override
    {
        // The change takes place when somebody asks, not by itself. With a 200 ms delay a poll at
        // 100 ms still sees the old state and one at 200 ms flips it; the reset makes it flip only
        // once per call.
        if (change_at && clock_->now() >= *change_at) {
            is_running = !is_running;
            change_at.reset();
        }
        return is_running;
    }
    bool launch() override
    {
        // Counted even when the call is set to fail, so tests can tell a refused call from one
        // that was not made.
        ++launches;
        return answer_to(start_delay);
    }
    bool request_stop() override
    {
        ++stop_requests;
        return answer_to(stop_delay);
    }

    bool is_installed = true;
    bool is_running = false;
    // Whether launch and request_stop report success. When false, no state change is planned
    // either.
    bool calls_work = true;
    // How long after the call the server changes state; never without a value.
    std::optional<std::chrono::milliseconds> start_delay = 0ms;
    // A value of 0ms still needs a later call to running before the change shows; reset() models a
    // server that accepts the call and then does nothing.
    std::optional<std::chrono::milliseconds> stop_delay = 0ms;
    int launches = 0;
    int stop_requests = 0;

private:
    bool answer_to(std::optional<std::chrono::milliseconds> delay)
    {
        // The due time is taken from the shared clock at the moment of the call. Without a delay
        // the call still reports success, which is the case that makes the control wait until its
        // limit.
        if (calls_work && delay)
            change_at = clock_->now() + *delay;
        return calls_work;
    }

    std::shared_ptr<stepped_clock> clock_;
    std::optional<stepped_clock::time_point> change_at;
};

// The parts of one test, wired together. Members are initialised in the order declared, so clock
// must stay first and server before control, and both must get the same clock or the planned
// change would never fall due.
struct rig {
    std::shared_ptr<stepped_clock> clock = std::make_shared<stepped_clock>();
    std::shared_ptr<stand_in_server> server = std::make_shared<stand_in_server>(clock);
    std::shared_ptr<network_adapter_server> control = std::make_shared<network_adapter_server>(server, clock);
};

zar::zel::adapter_server_box* tools_box(const zar::zel::main_window& window)
{
    for (QAction* menu : window.menuBar()->actions())
        if (menu->text() == "Tools")
            for (QAction* action : menu->menu()->actions())
                if (auto* widget_action = qobject_cast<QWidgetAction*>(action))
                    return qobject_cast<zar::zel::adapter_server_box*>(widget_action->defaultWidget());
    return nullptr;
}

// A user's click on the box's text, which toggles it when it is enabled.
void click_centre(zar::zel::adapter_server_box& box)
{
    // A box that was never shown or laid out is given its preferred size first, so that the centre
    // lies on its content.
    box.adjustSize();
    QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
}

} // namespace

class network_adapter_server_test : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { zar::zel::application::instance().devices().clear(); }

    void this_system_finds_no_server_and_disables_the_box()
    {
        const network_adapter_server control;
        QVERIFY(!control.installed());
        QVERIFY(!control.running());
        QVERIFY(!control.start());
        QVERIFY(!control.stop());
        const zar::zel::main_window window(nullptr, zar::test_support::without_devices());
        zar::zel::adapter_server_box* box = tools_box(window);
        QVERIFY(box != nullptr);
        QCOMPARE(box->text(), QString("Network Adapter Server"));
        QCOMPARE(box->contentsMargins(), QMargins(6, 4, 14, 4));
        QVERIFY(!box->isEnabled());
        QVERIFY(!box->isChecked());
    }

    void without_the_server_nothing_is_launched_and_the_box_cannot_be_toggled()
    {
        rig parts;
        parts.server->is_installed = false;
        QVERIFY(!parts.control->start());
        QVERIFY(!parts.control->stop());
        zar::zel::adapter_server_box box(parts.control, nullptr);
        QVERIFY(!box.isEnabled());
        click_centre(box);
        QVERIFY(!box.isChecked());
        // Neither counter can go below zero, so a zero sum means that neither call was made,
        // either by the control or by the click.
        QCOMPARE(parts.server->launches + parts.server->stop_requests, 0);
        // The control also has to give up without sleeping when nothing is installed.
        QCOMPARE(parts.clock->elapsed(), 0ns);
    }

    void box_starts_checked_when_the_server_runs()
    {
        rig parts;
        parts.server->is_running = true;
        const zar::zel::adapter_server_box box(parts.control, nullptr);
        QVERIFY(box.isEnabled());
        QVERIFY(box.isChecked());
    }

    void a_start_that_succeeds_after_three_seconds_returns_true_then()
    {
        rig parts;
        parts.server->start_delay = 3s;
        QVERIFY(parts.control->start());
        // The match is exact, so the control's sleeps must add up to 3 s: it has to poll at that
        // moment and return without another sleep.
        QCOMPARE(parts.clock->elapsed(), std::chrono::steady_clock::duration(3s));
        QCOMPARE(parts.server->launches, 1);
    }

    void waits_end_after_five_seconds_data()
    {
        QTest::addColumn<bool>("starting");
        QTest::newRow("start") << true;
        QTest::newRow("stop") << false;
    }
    void waits_end_after_five_seconds()
    {
        QFETCH(bool, starting);
        rig parts;
        // The server begins in the state opposite to the wanted one, so both rows have something
        // to wait for.
        parts.server->is_running = !starting;
        // With both delays empty the calls succeed but the state never changes, and only the time
        // limit can end the wait.
        parts.server->start_delay.reset();
        parts.server->stop_delay.reset();
        QVERIFY(!(starting ? parts.control->start() : parts.control->stop()));
        QCOMPARE(parts.clock->elapsed(), std::chrono::steady_clock::duration(5s));
    }

    void a_failed_call_returns_at_once()
    {
        rig parts;
        parts.server->calls_work = false;
        QVERIFY(!parts.control->start());
        // Set by hand, so that stop meets a running server and really makes its request.
        parts.server->is_running = true;
        QVERIFY(!parts.control->stop());
        // Covers both calls together: a refused launch and a refused stop request each return
        // without sleeping.
        QCOMPARE(parts.clock->elapsed(), 0ns);
        QCOMPARE(parts.server->launches, 1);
        QCOMPARE(parts.server->stop_requests, 1);
    }

    void toggling_a_running_server_stops_it_and_unchecks_the_box()
    {
        rig parts;
        parts.server->is_running = true;
        parts.server->stop_delay = 200ms;
        zar::zel::adapter_server_box box(parts.control, nullptr);
        click_centre(box);
        QCOMPARE(parts.server->stop_requests, 1);
        QCOMPARE(parts.server->launches, 0);
        // The field is read directly, without the poll that applies a due change, so it is false
        // only because the control itself polled after the 200 ms.
        QVERIFY(!parts.server->is_running);
        QVERIFY(!box.isChecked());
        QCOMPARE(parts.clock->elapsed(), std::chrono::steady_clock::duration(200ms));
    }

    void a_server_that_does_not_stop_leaves_the_box_checked_after_five_seconds()
    {
        rig parts;
        parts.server->is_running = true;
        parts.server->stop_delay.reset();
        zar::zel::adapter_server_box box(parts.control, nullptr);
        click_centre(box);
        QCOMPARE(parts.server->stop_requests, 1);
        // The click alone would have unchecked the box; it must show the server's real state again
        // once the wait has failed.
        QVERIFY(box.isChecked());
        QCOMPARE(parts.clock->elapsed(), std::chrono::steady_clock::duration(5s));
    }

    void toggling_a_stopped_server_starts_it_and_checks_the_box()
    {
        rig parts;
        parts.server->start_delay = 1s;
        zar::zel::main_window_setup setup = zar::test_support::without_devices();
        setup.adapter_server = parts.control;
        const zar::zel::main_window window(nullptr, setup);
        zar::zel::adapter_server_box* box = tools_box(window);
        QVERIFY(box->isEnabled());
        QVERIFY(!box->isChecked());
        click_centre(*box);
        QCOMPARE(parts.server->launches, 1);
        QVERIFY(box->isChecked());
        // One second passes because the click handler waits for the start to finish, so the box is
        // already right when the click returns.
        QCOMPARE(parts.clock->elapsed(), std::chrono::steady_clock::duration(1s));
    }
};

ZAR_QTEST(network_adapter_server_test)
#include "network_adapter_server_test.moc"
