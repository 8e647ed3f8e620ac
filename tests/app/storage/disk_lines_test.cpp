/*
 * Compares the text that disk_lines builds from a disk_details with lists written out by hand. The
 * cases sit in one table: the data function passes the test an index into it, and the test looks
 * the row up again and compares the whole list at once. The rows cover spanned and RAID0 layouts,
 * with disks that are absent, uninitialized or not selected.
 */
#include "app/storage/disk_lines.hpp"
#include "tests/app/support/fake_disk_formatter.hpp"
#include "tests/app/support/qtest_registry.hpp"

#include <QTest>
#include <vector>

using zar::core::disk_details;
using zar::test_support::absent_disk;
using zar::test_support::one_tb_sectors;
using zar::test_support::ready_disk;

namespace {

// Twice this size is 931.52 GB, just above the 931.51 GB of a one_tb_sectors disk, so the RAID0
// total can be told apart from the larger disk's own size.
constexpr std::uint64_t half_tb_sectors = 976773168; // 465.76 GiB

// Present but without sectors, so it adds nothing: next to an absent disk the logical size is 0
// GB.
const disk_details::disk uninitialized{
    .present = true, .initialized = false, .enabled = true, .sectors = 0, .bytes_per_sector = 512};

struct case_row {
    const char* name;
    // The leading number is 0 in the spanned rows and 1 in the RAID0 rows.
    disk_details details;
    QStringList lines;
};

const std::vector<case_row>& cases()
{
    // Sums are rounded after adding: the printed 931.51 and 465.76 would make 1397.27, but the
    // expected total is 1397.28.
    static const std::vector<case_row> rows = {
        {"one spanned disk",
         {0, 0, {ready_disk(one_tb_sectors)}},
         {"Disk 1: 931.51 GB", "", "Logical Disk: 931.51 GB"}},
        {"spanned disks add up",
         {0, 0, {ready_disk(one_tb_sectors), ready_disk(half_tb_sectors)}},
         {"Disk 1: 931.51 GB", "Disk 2: 465.76 GB", "", "Logical Disk: 1397.28 GB"}},
        {"uninitialized and absent disks",
         {0, 0, {uninitialized, absent_disk}},
         {"Disk 1: available, uninitialized", "Disk 2: unavailable", "", "Logical Disk: 0 GB"}},
        {"RAID0 stripes over the smallest selected disk",
         {1, 0, {ready_disk(one_tb_sectors), ready_disk(half_tb_sectors)}},
         {"Disk 1: 931.51 GB, (usable 465.76 GB)", "Disk 2: 465.76 GB, (usable 465.76 GB)", "",
          "Logical Disk: 931.52 GB"}},
        {"RAID0 ignores unselected disks for the stripe",
         {1, 0, {ready_disk(one_tb_sectors), ready_disk(half_tb_sectors, false)}},
         {"Disk 1: 931.51 GB, (usable 931.51 GB)", "Disk 2: 465.76 GB, (usable 931.51 GB)", "",
          "Logical Disk: 1863.03 GB"}},
        {"RAID0 with an absent disk shows no usable size",
         {1, 0, {ready_disk(one_tb_sectors), ready_disk(half_tb_sectors), absent_disk}},
         {"Disk 1: 931.51 GB", "Disk 2: 465.76 GB", "Disk 3: unavailable", "", "Logical Disk: 1397.28 GB"}},
        {"RAID0 with an uninitialized disk shows no usable size",
         {1, 0, {ready_disk(one_tb_sectors), uninitialized}},
         {"Disk 1: 931.51 GB", "Disk 2: available, uninitialized", "", "Logical Disk: 931.51 GB"}},
        {"RAID0 without a selected disk shows no usable size",
         {1, 0, {ready_disk(one_tb_sectors, false), ready_disk(half_tb_sectors, false)}},
         {"Disk 1: 931.51 GB", "Disk 2: 465.76 GB", "", "Logical Disk: 1397.28 GB"}},
    };
    return rows;
}

} // namespace

class disk_lines_test : public QObject {
    Q_OBJECT

private slots:
    void lists_each_disk_and_the_logical_size_data()
    {
        // Qt Test checks the streamed type against the column's, hence the cast of the index to
        // int below.
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < cases().size(); ++i)
            QTest::newRow(cases()[i].name) << static_cast<int>(i);
    }

    void lists_each_disk_and_the_logical_size()
    {
        QFETCH(int, row);
        const case_row& c = cases()[static_cast<std::size_t>(row)];
        QCOMPARE(zar::zel::disk_lines(c.details), c.lines);
    }
};

ZAR_QTEST(disk_lines_test)
#include "disk_lines_test.moc"
