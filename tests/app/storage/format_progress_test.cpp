/*
 * Drives format_progress with a clock set by hand and checks its rate, its time left and its
 * decision to go on or stop. Reports go through timed_format, which moves the clock first and then
 * passes on the sector counts, so no test has to wait. Estimates build up from one report to the
 * next, so the tests that report progress start with a fresh timed_format. The formatting of the
 * remaining time is also checked by itself through remaining_text.
 */
#include "app/storage/format_progress.hpp"
#include "tests/app/support/qtest_registry.hpp"

#include <QTest>
#include <chrono>
#include <cstdint>
#include <vector>

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using zar::zel::format_progress;

namespace {

// 100 MiB per second in 512-byte sectors.
constexpr std::uint64_t hundred_mib_per_s = 204800;

// One call to report: the time since the start, then the sectors done and the sectors in total.
struct report {
    milliseconds at;
    std::uint64_t done;
    std::uint64_t total;
};

struct status_row {
    const char* name;
    std::vector<report> reports;
    const char* status;
};

// A format whose time is set by hand.
struct timed_format {
    std::chrono::steady_clock::time_point start{};
    // Declared before progress because members are initialised in this order and the clock below
    // reads it.
    std::chrono::steady_clock::time_point now = start;
    // The lambda keeps this object's address, so a copied timed_format would go on reading the
    // clock of the one it was copied from.
    format_progress progress{[this] { return now; }};

    bool at(milliseconds t, std::uint64_t done, std::uint64_t total)
    {
        now = start + t;
        return progress.report(done, total);
    }
};

const std::vector<status_row>& status_rows()
{
    // Time left is the remaining sectors over the mean rate, with the fraction dropped: (2,000,000
    // - 204,800) / 204,800 is 8.77, shown as 0:08. In the mean row the samples are 100 and 300
    // MiB/s, so the rate is 200 and 26,624,000 / 409,600 gives 65 seconds, or 1:05. In the 100 ms
    // row the last report would be a sample of 1000 MiB/s if it counted; a gap of exactly 100 ms
    // is still too short.
    static const std::vector<status_row> rows = {
        {"no sample yet", {{0ms, 0, 1000}}, "( 0 MBps), Time remaining: "},
        {"one second at 100 MiB/s",
         {{0ms, 0, 2'000'000}, {1000ms, hundred_mib_per_s, 2'000'000}},
         "( 100 MBps), Time remaining: 0:08"},
        {"minutes",
         {{0ms, 0, 25'804'800}, {1000ms, hundred_mib_per_s, 25'804'800}},
         "( 100 MBps), Time remaining: 2:05"},
        {"hours",
         {{0ms, 0, 763'084'800}, {1000ms, hundred_mib_per_s, 763'084'800}},
         "( 100 MBps), Time remaining: 1:02:05"},
        {"rate rounded to two decimals",
         {{0ms, 0, 278'124}, {1000ms, 25'284, 278'124}},
         "( 12.35 MBps), Time remaining: 0:10"},
        {"a report within 100 ms keeps the estimate",
         {{0ms, 0, 2'000'000}, {1000ms, hundred_mib_per_s, 2'000'000}, {1100ms, 2 * hundred_mib_per_s, 2'000'000}},
         "( 100 MBps), Time remaining: 0:08"},
        {"the mean of the samples",
         {{0ms, 0, 27'443'200}, {1000ms, hundred_mib_per_s, 27'443'200}, {2000ms, 4 * hundred_mib_per_s, 27'443'200}},
         "( 200 MBps), Time remaining: 1:05"},
        {"no progress keeps the estimate",
         {{0ms, 0, 2'000'000}, {1000ms, hundred_mib_per_s, 2'000'000}, {5000ms, hundred_mib_per_s, 2'000'000}},
         "( 100 MBps), Time remaining: 0:08"},
    };
    return rows;
}

} // namespace

class format_progress_test : public QObject {
    Q_OBJECT

private slots:
    void status_shows_rate_and_time_left_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < status_rows().size(); ++i)
            QTest::newRow(status_rows()[i].name) << static_cast<int>(i);
    }

    void status_shows_rate_and_time_left()
    {
        QFETCH(int, row);
        const status_row& r = status_rows()[static_cast<std::size_t>(row)];
        // Made anew for each row, so no samples carry over from the row before.
        timed_format format;
        for (const report& each : r.reports)
            QVERIFY(format.at(each.at, each.done, each.total));
        QCOMPARE(format.progress.status(), QString(r.status));
        // Reports that leave the estimate alone are counted too, such as the one after 100 ms.
        QCOMPARE(format.progress.reports(), static_cast<int>(r.reports.size()));
    }

    void the_estimate_follows_the_latest_fifty_samples()
    {
        timed_format format;
        // Far above the sectors reported below, so the format is not finished before the last
        // sample.
        const std::uint64_t total = 100'000'000'000;
        // A first second at 1000 MiB/s, then fifty at 100 MiB/s push it out.
        QVERIFY(format.at(0ms, 0, total));
        QVERIFY(format.at(1000ms, 10 * hundred_mib_per_s, total));
        // These 49 samples and the fast one make fifty, so the mean is (1000 + 49 * 100) / 50 =
        // 118 MiB/s and the status must not show 100 yet.
        for (int i = 1; i <= 49; ++i)
            QVERIFY(format.at(milliseconds(1000 + 1000 * i), (10 + i) * hundred_mib_per_s, total));
        QVERIFY(!format.progress.status().startsWith("( 100 MBps)"));
        // The fifty-first sample drops the fast one and leaves fifty at 100 MiB/s.
        QVERIFY(format.at(51000ms, 60 * hundred_mib_per_s, total));
        QVERIFY2(format.progress.status().startsWith("( 100 MBps)"), qPrintable(format.progress.status()));
    }

    void stops_when_there_is_nothing_or_too_much_or_too_long_data()
    {
        QTest::addColumn<qint64>("at_ms");
        QTest::addColumn<quint64>("done");
        QTest::addColumn<quint64>("total");
        QTest::addColumn<bool>("go_on");
        // Both limits are inclusive: 10 of 10 sectors and exactly 600,000 ms still go on, while
        // one sector or one millisecond more stops. The late rows make a single report, so the ten
        // minutes cannot be counted from the first report.
        QTest::newRow("total 0") << qint64(0) << quint64(0) << quint64(0) << false;
        QTest::newRow("more done than there is") << qint64(1000) << quint64(11) << quint64(10) << false;
        QTest::newRow("all done") << qint64(1000) << quint64(10) << quint64(10) << true;
        QTest::newRow("at the ten-minute limit") << qint64(600'000) << quint64(5) << quint64(10) << true;
        QTest::newRow("past the ten-minute limit") << qint64(600'001) << quint64(5) << quint64(10) << false;
    }

    void stops_when_there_is_nothing_or_too_much_or_too_long()
    {
        QFETCH(qint64, at_ms);
        QFETCH(quint64, done);
        QFETCH(quint64, total);
        QFETCH(bool, go_on);
        timed_format format;
        QCOMPARE(format.at(milliseconds(at_ms), done, total), go_on);
        // A report that answers stop is counted as well.
        QCOMPARE(format.progress.reports(), 1);
    }

    void remaining_time_text_data()
    {
        QTest::addColumn<quint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << quint64(0) << "0:00";
        QTest::newRow("under a minute") << quint64(59) << "0:59";
        QTest::newRow("a minute") << quint64(60) << "1:00";
        QTest::newRow("under an hour") << quint64(3599) << "59:59";
        QTest::newRow("an hour") << quint64(3600) << "1:00:00";
        // 36125 is 10 * 3600 + 2 * 60 + 5. Minutes are padded to two digits once there are hours,
        // while the leading part is not padded.
        QTest::newRow("ten hours") << quint64(36125) << "10:02:05";
    }

    void remaining_time_text()
    {
        QFETCH(quint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(zar::zel::remaining_text(seconds), text);
    }
};

ZAR_QTEST(format_progress_test)
#include "format_progress_test.moc"
