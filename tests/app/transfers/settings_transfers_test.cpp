/*
 * Runs read, write and default-settings transfers of a shown TOVEN 2 page against an in-memory
 * device and checks what the user ends up seeing. A transfer does its device work on a pool
 * thread, then a finish on the GUI thread merges the result, reports it and unlocks the window.
 * The tests therefore pump the event loop until the transfer stops running. The device's tree and
 * the shown tree are given different baud rates, so a displayed value tells which of the two it
 * came from.
 */
#include "app/shell/main_window.hpp"
#include "app/toasts/popup_message.hpp"
#include "app/transfers/settings_transfers.hpp"
#include "app/widgets/combo_box.hpp"
#include "devsim/models/toven2_defaults.hpp"
#include "tests/app/support/block_settings.hpp"
#include "tests/app/support/event_log.hpp"
#include "tests/app/support/no_devices.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/shown_settings.hpp"
#include "tests/support/eventually.hpp"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QThreadPool>
#include <string>

using zar::core::event_level;
using zar::core::value;
using zar::test_support::event_log;
using zar::test_support::eventually;
using zar::test_support::shown_settings;
using zar::test_support::toast_texts;
using zar::zel::settings_transfers;
using kind = zar::zel::settings_transfers::kind;

// QTest carries column values in a QVariant, so the enum needs a metatype before addColumn and
// QFETCH can use it. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(zar::zel::settings_transfers::kind)

namespace {

// A shown TOVEN 2 page with its transfers over a main window.
struct transfer_bench {
    transfer_bench() : shown(zar::test_support::toven2_default_tree())
    {
        shown.show("DW CAN 01");
        // As while a device's view is shown.
        window.set_transfer_buttons_enabled(true);
        // Built last, since it takes the device, the settings, the root widget and the window,
        // which all have to exist by then.
        transfers =
            std::make_unique<settings_transfers>(shown.device.get(), shown.root->settings, shown.root.get(), &window);
    }

    zar::test_support::memory_settings& settings() { return zar::test_support::settings_of(*shown.device); }

    // The finish runs on this thread, so each poll has to process events; without that, running()
    // would stay true even after the pool thread is done.
    bool ends()
    {
        return eventually([this] {
            QCoreApplication::processEvents();
            return !transfers->running();
        });
    }

    // Snapshots are compared position by position: named buttons first, then the stack and the
    // selector, then the two menu actions. Comparing a snapshot with an earlier one of the same
    // window shows that a transfer restored each control to its former state, rather than just
    // enabling it.
    QList<bool> controls_enabled() const
    {
        QList<bool> states;
        for (auto* button : window.findChildren<QPushButton*>()) {
            if (button->objectName() == "ReadSettingsButton" || button->objectName() == "WriteSettingsButton" ||
                button->objectName() == "ApplyDefaultsButton" || button->objectName() == "ConnectButton" ||
                button->objectName() == "RefreshButton")
                states << button->isEnabled();
        }
        states << window.stack()->isEnabled() << window.selector()->isEnabled();
        for (QAction* action : window.findChildren<QAction*>()) {
            if (action->text() == "Import Settings" || action->text() == "Export Settings")
                states << action->isEnabled();
        }
        return states;
    }

    // Members are destroyed in reverse order, so the transfers go before the page and the window
    // they point to. Keep this order when adding members.
    zar::zel::main_window window{nullptr, zar::test_support::without_devices()};
    shown_settings shown;
    std::unique_ptr<settings_transfers> transfers;
};

// QtTest runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class settings_transfers_test : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Toasts are found through a static call, not through a window, so one left from an
        // earlier test or row would be counted by toast_texts() in the next. init() runs before
        // each of them.
        const QList<QWidget*> toasts = zar::zel::popup_message::shown();
        qDeleteAll(toasts);
    }

    void each_transfer_reports_its_end_data()
    {
        QTest::addColumn<kind>("transfer");
        QTest::addColumn<bool>("succeed");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("line");
        // The error box; empty when none shows.
        QTest::addColumn<QString>("box");
        // The device's name goes into the log line only; toasts and boxes say just "the device".
        const QString d = "Orvix TOVEN 2 X60001.";
        // The fake device fails without giving a reason, and the box then says so on a second
        // line.
        const QString silent = "\nNo reason was given.";
        QTest::newRow("read") << kind::read << true << "Settings have been read from the device."
                              << "Settings have been read from " + d << "";
        QTest::newRow("read fails") << kind::read << false << ""
                                    << "Failed to read settings from " + d
                                    << "The settings could not be read from the device." + silent;
        QTest::newRow("write") << kind::write << true << "Settings have been written to the device."
                               << "Settings have been written to " + d << "";
        QTest::newRow("write fails") << kind::write << false << ""
                                     << "Failed to write settings to " + d
                                     << "The settings could not be written to the device." + silent;
        QTest::newRow("defaults") << kind::defaults << true << "Default settings have been written to the device."
                                  << "Default settings have been written to " + d << "";
        QTest::newRow("defaults fail") << kind::defaults << false << ""
                                       << "Failed to write default settings to " + d
                                       << "The default settings could not be written to the device." + silent;
    }

    void each_transfer_reports_its_end()
    {
        QFETCH(kind, transfer);
        QFETCH(bool, succeed);
        QFETCH(QString, toast);
        QFETCH(QString, line);
        QFETCH(QString, box);
        event_log log;
        zar::test_support::scripted_dialogs dialogs;
        transfer_bench bench;
        bench.settings().succeed = succeed;
        // Changes only what the device holds. The page still shows 500000, so 250000 in the combo
        // box later can only have come from the device.
        bench.settings().device_tree.at("dwcan_1").at("baud_rate") = "250000";
        auto* rate =
            zar::test_support::find_widget<zar::zel::combo_box>(bench.shown.root.get(), {"DW CAN 01", "Baud Rate"});
        QCOMPARE(rate->currentText(), QString("500000"));
        const QList<bool> before = bench.controls_enabled();

        QVERIFY(bench.transfers->start(transfer));
        QVERIFY(bench.ends());

        QCOMPARE(toast_texts(), toast.isEmpty() ? QStringList() : QStringList{toast});
        const event_level level = succeed ? event_level::info : event_level::error;
        // Compares the whole list at that level, so a duplicate or extra line fails the test as
        // well as a missing one.
        QCOMPARE(log.at(level), QStringList{line});
        QCOMPARE(dialogs.seen.size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty())
            QCOMPARE(dialogs.seen[0].text, box);
        QCOMPARE(bench.controls_enabled(), before);
        QVERIFY(!bench.window.transfer_running());
        // A read or defaults that succeeds shows what the device holds; a write shows the user's tree.
        const bool shows_device = succeed && transfer != kind::write;
        QCOMPARE(rate->currentText(), QString(shows_device ? "250000" : "500000"));
    }

    // The box names the first field the serializer refused and why, as the log's lines do.
    void a_write_the_serializer_refuses_names_the_field()
    {
        zar::test_support::scripted_dialogs dialogs;
        zar::zel::main_window window(nullptr, zar::test_support::without_devices());
        shown_settings shown(zar::test_support::block_device(0, zar::devsim::toven2_default_settings()));
        window.set_transfer_buttons_enabled(true);
        settings_transfers transfers(shown.device.get(), shown.root->settings, shown.root.get(), &window);
        // Two fields are bad, and lin_2 is spoiled first, yet the box names dwcan_3. The first
        // refused field is thus the first in the serializer's order, not in the order of the
        // edits.
        shown.tree().at("lin_2").at("mode") = "Sideways";
        shown.tree().at("dwcan_3").at("baud_rate") = "banana";

        QVERIFY(transfers.start(kind::write));
        QVERIFY(eventually([&transfers] {
            QCoreApplication::processEvents();
            return !transfers.running();
        }));
        QCOMPARE(dialogs.seen.size(), 1);
        QCOMPARE(
            dialogs.seen[0].text,
            QString("The settings could not be written to the device.\ndwcan_3.baud_rate: Invalid option: banana"));
        QVERIFY(toast_texts().isEmpty());
    }

    // Waiting for the pool does not run this thread's event loop, so the test can stop between the
    // end of the read and its finish. There the read count is already 1 while the shown tree still
    // has 500000; only ends() lets the merge happen.
    void a_read_reaches_the_shown_tree_only_in_its_finish_on_the_gui_thread()
    {
        transfer_bench bench;
        bench.settings().device_tree.at("dwcan_1").at("baud_rate") = "250000";
        QVERIFY(bench.transfers->start(kind::read));
        // The read is done on its pool thread; the GUI thread, which paints from the tree, has not
        // yet run the finish that merges it.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        QCOMPARE(bench.settings().reads.load(), 1);
        QCOMPARE(bench.settings().cache.at("dwcan_1").at("baud_rate").get_string(), std::string("500000"));
        QVERIFY(bench.ends());
        QCOMPARE(bench.settings().cache.at("dwcan_1").at("baud_rate").get_string(), std::string("250000"));
    }

    void a_running_transfer_locks_everything_and_starts_nothing_more()
    {
        transfer_bench bench;
        const QList<bool> before = bench.controls_enabled();
        // While held is true the task cannot end, which keeps the transfer running long enough to
        // look at the locked state.
        bench.settings().held = true;
        QVERIFY(bench.transfers->start(kind::read));
        QVERIFY(bench.window.transfer_running());
        QVERIFY(!bench.controls_enabled().contains(true));
        // A start during a transfer returns false and is dropped, not queued: after the release
        // the counts are still one read and no write.
        QVERIFY(!bench.transfers->start(kind::write));
        QVERIFY(!bench.transfers->start(kind::read));
        bench.settings().held = false;
        QVERIFY(bench.ends());
        QCOMPARE(bench.settings().reads.load(), 1);
        QCOMPARE(bench.settings().writes.load(), 0);
        QCOMPARE(bench.controls_enabled(), before);
    }

    void a_view_that_goes_leaves_the_device_busy_until_its_task_ends()
    {
        transfer_bench bench;
        bench.settings().held = true;
        QVERIFY(bench.transfers->start(kind::write));
        // Destroying the transfers ends the window's transfer state at once, but the pool task
        // goes on. The window's tasks stay busy until it ends, the write still reaches the device
        // once, and no toast appears because nobody is left to report it.
        bench.transfers.reset();
        QVERIFY(!bench.window.transfer_running());
        QVERIFY(bench.window.tasks().busy());
        bench.settings().held = false;
        QVERIFY(eventually([&bench] {
            QCoreApplication::processEvents();
            return !bench.window.tasks().busy();
        }));
        QCOMPARE(bench.settings().writes.load(), 1);
        QVERIFY(toast_texts().isEmpty());
    }
};

} // namespace

ZAR_QTEST(settings_transfers_test)
#include "settings_transfers_test.moc"
