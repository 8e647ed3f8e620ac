/*
 * Starts and stops the whole application inside Qt tests and checks what it shows, stores and
 * leaves behind. A user_folder comes first in each test, then nearly every test uses run_with,
 * which hands the live main window to a callback. Checks in the callback look at the running
 * program, those after run_with at what remains once it has stopped. Log entries go from whichever
 * thread logs them through the event manager to the tray, where log_texts and tray_rows_of read
 * them back as plain strings.
 */
#include "app/application/application.hpp"
#include "app/application/config.hpp"
#include "app/devices/run_off_gui.hpp"
#include "app/shell/main_window.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/firmware/fw_bin.hpp"
#include "tests/app/support/fake_device.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/firmware/fw_bin_writer.hpp"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

using zar::core::event_level;
using zar::test_support::run_with;
using zar::test_support::user_folder;
using zar::zel::application;

namespace {

// Asks the application for its event manager on each call. The test that logs past the stop calls
// this after run_with has returned, so event_manager() has to give a usable object even then.
void log(const std::string& text, event_level level)
{
    application::instance().event_manager()->log(text, level);
}

// Cuts each line of the log view after its first "] ", so "[a] b] c" gives "b] c". A line without
// that separator gives an empty string. Tests compare the message alone and do not depend on what
// is printed before it.
QStringList log_texts(const zar::zel::main_window& window)
{
    QStringList texts;
    for (const QString& line : window.tray()->log_view()->toPlainText().split('\n'))
        texts << line.section("] ", 1);
    return texts;
}

// Joins columns 0 and 2 of each tray row, as in "Warning|settings read slowly", and passes over
// column 1. Both cells must hold an item, because QTableWidget::item() returns null for a cell
// that was never filled.
QStringList tray_rows_of(const zar::zel::main_window& window)
{
    QStringList rows;
    QTableWidget* table = window.tray()->table();
    for (int row = 0; row < table->rowCount(); ++row)
        rows << table->item(row, 0)->text() + "|" + table->item(row, 2)->text();
    return rows;
}

} // namespace

class application_test : public QObject {
    Q_OBJECT

private slots:
    void starts_without_a_file_on_the_defaults_and_writes_the_theme()
    {
        const user_folder user;
        std::string url;
        // Starts at a value that is no theme, so the 0 expected below shows that the callback
        // really ran and read the config.
        int theme = -1;
        const int code = run_with([&](zar::zel::main_window& window) {
            url = application::instance().config()->fw_dist_repo_url;
            theme = application::instance().config()->theme;
            QVERIFY(window.isVisible());
            QVERIFY(application::instance().console() != nullptr);
            QVERIFY(application::instance().fw_dist_repo() != nullptr);
            // The repository has made the user's firmware cache.
            QVERIFY(std::filesystem::is_directory(user.folder.path() / ".zar" / "zel" / "res" / "firmware"));
            QVERIFY(!application::instance().has_fw_bin());
            // A style sheet in force hides the style behind its own: look beneath it for a moment.
            const QString sheet = qApp->styleSheet();
            // Without a sheet in force the look beneath it would prove nothing, so this check
            // comes before the sheet is taken off.
            QVERIFY(!sheet.isEmpty());
            qApp->setStyleSheet(QString());
            QCOMPARE(QApplication::style()->name().toLower(), QString("fusion"));
            qApp->setStyleSheet(sheet);
        });
        // A failing check inside the callback returns from the callback alone, so these checks run
        // in any case.
        QCOMPARE(code, 0);
        QCOMPARE(url, std::string(zar::zel::built_in_fw_dist_repo_url));
        QCOMPARE(theme, 0);
        // Theme 0 is stored as the word "auto". Reading a config writes nothing to disk, so this
        // entry shows that the start itself wrote the theme.
        QCOMPARE(QSettings(user.ini(), QSettings::IniFormat).value("Theme").toString(), QString("auto"));
        QVERIFY(application::instance().main_window() == nullptr);
    }

    void reads_the_file_it_finds()
    {
        const user_folder user;
        // Both values must be on disk before run_with starts. The QSettings temporary in the next
        // statement writes its change out when it is destroyed at the end of that statement.
        zar::zel::write_theme(user.ini(), 1);
        QSettings(user.ini(), QSettings::IniFormat).setValue("FwDistRepo", "https://mirror.example.test/fw/");
        std::string url;
        bool dark_checked = false;
        run_with([&](zar::zel::main_window& window) {
            url = application::instance().config()->fw_dist_repo_url;
            // findChildren searches the whole tree below the window, so the action is found
            // whichever menu holds it. The |= keeps a match once found, and with no "Dark Mode"
            // action at all the flag stays false and the test fails.
            for (QAction* action : window.findChildren<QAction*>())
                dark_checked |= action->text() == "Dark Mode" && action->isChecked();
        });
        QCOMPARE(url, std::string("https://mirror.example.test/fw/"));
        QVERIFY(dark_checked);
    }

    void missing_fw_bin_shows_the_box_and_returns_minus_one_without_a_window()
    {
        const user_folder user;
        zar::test_support::scripted_dialogs dialogs;
        // Counted before the run so that a window which was created but never shown would still be
        // noticed afterwards.
        const auto windows_before = QApplication::topLevelWidgets().size();

        // Calls run() directly instead of through run_with, since no window is expected to come up
        // for a callback. The first argument takes the place of the program name.
        const int code =
            application::instance().run({"zar-zel", "--fwbin", "/missing/FW.bin"}, zar::test_support::no_devices);

        QCOMPARE(code, -1);
        QCOMPARE(dialogs.seen.size(), 1);
        QCOMPARE(dialogs.seen[0].kind, QString("critical"));
        QCOMPARE(dialogs.seen[0].title, QString("Error"));
        QCOMPARE(dialogs.seen[0].text, QString("Failed to find FW.bin file!"));
        QVERIFY(application::instance().main_window() == nullptr);
        QCOMPARE(QApplication::topLevelWidgets().size(), windows_before);
        // An ordinary start writes the theme to this file. Its absence shows that the run gave up
        // before it reached that step.
        QVERIFY(!QFile::exists(user.ini()));
    }

    void a_loaded_fw_bin_locks_the_program_and_leaves_out_the_firmware_manager()
    {
        const user_folder user;
        // The image is written inside the user folder and its path is passed on the command line
        // below, so the program loads it as a user would name it.
        const auto fw_bin = zar::test_support::write_bytes(
            user.folder.path() / "FW.bin",
            zar::test_support::build_fw_bin(
                {.version_text = "5.6.7.8", .entries = {zar::test_support::fw_bin_entry0()}}));
        QStringList file_menu;
        bool locked = false;
        const int code = run_with(
            [&](zar::zel::main_window& window) {
                // Discovery gets the lock as the recovery firmware.
                locked = application::instance().has_fw_bin() && application::instance().fw_bin() != nullptr &&
                         application::instance().fw_bin_lock().get() == application::instance().fw_bin();
                // Takes the first menu of the bar as the file menu. A separator would add an empty
                // text to the list, so the exact comparison below covers those as well as named
                // entries.
                for (QAction* action : window.menuBar()->actions().first()->menu()->actions())
                    file_menu << action->text();
            },
            {"zar-zel", "--fwbin", QString::fromStdString(fw_bin.string())});
        QCOMPARE(code, 0);
        QVERIFY(locked);
        QCOMPARE(file_menu, QStringList({"Import Settings", "Export Settings", "Exit"}));
    }

    void worker_warning_adds_a_row_and_leaves_the_tray_closed()
    {
        const user_folder user;
        run_with([](zar::zel::main_window& window) {
            // The join guarantees that log() has returned, but not that the tray has the row yet.
            // The row arrives through the GUI thread's event loop, which QTRY_COMPARE keeps
            // running while it waits.
            std::thread([] { log("settings read slowly", event_level::warning); }).join();
            QTRY_COMPARE(tray_rows_of(window), QStringList{"Warning|settings read slowly"});
            // The two negative checks come after the row has arrived. Before that they would pass
            // simply because nothing had happened yet.
            QVERIFY(!window.tray()->isVisible());
            QVERIFY(!log_texts(window).contains("settings read slowly"));
        });
    }

    void worker_error_logs_adds_a_row_and_opens_the_tray()
    {
        const user_folder user;
        run_with([](zar::zel::main_window& window) {
            // An error differs from a warning in two ways that are checked below: the tray opens
            // by itself, and the text also goes to the log view.
            std::thread([] { log("Failed to update firmware", event_level::error); }).join();
            QTRY_COMPARE(tray_rows_of(window), QStringList{"Error|Failed to update firmware"});
            QVERIFY(window.tray()->isVisible());
            QCOMPARE(log_texts(window).last(), QString("Failed to update firmware"));
        });
    }

    void device_work_that_throws_is_logged_and_hands_on_its_failure()
    {
        const user_folder user;
        run_with([](zar::zel::main_window& window) {
            // An optional tells "the handler was never called" from "the handler was given false".
            std::optional<bool> handed;
            zar::zel::run_off_gui(
                &window, []() -> bool { throw std::runtime_error("the device went away"); },
                [&handed](bool done) { handed = done; });
            QTRY_VERIFY(handed.has_value());
            // The work threw before it returned a value, so the handler gets false, the same
            // answer as for work that failed quietly.
            QCOMPARE(*handed, false);
            QTRY_COMPARE(tray_rows_of(window), QStringList{"Error|Device work failed: the device went away"});
            // Waits until no device work is counted as running, so nothing of this test is still
            // under way when the program stops.
            QTRY_VERIFY(!zar::zel::device_work::instance().running());
        });
    }

    void info_from_the_gui_thread_is_logged_at_once_as_text()
    {
        const user_folder user;
        run_with([](zar::zel::main_window& window) {
            log("<b>x</b> <img src=\"file:///etc/hostname\">", event_level::info);
            // Compared at once, without a QTRY macro, because an entry logged on the GUI thread
            // must be in the view when log() returns. Had the view read the text as rich text,
            // toPlainText() would have lost the tags.
            QCOMPARE(log_texts(window).last(), QString("<b>x</b> <img src=\"file:///etc/hostname\">"));
            QCOMPARE(window.tray()->table()->rowCount(), 0);
        });
    }

    void entries_of_two_threads_keep_the_order_they_were_logged_in()
    {
        const user_folder user;
        run_with([](zar::zel::main_window& window) {
            std::mutex mutex;
            std::condition_variable turn_changed;
            int turn = 0;
            // Lets the thread whose number equals turn % 2 go next: turn 0 logs a0, turn 1 logs
            // b0, and so on to turn 9 with b4. Logging happens while the mutex is held, so the
            // order of turns is also the order of the calls to log().
            const auto take_turns = [&](int me, const char* name) {
                for (int i = 0; i < 5; ++i) {
                    std::unique_lock lock(mutex);
                    turn_changed.wait(lock, [&] { return turn % 2 == me; });
                    log(name + std::to_string(i), event_level::info);
                    ++turn;
                    turn_changed.notify_all();
                }
            };
            std::thread a(take_turns, 0, "a");
            std::thread b(take_turns, 1, "b");
            a.join();
            b.join();
            const QStringList expected{"a0", "b0", "a1", "b1", "a2", "b2", "a3", "b3", "a4", "b4"};
            // Looks at the last ten lines alone, because the view may already hold entries from
            // the start of the program.
            QTRY_COMPARE(log_texts(window).mid(log_texts(window).size() - 10), expected);
        });
    }

    void entries_after_the_stop_began_are_dropped()
    {
        const user_folder user;
        std::atomic<bool> closing{false};
        std::atomic<bool> done{false};
        std::atomic<int> logged{0};
        std::thread logger;
        run_with([&](zar::zel::main_window&) {
            // Logs from the moment the window closes, through the whole stop and after it.
            logger = std::thread([&] {
                // Holds the logger back until the callback is about to return. It then logs
                // without a pause until done is set, and so overlaps the whole stop.
                while (!closing)
                    std::this_thread::yield();
                while (!done) {
                    log("late", event_level::info);
                    ++logged;
                }
            });
            closing = true;
        });
        const int at_stop = logged;
        // The program has stopped by now. If 3000 entries were logged at that point, this waits
        // for more than 3100, which shows that log() still returns and does not block the thread.
        QVERIFY(zar::test_support::eventually([&] { return logged > at_stop + 100; }));
        // Must be set before the join, since the logger's loop has no other way to end.
        done = true;
        logger.join();
        QVERIFY(application::instance().main_window() == nullptr);
    }

    void stop_closes_an_open_device_before_the_window_goes()
    {
        const user_folder user;
        // Shared, because the devices and the handler below still write to it after the callback
        // has returned.
        auto journal = std::make_shared<QStringList>();
        run_with([&](zar::zel::main_window& window) {
            // The device made with true is the open one and gets a "closed" entry. The one made
            // with false must get none.
            application::instance().devices().emplace(
                "Orvix TOVEN 2 X60001", zar::test_support::fake_device("Orvix TOVEN 2 X60001", true, journal));
            application::instance().devices().emplace(
                "Brelo 4-2 Y80001", zar::test_support::fake_device("Brelo 4-2 Y80001", false, journal));
            // destroyed is emitted from the QObject destructor, when the main_window part is
            // already gone, so the handler touches the journal alone.
            connect(&window, &QObject::destroyed, [journal] { journal->append("window destroyed"); });
        });
        // One close, the window and two destructions make four. The count comes first because
        // indexOf gives -1 for an absent entry, and -1 would pass the less-than checks below.
        QCOMPARE(journal->size(), 4);
        // Closed before the window goes, destroyed after the views that point into it.
        QVERIFY(journal->indexOf("Orvix TOVEN 2 X60001 closed") < journal->indexOf("window destroyed"));
        QVERIFY(journal->indexOf("window destroyed") < journal->indexOf("Orvix TOVEN 2 X60001 destroyed"));
        QVERIFY(journal->indexOf("window destroyed") < journal->indexOf("Brelo 4-2 Y80001 destroyed"));
        QVERIFY(!journal->contains("Brelo 4-2 Y80001 closed"));
        QVERIFY(application::instance().devices().empty());
    }

    void services_are_reachable_from_a_worker_thread()
    {
        const user_folder user;
        run_with([](zar::zel::main_window& window) {
            zar::zel::main_window* seen = nullptr;
            zar::core::event_manager* events = nullptr;
            zar::zel::config* config = nullptr;
            // Joined in the same statement, so the plain pointers need no lock: the thread has
            // finished writing them before they are read.
            std::thread([&] {
                seen = application::instance().main_window();
                events = application::instance().event_manager();
                config = application::instance().config();
            }).join();
            QCOMPARE(seen, &window);
            QVERIFY(events != nullptr);
            QVERIFY(config != nullptr);
        });
    }
};

// The class is declared in a .cpp file, so its moc output has to be included below. Without it the
// members that Q_OBJECT declares would have no definition.
ZAR_QTEST(application_test)
#include "application_test.moc"
