/*
 * Drives the disk formatting page through its own buttons, with a fake device component in place
 * of real disks. disk_page builds the device, the component and the page and waits for the first
 * read; a test then sets the controls, emits a click and waits with settle until the page is no
 * longer busy. scripted_dialogs answers the confirmations and records each dialog, while
 * held_format stops a format half way so that the progress window can be examined. The results are
 * read from what the fake received, from the dialogs and the log, and from the settings tree of
 * the device.
 */
#include "app/devices/device_work.hpp"
#include "app/progress/progress_window.hpp"
#include "app/storage/disk_formatter.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/support/event_log.hpp"
#include "tests/app/support/fake_disk_formatter.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/settings_device.hpp"
#include "tests/app/support/settle.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QStringListModel>
#include <QTest>
#include <memory>
#include <stdexcept>

using zar::core::disk_details;
using zar::core::value;
using zar::test_support::absent_disk;
using zar::test_support::answer_wait_ms;
using zar::test_support::event_log;
using zar::test_support::fake_disk_formatter;
using zar::test_support::one_tb_sectors;
using zar::test_support::ready_disk;
using zar::test_support::scripted_dialogs;
using level = zar::core::event_level;

namespace {

const QString config_confirm =
    "You are about to change the disk configuration of your device without formatting. Incorrectly forcing the disk "
    "configuration may cause existing disk data to become inaccessible.\n\nAre you sure you want to proceed?";
const QString format_confirm = "You are about to format the disk. Formatting will erase all data stored on the disk. "
                               "\n\nAre you sure you want to proceed?";

// Both disks are usable, but only the first is selected; the false leaves the second unselected.
// Tests that tick the second box therefore make a real change.
disk_details two_disks()
{
    return {0, 0, {ready_disk(one_tb_sectors), ready_disk(one_tb_sectors, false)}};
}

// A TOVEN 2 with the fake disks and its page shown, its first read answered.
struct disk_page {
    // The number of disks is passed apart from their details, so a test with three disks has to
    // give 3 as well.
    explicit disk_page(disk_details disks, std::size_t count = 2)
    {
        auto made = std::make_unique<fake_disk_formatter>(std::move(disks));
        made->count = count;
        // The device takes ownership of the component in the next line, so the plain pointer has
        // to be fetched before the move. It stays valid for as long as the device holds the
        // component.
        fake = made.get();
        device->add_component(std::move(made));
        // The page works on the "disk" entry inside the device's own tree, so that entry has to
        // exist, and a change made by the page is seen through tree().
        page = std::make_unique<zar::zel::disk_formatter>(fake, &tree().at("disk"), quick);
        shown.reset(page->init_ui(nullptr));
        // The first read runs in the background. Without this wait, tests would see a page that is
        // still busy and has no disks to show.
        settle();
    }

    // The body runs before the members are destroyed. Widget and page go first, then the wait lets
    // a running worker finish while the device and the fake it uses still exist.
    ~disk_page()
    {
        shown.reset();
        page.reset();
        // A worker keeps what it uses until it ends.
        [] { QTRY_VERIFY_WITH_TIMEOUT(!zar::zel::device_work::instance().running(), answer_wait_ms); }();
    }

    // Returns the live tree, not a copy. A test that wants to compare with an earlier state has to
    // copy it into a value first.
    value& tree() { return zar::test_support::settings_of(*device).cache; }

    void settle()
    {
        // On a time-out the macro records a failure and leaves the function it stands in, here
        // only the lambda. While it waits it keeps the event loop running, which the page needs to
        // receive the worker's result.
        [this] { QTRY_VERIFY_WITH_TIMEOUT(!page->busy(), answer_wait_ms); }();
    }

    QStringList lines() const { return page->details_model()->stringList(); }

    // Uses the real clock but sets both pauses to zero, so no test has to sit them out.
    static inline const zar::zel::disk_timing quick{
        .now = [] { return std::chrono::steady_clock::now(); },
        .verify_pause = std::chrono::milliseconds(0),
        .settle_pause = std::chrono::milliseconds(0),
    };

    // Declared first and so destroyed last, because the fake belongs to it and the page points
    // into its tree.
    std::unique_ptr<zar::core::device> device =
        zar::test_support::settings_device(0, zar::test_support::toven2_default_tree());
    fake_disk_formatter* fake = nullptr;
    std::unique_ptr<zar::zel::disk_formatter> page;
    std::unique_ptr<QWidget> shown;
};

// A format on the page that reports `first` of `total`, then waits until the test releases `go_on`
// before it reports `then`.
struct held_format {
    held_format(disk_page& page, std::uint64_t first, std::uint64_t then, std::uint64_t total)
    {
        // Runs on the worker and captures this object, so a test has to release go_on and wait for
        // the format to end before the object goes out of scope.
        page.fake->on_format = [this, first, then, total](const disk_details&, const auto& progress) {
            // The answer of progress says whether to go on, and it is taken before the wait. A
            // cancel made during the wait is therefore noticed only by the second call, which then
            // returns false. If the first call already says stop, the second is not made.
            const bool more = progress(first, total);
            // Tells the test that the first report has been made; from here until go_on is
            // released the format stands still.
            reported.release();
            go_on.acquire();
            return more && progress(then, total);
        };
    }

    QSemaphore reported;
    QSemaphore go_on;
};

zar::zel::progress_window* open_progress_window()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Only a visible window counts. One that was closed but not yet deleted is still among the
        // top-level widgets and must not be taken for an open one.
        if (auto* window = qobject_cast<zar::zel::progress_window*>(w); window != nullptr && window->isVisible())
            return window;
    }
    return nullptr;
}

// The enables are a bit mask with the first disk in the lowest bit: 0b01 means only Disk 1, and
// 0b11 means both. The value of disk_format is 1 in each expected object.
value disk_object(std::uint64_t layout, std::uint64_t enables)
{
    value::object_type disk;
    disk.emplace("disk_layout", value(layout));
    disk.emplace("disk_format", value(std::uint64_t{1}));
    disk.emplace("disk_enables", value(enables));
    return value(std::move(disk));
}

// The confirmations are recorded in the same list as the errors, so they are filtered out here. An
// empty result means that no failure was shown, not that no dialog appeared.
QStringList criticals(const scripted_dialogs& dialogs)
{
    QStringList texts;
    for (const auto& shown : dialogs.seen) {
        if (shown.kind == "critical")
            texts << shown.text;
    }
    return texts;
}

} // namespace

class disk_formatter_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { zar::test_support::start_application_once(); }

    void shows_the_disks_and_their_boxes()
    {
        // One ready and one absent disk: the logical disk has the size of the first alone, and the
        // missing one gets a box that cannot be used.
        disk_page shown({0, 0, {ready_disk(one_tb_sectors), absent_disk}});
        QCOMPARE(shown.lines(),
                 QStringList({"Disk 1: 931.51 GB", "Disk 2: unavailable", "", "Logical Disk: 931.51 GB"}));
        const auto& boxes = shown.page->disk_boxes();
        QCOMPARE(boxes.size(), std::size_t{2});
        QCOMPARE(boxes[0]->text(), QString("Disk 1"));
        QVERIFY(boxes[0]->isChecked());
        QVERIFY(boxes[0]->isEnabled());
        QVERIFY(!boxes[1]->isEnabled());
        QCOMPARE(shown.page->layout_combo()->currentText(), QString("Spanned"));
        QVERIFY(shown.page->format_button()->isEnabled());
        QCOMPARE(shown.page->box()->title(), QString("Storage Disk"));
    }

    void a_raid0_device_shows_its_layout()
    {
        disk_page shown({1, 0, {ready_disk(one_tb_sectors), ready_disk(one_tb_sectors)}});
        QCOMPARE(shown.page->layout_combo()->currentText(), QString("RAID0"));
        // The sizes are added before rounding. Each disk shows as 931.51, and doubling that would
        // give 1863.02, but the full values add up to 1863.03.
        QCOMPARE(shown.lines().last(), QString("Logical Disk: 1863.03 GB"));
    }

    void the_grid_places_the_controls_beside_the_list()
    {
        // Three disks make the box rows visible in the numbers: the third box is at row 4, and the
        // controls below it follow in rows 5 to 8. The size of one sector each plays no part.
        disk_page shown({0, 0, {ready_disk(1), ready_disk(1), ready_disk(1)}}, 3);
        auto* grid = static_cast<QGridLayout*>(shown.page->box()->layout());
        // Returns row, column, row span and column span, in this order. The list at {1, 0, 9, 2}
        // thus covers nine rows from row 1 and the first two columns, which leaves column 2 for
        // the controls.
        const auto position = [grid](QWidget* w) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(w), &row, &column, &rows, &columns);
            return QList<int>{row, column, rows, columns};
        };
        QCOMPARE(position(shown.shown->findChild<QListView*>()), QList<int>({1, 0, 9, 2}));
        QCOMPARE(position(shown.page->layout_combo()), QList<int>({1, 2, 1, 1}));
        QCOMPARE(position(shown.page->disk_boxes()[2]), QList<int>({4, 2, 1, 1}));
        QCOMPARE(position(shown.page->full_format_box()), QList<int>({5, 2, 1, 1}));
        QCOMPARE(position(shown.page->refresh_button()), QList<int>({6, 2, 1, 1}));
        QCOMPARE(position(shown.page->update_button()), QList<int>({7, 2, 1, 1}));
        QCOMPARE(position(shown.page->format_button()), QList<int>({8, 2, 1, 1}));
    }

    void a_failed_read_leaves_only_refresh_usable()
    {
        disk_page shown(two_disks());
        shown.fake->details_ok = false;
        // Emitting the signal runs its handlers even if the button is disabled, which a call to
        // click() would not do. That is why the enabled state is checked separately in these
        // tests.
        emit shown.page->refresh_button()->clicked();
        shown.settle();
        QCOMPARE(shown.lines(), QStringList({"Error: Failed to retrieve disk details."}));
        for (QWidget* w : std::initializer_list<QWidget*>{shown.page->format_button(), shown.page->update_button(),
                                                          shown.page->layout_combo(), shown.page->full_format_box(),
                                                          shown.page->disk_boxes()[0]})
            QVERIFY(!w->isEnabled());
        // Refresh has to stay usable, since a successful read is what brings the other controls
        // back, as the second half of the test shows.
        QVERIFY(shown.page->refresh_button()->isEnabled());
        shown.fake->details_ok = true;
        emit shown.page->refresh_button()->clicked();
        shown.settle();
        QCOMPARE(shown.lines().first(), QString("Disk 1: 931.51 GB"));
        QVERIFY(shown.page->format_button()->isEnabled());
        QVERIFY(shown.page->disk_boxes()[1]->isEnabled());
    }

    void without_a_present_disk_the_controls_are_disabled()
    {
        disk_page shown({0, 0, {absent_disk, absent_disk}});
        QVERIFY(!shown.page->format_button()->isEnabled());
        QVERIFY(!shown.page->update_button()->isEnabled());
        QVERIFY(shown.page->refresh_button()->isEnabled());
    }

    void declined_confirmations_do_nothing()
    {
        // No answers are given, so each confirmation is declined.
        scripted_dialogs dialogs;
        disk_page shown(two_disks());
        // A copy, because tree() returns a reference and comparing the tree with itself would
        // prove nothing.
        const value before = shown.tree();
        emit shown.page->update_button()->clicked();
        emit shown.page->format_button()->clicked();
        // Exactly two dialogs: one confirmation for each button, with no error following either of
        // them.
        QCOMPARE(dialogs.seen.size(), 2);
        QCOMPARE(dialogs.seen[0].kind, QString("confirm"));
        QCOMPARE(dialogs.seen[0].title, QString("Confirm"));
        QCOMPARE(dialogs.seen[0].text, config_confirm);
        QCOMPARE(dialogs.seen[1].text, format_confirm);
        QCOMPARE(shown.fake->formats.load(), 0);
        QVERIFY(!shown.page->busy());
        QVERIFY(open_progress_window() == nullptr);
        QCOMPARE(shown.tree(), before);
    }

    // Both rows describe a second disk with zero sectors, and only its presence differs. The
    // absent case has to be reported as such and not as a corrupt disk.
    void prechecks_stop_before_the_window_opens_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("error");
        QTest::newRow("absent") << false << "Error: Cannot format - Disk 2 is not present";
        QTest::newRow("zero sectors")
            << true
            << "Error: Cannot format - Disk 2 has zero sectors (corrupt or uninitialized). Please check the disk.";
    }

    void prechecks_stop_before_the_window_opens()
    {
        QFETCH(bool, present);
        QFETCH(QString, error);
        scripted_dialogs dialogs;
        event_log log;
        disk_details disks = two_disks();
        // The second disk is selected and working at the first read, so its box starts out ticked
        // before the disk goes bad.
        disks.disks[1].enabled = true;
        disk_page shown(disks);
        // Disk 2 was chosen while it worked; the box keeps the choice once the disk fails.
        disks.disks[1] = {
            .present = present, .initialized = false, .enabled = true, .sectors = 0, .bytes_per_sector = 512};
        shown.fake->set_answer(disks);
        emit shown.page->refresh_button()->clicked();
        shown.settle();
        // The kept tick is what makes the check apply. An absent disk that is not selected does
        // not stop a format, as the next test shows.
        QVERIFY(shown.page->disk_boxes()[1]->isChecked());
        dialogs.answers = {true};
        emit shown.page->format_button()->clicked();
        // There is no wait between the click and this line, so the check has to finish within the
        // click. It comes after the confirmation, which was answered with yes.
        QCOMPARE(criticals(dialogs), QStringList({error}));
        QVERIFY(log.at(level::error).contains(error));
        QVERIFY(open_progress_window() == nullptr);
        QCOMPARE(shown.fake->formats.load(), 0);
    }

    void an_unselected_absent_disk_does_not_stop_a_format()
    {
        scripted_dialogs dialogs;
        disk_page shown({0, 0, {ready_disk(one_tb_sectors), absent_disk}});
        // A single report with everything done, then success: the shortest format that counts as
        // complete.
        shown.fake->on_format = [](const disk_details&, const auto& progress) { return progress(10, 10); };
        dialogs.answers = {true};
        emit shown.page->format_button()->clicked();
        shown.settle();
        QCOMPARE(shown.fake->formats.load(), 1);
        QVERIFY(criticals(dialogs).isEmpty());
    }

    void a_format_shows_its_progress_and_copies_the_layout()
    {
        scripted_dialogs dialogs;
        disk_page shown(two_disks());
        // The first report is 512 of 2048, which is a quarter and gives the 25 checked on the
        // progress bar below. The second report completes the format.
        held_format format(shown, 512, 2048, 2048);
        shown.page->full_format_box()->setChecked(true);
        shown.page->disk_boxes()[1]->setChecked(true);
        // Index 1 is RAID0, the entry that a device with layout 1 shows.
        shown.page->layout_combo()->setCurrentIndex(1);
        dialogs.answers = {true};
        emit shown.page->format_button()->clicked();
        zar::zel::progress_window* window = open_progress_window();
        QVERIFY(window != nullptr);
        QCOMPARE(window->title_label()->text(), QString("Formatting disks"));
        QCOMPARE(window->windowTitle(), QString("Disk Formatter"));
        QVERIFY(window->isModal());
        QVERIFY(shown.page->busy());
        QVERIFY(!shown.page->refresh_button()->isEnabled());
        // Waits until the worker has reported once. The window learns of it later through the
        // event loop, so its label is still polled for afterwards.
        QVERIFY(format.reported.tryAcquire(1, answer_wait_ms));
        QTRY_COMPARE_WITH_TIMEOUT(window->status_label()->text(), QString("( 0 MBps), Time remaining: "),
                                  answer_wait_ms);
        QCOMPARE(window->progress_bar()->value(), 25);
        format.go_on.release();
        QTRY_VERIFY_WITH_TIMEOUT(open_progress_window() == nullptr, answer_wait_ms);
        shown.settle();
        QVERIFY(criticals(dialogs).isEmpty());
        QCOMPARE(shown.fake->formatted.layout, std::uint8_t{1});
        QCOMPARE(shown.fake->formatted.full_format, std::uint8_t{1});
        QVERIFY(shown.fake->formatted.disks[1].enabled);
        // The fake device keeps its own layout: the copy follows what the device answers.
        QCOMPARE(shown.tree().at("disk"), disk_object(0, 0b01));
    }

    void cancel_stops_the_format()
    {
        scripted_dialogs dialogs;
        event_log log;
        disk_page shown(two_disks());
        held_format format(shown, 1, 2, 100);
        dialogs.answers = {true};
        emit shown.page->format_button()->clicked();
        QVERIFY(format.reported.tryAcquire(1, answer_wait_ms));
        zar::zel::progress_window* window = open_progress_window();
        QVERIFY(window != nullptr);
        auto* cancel = window->findChild<QPushButton*>();
        QVERIFY(cancel != nullptr);
        QCOMPARE(cancel->text(), QString("Cancel"));
        // The cancel comes before the release. The other way round, the second report could
        // succeed before the cancel was seen, and the format would end without an error.
        emit cancel->clicked();
        format.go_on.release();
        QTRY_VERIFY_WITH_TIMEOUT(open_progress_window() == nullptr, answer_wait_ms);
        shown.settle();
        // A cancelled format is reported with the same error as a failed one.
        QCOMPARE(criticals(dialogs), QStringList({"Error: Failed to format disk"}));
        QVERIFY(log.at(level::error).contains("Error: Failed to format disk"));
    }

    void closing_the_window_stops_the_format()
    {
        scripted_dialogs dialogs;
        disk_page shown(two_disks());
        held_format format(shown, 1, 2, 100);
        dialogs.answers = {true};
        emit shown.page->format_button()->clicked();
        QVERIFY(format.reported.tryAcquire(1, answer_wait_ms));
        // Closing the window has to act like Cancel: the next progress call answers with stop, so
        // the format returns false and the same error appears.
        open_progress_window()->close();
        format.go_on.release();
        shown.settle();
        QCOMPARE(criticals(dialogs), QStringList({"Error: Failed to format disk"}));
    }

    // The last column tells whether the page reads the disks again afterwards: it does when the
    // format returned false, and it does not when an exception ended it.
    void a_failed_format_says_why_data()
    {
        QTest::addColumn<int>("script");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("reads_again");
        QTest::newRow("total 0 stops it") << 0 << "Error: Failed to format disk" << true;
        QTest::newRow("no report at all")
            << 1 << "Error: Format failed - disk may have reported zero sectors (corrupt)" << true;
        QTest::newRow("an exception") << 2 << "Error: Format failed - no medium" << false;
        QTest::newRow("an unknown exception") << 3 << "Error: Format failed - unknown error" << false;
    }

    void a_failed_format_says_why()
    {
        QFETCH(int, script);
        QFETCH(QString, error);
        QFETCH(bool, reads_again);
        scripted_dialogs dialogs;
        event_log log;
        disk_page shown(two_disks());
        shown.fake->on_format = [script](const disk_details&, const auto& progress) -> bool {
            switch (script) {
            case 0:
                // The device keeps going until it is told to stop.
                return progress(0, 0) && progress(0, 0);
            case 1:
                // Returns false without a single report, which the page tells apart from a format
                // that was stopped after reporting and explains with a different text.
                return false;
            case 2:
                // The text of a standard exception ends up at the end of the error message.
                throw std::runtime_error("no medium");
            default:
                // Not derived from std::exception, so it carries no message to show and gives the
                // "unknown error" text.
                throw 42;
            }
        };
        // Taken after the first read has been answered, so any higher count later comes from a
        // read that followed the format.
        const int reads = shown.fake->reads;
        dialogs.answers = {true};
        emit shown.page->format_button()->clicked();
        QTRY_VERIFY_WITH_TIMEOUT(!criticals(dialogs).isEmpty(), answer_wait_ms);
        shown.settle();
        QCOMPARE(criticals(dialogs), QStringList({error}));
        QVERIFY(log.at(level::error).contains(error));
        QVERIFY(open_progress_window() == nullptr);
        QCOMPARE(shown.fake->reads.load() > reads, reads_again);
    }

    void update_config_sends_the_choice_and_copies_it()
    {
        scripted_dialogs dialogs;
        disk_page shown(two_disks());
        shown.page->layout_combo()->setCurrentIndex(1);
        shown.page->disk_boxes()[1]->setChecked(true);
        dialogs.answers = {true};
        emit shown.page->update_button()->clicked();
        shown.settle();
        QCOMPARE(shown.fake->updated.layout, std::uint8_t{1});
        QVERIFY(shown.fake->updated.disks[0].enabled && shown.fake->updated.disks[1].enabled);
        // Layout 1 and both bits set: after a plain update the tree holds the new choice. In the
        // format test above it holds what the fake kept instead.
        QCOMPARE(shown.tree().at("disk"), disk_object(1, 0b11));
        // The usable size appears in the line for the disk only after the update; before it, the
        // same disk shows its size alone.
        QCOMPARE(shown.lines().first(), QString("Disk 1: 931.51 GB, (usable 931.51 GB)"));
        QVERIFY(criticals(dialogs).isEmpty());
    }

    void update_config_failures_leave_the_tree_data()
    {
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("log_level");
        // The level is stored as an int, since a column of the enum type would need that type to
        // be known to Qt's meta-type system.
        QTest::newRow("refused") << false << "Error: Failed to update disk config" << int(level::error);
        QTest::newRow("not verified") << true
                                      << "Warning: Config update sent, but failed to verify. Try Refresh Details."
                                      << int(level::warning);
    }

    void update_config_failures_leave_the_tree()
    {
        QFETCH(bool, sent);
        QFETCH(QString, text);
        QFETCH(int, log_level);
        scripted_dialogs dialogs;
        event_log log;
        disk_page shown(two_disks());
        shown.fake->update_ok = sent;
        // The verification fails in both rows, so update_ok alone decides which text appears:
        // refused when it is false, sent but not verified when it is true.
        shown.fake->verify_ok = false;
        const value before = shown.tree();
        shown.page->disk_boxes()[1]->setChecked(true);
        dialogs.answers = {true};
        emit shown.page->update_button()->clicked();
        shown.settle();
        // The warning of the second row also comes up as a critical dialog; only its level in the
        // log differs.
        QCOMPARE(criticals(dialogs), QStringList({text}));
        QVERIFY(log.at(static_cast<level>(log_level)).contains(text));
        // Without a verified answer nothing may be copied, even if the device accepted the update,
        // so the tree has to equal the copy made before the click.
        QCOMPARE(shown.tree(), before);
    }
};

ZAR_QTEST(disk_formatter_test)
#include "disk_formatter_test.moc"
