/*
 * Tests the clock section of the Info page against a scripted device clock. The section reads the
 * device as soon as it is built, and again for a press of read or after a sync, and shows the time
 * with its offset from the computer's clock. A fixed function stands in for the computer's clock
 * and utc_zone fixes the time zone, so the label can be compared character by character. Answers
 * come later, so each test waits before it looks at the label.
 */
#include "app/pages/info/rtc_section.hpp"
#include "tests/app/pages/info_fixtures.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/support/scoped_env.hpp"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <ctime>

using namespace std::chrono_literals;
using std::chrono::nanoseconds;
using std::chrono::sys_days;
using std::chrono::system_clock;
using std::chrono::year;
using zar::test_support::answer_wait_ms;
using zar::test_support::info_device;
using zar::zel::rtc_section;

namespace {

// 2026-12-15 06:30:45 UTC, the computer's time in these tests.
const system_clock::time_point host_now = sys_days{year{2026} / 12 / 15} + 6h + 30min + 45s;

info_device clocked_device()
{
    return info_device({.updater = false, .clock = true, .versions = {}});
}

// The label once the section has its answer.
QString settled_text(rtc_section& section)
{
    // The QTRY macros leave the enclosing function with a bare return, which a function returning
    // QString can't contain; the lambda gives them a void one. After a timeout the failure is
    // recorded and the current label is still returned.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(!section.busy(), answer_wait_ms); }();
    return section.time_label()->text();
}

// Dates are shown in the computer's zone: these tests fix it to UTC.
class utc_zone {
public:
    // The members are built before this body runs, so TZ is already set when the C library is told
    // to read it again.
    utc_zone() { tzset(); }

private:
    // Destroyed last, once the zone is restored.
    struct zone_reload {
        ~zone_reload() { tzset(); }
    } reload_;
    // Must stay below reload_: members are destroyed in reverse order, so TZ is restored first and
    // only then read again.
    zar::test_support::scoped_env zone_{"TZ", std::string("UTC")};
};

} // namespace

class rtc_section_test : public QObject {
    Q_OBJECT

private slots:
    void shows_the_device_time_and_its_offset_data()
    {
        QTest::addColumn<qint64>("device_from_host_ns");
        QTest::addColumn<QString>("text");
        const auto row = [](const char* name, nanoseconds from_host, const char* text) {
            QTest::newRow(name) << qint64(from_host.count()) << QString(text);
        };
        row("90 s behind", -90s, "RTC: 2026-12-15 06:29:15, offset: -90 s");
        row("in step", 0s, "RTC: 2026-12-15 06:30:45, offset: 0 s");
        // The offset isn't folded into days: 24 h is 86400 s, and 5 s more gives 86405.
        row("a day ahead", 24h + 5s, "RTC: 2026-12-16 06:30:50, offset: 86405 s");
        // Whole seconds of each clock, not of their difference.
        row("part of a second behind", -300ms, "RTC: 2026-12-15 06:30:44, offset: -1 s");
        // The device's 45.999999999 s counts as 45, the same as the computer's, so the offset is
        // 0. In the row above, 300 ms back from 45 s is 44.7 s, which counts as 44 and gives -1,
        // where cutting the difference itself would give 0.
        row("part of a second ahead", 999'999'999ns, "RTC: 2026-12-15 06:30:45, offset: 0 s");
    }

    void shows_the_device_time_and_its_offset()
    {
        QFETCH(qint64, device_from_host_ns);
        QFETCH(QString, text);
        const utc_zone utc;
        info_device device = clocked_device();
        device.clock->answer(host_now + nanoseconds(device_from_host_ns));
        rtc_section section(device.device.get(), nullptr, [] { return host_now; });
        QCOMPARE(section.title(), QString("RTC"));
        QCOMPARE(settled_text(section), text);
    }

    void a_failed_read_shows_unavailable()
    {
        info_device device = clocked_device();
        // The flag makes the read fail. The expected text holds neither time nor offset, so this
        // test needs no fixed zone or computer clock.
        device.clock->answer(host_now, true);
        rtc_section section(device.device.get(), nullptr);
        QCOMPARE(settled_text(section), QString("RTC: unavailable"));
    }

    void read_asks_the_device_again()
    {
        const utc_zone utc;
        info_device device = clocked_device();
        device.clock->answer(host_now);
        rtc_section section(device.device.get(), nullptr, [] { return host_now; });
        QCOMPARE(settled_text(section), QString("RTC: 2026-12-15 06:30:45, offset: 0 s"));
        device.clock->answer(host_now - 90s);
        // Pressing is enough: the buttons answer without waiting for the release.
        emit section.read_button()->pressed();
        // Works only because the press marks the section busy at once; otherwise the wait would
        // end immediately and return the old label.
        QCOMPARE(settled_text(section), QString("RTC: 2026-12-15 06:29:15, offset: -90 s"));
    }

    void sync_sets_the_computers_time_and_reads_it_back()
    {
        const utc_zone utc;
        info_device device = clocked_device();
        device.clock->answer(host_now - 90s);
        rtc_section section(device.device.get(), nullptr, [] { return host_now; });
        QCOMPARE(settled_text(section), QString("RTC: 2026-12-15 06:29:15, offset: -90 s"));
        emit section.sync_button()->pressed();
        // Waits for the text and not for the end of busy, since a sync has two steps, setting the
        // clock and reading it back, and only the second changes the label.
        QTRY_COMPARE_WITH_TIMEOUT(section.time_label()->text(), QString("RTC: 2026-12-15 06:30:45, offset: 0 s"),
                                  answer_wait_ms);
        QCOMPARE(device.clock->current(), host_now);
    }

    void a_failed_sync_says_so_and_keeps_the_label()
    {
        const utc_zone utc;
        // Stands ready before the sync, because a real error box would wait for a user and hang
        // the test.
        zar::test_support::scripted_dialogs dialogs;
        info_device device = clocked_device();
        // The first flag leaves reading intact and the second makes setting fail, so the label has
        // a good value that the failed sync must not disturb.
        device.clock->answer(host_now - 90s, false, true);
        rtc_section section(device.device.get(), nullptr, [] { return host_now; });
        const QString before = settled_text(section);
        section.sync();
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.seen.size(), 1, answer_wait_ms);
        QCOMPARE(dialogs.seen[0].kind, QString("critical"));
        QCOMPARE(dialogs.seen[0].title, QString("Error"));
        QCOMPARE(dialogs.seen[0].text, QString("Failed to sync RTC"));
        QVERIFY(!section.busy());
        QVERIFY(section.sync_button()->isEnabled());
        QCOMPARE(section.time_label()->text(), before);
        // The device's clock must be untouched too, still 90 s behind.
        QCOMPARE(device.clock->current(), host_now - 90s);
    }
};

ZAR_QTEST(rtc_section_test)
#include "rtc_section_test.moc"
