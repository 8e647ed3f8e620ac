/*
 * Tests the progress window by itself and then the firmware loader that the main window owns. A
 * status report carries a kind, a text and an optional fraction, and together these decide the
 * bar's value, its range and whether the window counts as failed. The later tests cover closing: a
 * plain window just signals it, while the loader must also enable the main window again and refuse
 * to close during a flash. Message boxes are recorded by scripted_dialogs, so none waits for a
 * user.
 */
#include "app/application/meta_types.hpp"
#include "app/progress/fw_progress_window.hpp"
#include "app/progress/progress_window.hpp"
#include "app/shell/main_window.hpp"
#include "tests/app/support/no_devices.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/window_spots.hpp"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using zar::zel::progress_window;

class progress_window_test : public QObject {
    Q_OBJECT

private slots:
    void starts_reset_with_its_title()
    {
        const progress_window window("Formatting disks");
        QCOMPARE(window.title_label()->text(), QString("Formatting disks"));
        // QProgressBar takes one below its minimum as having no progress yet, so with a minimum of
        // 0 the reset value is -1.
        QCOMPARE(window.progress_bar()->value(), -1);
        QCOMPARE(window.status_label()->text(), QString());
        QVERIFY(!window.failed());
        QCOMPARE(window.progress_bar()->property("failed").toBool(), false);
        QCOMPARE(window.progress_bar()->objectName(), QString("firmwareProgress"));
    }

    // The expected value is the fraction times 100, rounded: 0.125 gives 12.5 and so 13, and
    // -0.004 gives -0.4 and so 0, which isn't a failure. Only a value that is still negative after
    // rounding fails, as -0.01 does with -1.
    void update_status_sets_value_and_failure_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<std::optional<double>>("progress");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("failed_look");
        QTest::newRow("zero") << 2 << std::optional<double>(0.0) << 0 << 100 << false << false;
        QTest::newRow("half") << 2 << std::optional<double>(0.5) << 50 << 100 << false << false;
        QTest::newRow("rounds half away from zero") << 2 << std::optional<double>(0.125) << 13 << 100 << false << false;
        QTest::newRow("small negative rounds to zero")
            << 2 << std::optional<double>(-0.004) << 0 << 100 << false << false;
        QTest::newRow("negative fails") << 2 << std::optional<double>(-0.01) << -1 << 100 << true << true;
        // With its minimum and maximum both 0, QProgressBar shows a moving busy indicator.
        QTest::newRow("no value is busy") << 2 << std::optional<double>() << -1 << 0 << false << false;
        // A report of kind 3 fails the window whatever its fraction: the 0.7 is ignored, the bar
        // stays at its reset value and its "failed" property isn't set.
        QTest::newRow("failure kind") << 3 << std::optional<double>(0.7) << -1 << 100 << true << false;
    }

    void update_status_sets_value_and_failure()
    {
        QFETCH(int, type);
        QFETCH(std::optional<double>, progress);
        QFETCH(int, value);
        QFETCH(int, maximum);
        QFETCH(bool, failed);
        QFETCH(bool, failed_look);
        progress_window window("Flashing firmware");

        window.update_status(type, "<b>step</b>", progress);

        QCOMPARE(window.status_label()->text(), QString("<b>step</b>"));
        // The step text comes with markup in it and must be shown literally.
        QCOMPARE(window.status_label()->textFormat(), Qt::PlainText);
        QCOMPARE(window.progress_bar()->value(), value);
        QCOMPARE(window.progress_bar()->maximum(), maximum);
        QCOMPARE(window.failed(), failed);
        QCOMPARE(window.progress_bar()->property("failed").toBool(), failed_look);
    }

    // The bar stays at the 40 it had reached, so the user can see how far the work got before it
    // failed.
    void failure_kind_keeps_the_bar_as_it_was()
    {
        progress_window window("Flashing firmware");
        window.update_status(2, "writing", 0.4);
        window.update_status(3, "flash failed", std::nullopt);
        QCOMPARE(window.progress_bar()->value(), 40);
        QCOMPARE(window.progress_bar()->maximum(), 100);
        QCOMPARE(window.status_label()->text(), QString("flash failed"));
        QVERIFY(window.failed());
    }

    // The busy report sets the maximum to 0, and QProgressBar ignores values outside its range, so
    // the maximum has to be back at 100 before 25 can show.
    void busy_report_then_a_value_shows_the_value()
    {
        progress_window window("Flashing firmware");
        window.update_status(2, "erasing", std::nullopt);
        QCOMPARE(window.progress_bar()->maximum(), 0);
        window.update_status(2, "writing", 0.25);
        QCOMPARE(window.progress_bar()->maximum(), 100);
        QCOMPARE(window.progress_bar()->value(), 25);
    }

    void reset_clears_a_failure()
    {
        progress_window window("Flashing firmware");
        // The negative fraction sets both marks of a failure, failed() and the bar's property, so
        // reset() has to clear the two of them.
        window.update_status(2, "bad", -0.5);
        window.reset();
        QVERIFY(!window.failed());
        QCOMPARE(window.progress_bar()->property("failed").toBool(), false);
        QCOMPARE(window.progress_bar()->value(), -1);
        QCOMPARE(window.status_label()->text(), QString());
    }

    void cancel_button_calls_its_function_and_an_empty_one_does_nothing()
    {
        progress_window window("Formatting disks");
        int cancels = 0;
        window.add_cancel_button([&cancels] { ++cancels; });
        // Called without a function. Its button is clicked as well, and as calling an empty
        // std::function throws, the window must check for one.
        window.add_cancel_button();
        const auto buttons = window.findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 2);
        for (QPushButton* button : buttons) {
            QCOMPARE(button->text(), QString("Cancel"));
            button->click();
        }
        QCOMPARE(cancels, 1);
    }

    // The loader and the disk formatter's window alike.
    void opens_over_the_main_window_and_wholly_on_its_screen()
    {
        const zar::test_support::user_folder home;
        zar::test_support::scripted_dialogs dialogs;
        zar::test_support::run_with([](zar::zel::main_window& window) {
            // The main window is moved to each spot in turn and a new progress window is opened
            // over it, since the place is chosen for where the main window is then.
            for (const zar::test_support::window_spot& spot : zar::test_support::window_spots) {
                zar::test_support::place_centre(window, spot.centre(window.screen()->availableGeometry()));
                progress_window opened("Formatting disks");
                opened.show();
                const QString wrong = zar::test_support::misplacement(opened, window, spot);
                // misplacement() gives an empty string when the window is well placed. A failure
                // leaves only this lambda, so the remaining spots are skipped.
                QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            }
        });
    }

    void closing_signals_about_to_close()
    {
        progress_window window("Formatting disks");
        QSignalSpy closing(&window, &progress_window::about_to_close);
        window.show();
        window.close();
        QCOMPARE(closing.count(), 1);
    }

    void loader_closed_without_a_current_device_reports_it_and_enables_the_window()
    {
        zar::test_support::scripted_dialogs dialogs;
        zar::zel::main_window window(nullptr, zar::test_support::without_devices());
        auto* loader = window.fw_loader();
        QSignalSpy closing(loader, &progress_window::about_to_close);
        // Disabled by hand, as it would be during a flash, so that the later check proves that
        // closing enabled it.
        window.setEnabled(false);
        loader->show();

        loader->close();

        QVERIFY(!loader->isVisible());
        QVERIFY(window.isEnabled());
        QCOMPARE(closing.count(), 1);
        // Closing must finish its work even though no device is found: the error is reported once,
        // and the window is still hidden and the main window enabled.
        QCOMPARE(dialogs.seen.size(), 1);
        QCOMPARE(dialogs.seen[0].title, QString("Error"));
        QCOMPARE(dialogs.seen[0].text, QString("Failed to find current device when closing FWLoader"));
    }

    void loader_ignores_a_user_close_while_a_flash_runs()
    {
        zar::test_support::scripted_dialogs dialogs;
        zar::zel::main_window window(nullptr, zar::test_support::without_devices());
        auto* loader = window.fw_loader();
        window.setEnabled(false);
        // While this is set, the loader must refuse a close: it stays visible, the main window
        // stays disabled and no message appears.
        loader->set_flash_running(true);
        loader->show();

        loader->close();
        QVERIFY(loader->isVisible());
        QVERIFY(!window.isEnabled());
        QVERIFY(dialogs.seen.isEmpty());

        // Queued, so that finish() runs from the event loop during the wait below, not inside this
        // call. It must close the window although a flash is marked as running, and clear that
        // mark.
        QMetaObject::invokeMethod(
            loader, [loader] { loader->finish(zar::zel::device_handle()); }, Qt::QueuedConnection);
        QTRY_VERIFY(!loader->isVisible());
        QVERIFY(window.isEnabled());
        QVERIFY(!loader->flash_running());
    }

    // The signals are emitted off the GUI thread, so their arguments are copied into queued events
    // and the labels are touched only on the GUI thread.
    void loader_takes_queued_status_from_a_worker_thread()
    {
        zar::zel::main_window window(nullptr, zar::test_support::without_devices());
        std::thread worker([&window] {
            emit window.flash_status_change(zarorv::Device::OpenStatusType(2), "Writing firmware", 0.3);
            emit window.flash_status_change(zarorv::Device::OpenStatusType(3), "Flash failed", std::nullopt);
        });
        // Ends the worker but delivers nothing: the reports sit in the queue until the wait below
        // runs the event loop.
        worker.join();
        QTRY_COMPARE(window.fw_loader()->status_label()->text(), QString("Flash failed"));
        // Reports arrive in the order they were sent, so 0.3 has already set the bar to 30, and
        // the failure after it leaves that value alone.
        QCOMPARE(window.fw_loader()->progress_bar()->value(), 30);
        QVERIFY(window.fw_loader()->failed());
    }
};

ZAR_QTEST(progress_window_test)
#include "progress_window_test.moc"
