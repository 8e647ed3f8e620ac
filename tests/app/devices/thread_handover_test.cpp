/*
 * Checks the rules for work that leaves the GUI thread: posted calls arrive in order on the
 * receiver's thread, results are dropped when their context is gone, and waiting returns only
 * after the work has. The work is held by atomic flags, so each test decides when it may end.
 * Whatever is handed back needs the event loop, which the tests run through the QTRY macros or
 * processEvents.
 */
#include "app/devices/device_work.hpp"
#include "app/devices/run_off_gui.hpp"
#include "app/devices/thread_handover.hpp"
#include "app/shell/device_tasks.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/support/eventually.hpp"

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class thread_handover_test : public QObject {
    Q_OBJECT

private slots:
    void calls_posted_from_another_thread_run_on_the_receivers_thread_in_order()
    {
        QObject receiver;
        std::vector<int> seen;
        bool all_on_gui = true;
        std::thread sender([&] {
            for (int i = 0; i < 100; ++i)
                zar::zel::post_to(&receiver, [&, i] {
                    // Runs on the receiver's thread alone, so seen and all_on_gui need no lock.
                    // The index is captured by value because the loop has moved on by the time the
                    // call runs.
                    all_on_gui = all_on_gui && QThread::currentThread() == receiver.thread();
                    seen.push_back(i);
                });
        });
        // The event loop does not run during the join, so the calls pile up in the queue and are
        // worked off in the wait below.
        sender.join();
        QTRY_COMPARE(seen.size(), std::size_t{100});
        for (int i = 0; i < 100; ++i)
            QCOMPARE(seen[static_cast<std::size_t>(i)], i);
        QVERIFY(all_on_gui);
    }

    void a_work_whose_context_went_hands_nothing_and_still_ends()
    {
        auto context = std::make_unique<QObject>();
        std::atomic<bool> release{false};
        bool handed = false;
        zar::zel::run_off_gui(
            context.get(),
            [&release] {
                zar::test_support::eventually([&] { return release.load(); });
                return 7;
            },
            [&handed](int) { handed = true; });
        QVERIFY(zar::zel::device_work::instance().running());
        // The context goes while the work is still held, so the 7 it returns has nobody to receive
        // it.
        context.reset();
        release = true;
        QTRY_VERIFY(!zar::zel::device_work::instance().running());
        // Gives a late hand-over one more chance to arrive before the test says there was none.
        QCoreApplication::processEvents();
        QVERIFY(!handed);
    }

    void waiting_for_the_tasks_returns_once_each_has_returned()
    {
        zar::zel::device_tasks tasks;
        std::atomic<bool> started{false};
        std::atomic<bool> release{false};
        std::atomic<bool> returned{false};
        tasks.run(
            &tasks, "Working...",
            [&] {
                started = true;
                zar::test_support::eventually([&] { return release.load(); });
                returned = true;
                return true;
            },
            [](bool) {});
        // wait() blocks this thread, so the release has to come from another one. It waits for the
        // task to start, so that the task is surely running when it is let go.
        std::thread releaser([&] {
            zar::test_support::eventually([&] { return started.load(); });
            release = true;
        });
        tasks.wait();
        QVERIFY(returned.load());
        releaser.join();
        // wait() does not cover the end of the busy state, which may still need the event loop.
        QTRY_VERIFY(!tasks.busy());
    }
};

ZAR_QTEST(thread_handover_test)
#include "thread_handover_test.moc"
