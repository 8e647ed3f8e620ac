/*
 * Builds one DW CAN settings form over a default record and checks how the form and the record
 * follow each other. A can_form stores the timing and FD modes in its record, then builds and
 * refreshes the page, so the widgets start out showing those modes. The tests drive the widgets
 * and read the result from the same record, which the form edits through a pointer. They cover
 * which rows are usable, how two check boxes map to one fd_mode string, the largest numbers the
 * fields take, and a second build.
 */
#include "app/editor/numeric_setting.hpp"
#include "app/networks/dwcan_settings.hpp"
#include "app/pages/settings_page.hpp"
#include "tests/app/editor/editor_fixtures.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/settings_device.hpp"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QValidator>
#include <iterator>
#include <memory>

using zar::core::value;
using zar::test_support::find_setting;
using zar::zel::dwcan_settings;
using zar::zel::generic_setting;

namespace {

// One CAN form on its own page over a copy of a factory-fresh record.
struct can_form {
    // Both modes go into the record before init and refresh; set afterwards, they would not show
    // until another refresh.
    explicit can_form(const char* timing_mode = "Baud Rate", const char* fd_mode = "Enabled BRS")
        : record(zar::test_support::toven2_default_tree().at("dwcan_1"))
    {
        record.at("timing_mode") = timing_mode;
        record.at("fd_mode") = fd_mode;
        page.reset(static_cast<zar::zel::settings_page*>(form.init(nullptr)));
        page->refresh();
    }

    // The lookup goes by the id of the row, so a changed id breaks these tests even if the row
    // works as before.
    generic_setting* setting(const char* id) { return find_setting(&form, {id}); }
    // The time-quanta sub-forms: the classic one first, then the FD one.
    generic_setting* tq(int which) { return std::next(form.children.begin(), which == 0 ? 3 : 8)->get(); }
    QCheckBox* box(const char* id) { return static_cast<QCheckBox*>(setting(id)->widget); }
    std::string fd_mode() const { return record.at("fd_mode").get_string(); }

    // The order of these members matters: form keeps the address of record, and page shows the
    // rows of form. Destruction runs in reverse, so the page goes first and the record last.
    value record;
    dwcan_settings form{"DW CAN 01", &record, false};
    std::unique_ptr<zar::zel::settings_page> page;
};

// True only when the validator answers Invalid. Intermediate, meaning text that could still become
// valid, counts as not refused.
bool refused(generic_setting* s, const char* text)
{
    QString input(text);
    int position = 0;
    return static_cast<QLineEdit*>(s->widget)->validator()->validate(input, position) == QValidator::Invalid;
}

} // namespace

// QTest finds the tests by slot name and pairs each with the slot of the same name plus _data, so
// the two must be renamed together. Q_OBJECT in a source file also needs the moc include at the
// end.
class can_form_test : public QObject {
    Q_OBJECT

private slots:
    void timing_mode_and_fd_choose_the_usable_rows_data()
    {
        QTest::addColumn<QString>("timing");
        QTest::addColumn<bool>("fd");
        // Baud Rate, classic TQ, FD Baud Rate, FD TQ, TDC, FD ISO.
        QTest::addColumn<QList<bool>>("enabled");
        QTest::newRow("rate, fd") << "Baud Rate" << true << QList<bool>{true, false, true, false, true, true};
        QTest::newRow("rate") << "Baud Rate" << false << QList<bool>{true, false, false, false, false, false};
        QTest::newRow("tq, fd") << "TQ Timing" << true << QList<bool>{false, true, false, true, true, true};
        QTest::newRow("tq") << "TQ Timing" << false << QList<bool>{false, true, false, false, false, false};
        // A timing mode that is neither of the two known ones turns off every rate and time-quanta
        // row, while TDC and FD ISO still follow FD alone.
        QTest::newRow("unknown, fd") << "N/A" << true << QList<bool>{false, false, false, false, true, true};
        QTest::newRow("unknown") << "N/A" << false << QList<bool>{false, false, false, false, false, false};
    }

    void timing_mode_and_fd_choose_the_usable_rows()
    {
        QFETCH(QString, timing);
        QFETCH(bool, fd);
        QFETCH(QList<bool>, enabled);
        can_form can(qPrintable(timing), fd ? "Enabled BRS" : "None");
        // The order here must match the order of the flags in the data rows, because the two lists
        // are compared position by position.
        const QList<bool> shown{can.setting("Baud Rate")->is_enabled(),    can.tq(0)->is_enabled(),
                                can.setting("FD Baud Rate")->is_enabled(), can.tq(1)->is_enabled(),
                                can.setting("TDC")->is_enabled(),          can.setting("FD ISO")->is_enabled()};
        QCOMPARE(shown, enabled);
        // These two stay usable in all six cases; if FD Enabled were locked while FD is off, FD
        // could not be turned on again.
        QVERIFY(can.setting("Mode")->is_enabled());
        QVERIFY(can.setting("FD Enabled")->is_enabled());
    }

    void the_fd_boxes_write_the_fd_mode_data()
    {
        QTest::addColumn<bool>("fd");
        QTest::addColumn<bool>("iso");
        QTest::addColumn<QString>("mode");
        QTest::newRow("both") << true << true << "Enabled BRS and ISO";
        QTest::newRow("fd only") << true << false << "Enabled BRS";
        // No stored mode stands for ISO without FD, so a checked FD ISO box still gives "None".
        QTest::newRow("iso only") << false << true << "None";
        QTest::newRow("neither") << false << false << "None";
    }

    void the_fd_boxes_write_the_fd_mode()
    {
        QFETCH(bool, fd);
        QFETCH(bool, iso);
        QFETCH(QString, mode);
        can_form can("Baud Rate", "Enabled BRS and ISO");
        // FD is cleared first so that FD ISO is set while FD is off, and the last step must
        // combine both boxes. With fd true and iso false the mode goes from "Enabled BRS and ISO"
        // to "None", and then to "Enabled BRS".
        can.box("FD Enabled")->setChecked(false);
        can.box("FD ISO")->setChecked(iso);
        can.box("FD Enabled")->setChecked(fd);
        QCOMPARE(QString::fromStdString(can.fd_mode()), mode);
    }

    void clearing_fd_keeps_iso_checked_but_disabled()
    {
        can_form can("Baud Rate", "Enabled BRS and ISO");
        can.box("FD Enabled")->setChecked(false);
        QCOMPARE(can.fd_mode(), std::string("None"));
        // The record now says "None" and no longer holds the ISO choice, so the check mark is the
        // only place that remembers it for when FD returns.
        QVERIFY(can.box("FD ISO")->isChecked());
        QVERIFY(!can.setting("FD ISO")->is_enabled());
        can.box("FD Enabled")->setChecked(true);
        QCOMPARE(can.fd_mode(), std::string("Enabled BRS and ISO"));
    }

    void showing_the_form_reads_the_fd_mode_and_keeps_it_until_an_edit_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("fd");
        QTest::addColumn<bool>("iso");
        QTest::addColumn<QString>("edited");
        QTest::newRow("None") << "None" << false << false << "None";
        // The boxes cannot express FD without BRS, so an edit turns "Enabled" into "Enabled BRS".
        QTest::newRow("Enabled") << "Enabled" << true << false << "Enabled BRS";
        QTest::newRow("Enabled BRS") << "Enabled BRS" << true << false << "Enabled BRS";
        QTest::newRow("Enabled ISO") << "Enabled ISO" << true << true << "Enabled BRS and ISO";
        QTest::newRow("Enabled BRS and ISO") << "Enabled BRS and ISO" << true << true << "Enabled BRS and ISO";
        // An unknown mode shows as FD on; of the stored values listed here, only "None" shows as
        // off.
        QTest::newRow("N/A") << "N/A" << true << false << "Enabled BRS";
    }

    // Only an edit of either box writes the mode the boxes stand for.
    void showing_the_form_reads_the_fd_mode_and_keeps_it_until_an_edit()
    {
        QFETCH(QString, stored);
        QFETCH(bool, fd);
        QFETCH(bool, iso);
        QFETCH(QString, edited);
        can_form can("Baud Rate", qPrintable(stored));
        QCOMPARE(can.box("FD Enabled")->isChecked(), fd);
        QCOMPARE(can.box("FD ISO")->isChecked(), iso);
        QCOMPARE(QString::fromStdString(can.fd_mode()), stored);
        // Two toggles leave the box where it began but count as edits, so any change in the stored
        // mode comes from the writing and not from a different choice.
        can.box("FD ISO")->setChecked(!iso);
        can.box("FD ISO")->setChecked(iso);
        QCOMPARE(QString::fromStdString(can.fd_mode()), edited);
    }

    void time_quanta_fields_take_their_widths()
    {
        can_form can("TQ Timing");
        // 65535 is the largest 16-bit value, so this pair of checks pins the limit from both
        // sides; the FD fields below do the same at 255, the largest byte.
        QVERIFY(!refused(find_setting(can.tq(0), {"BRP-1"}), "65535"));
        QVERIFY(refused(find_setting(can.tq(0), {"BRP-1"}), "65536"));
        for (const char* id : {"TQ Segment 1", "TQ Segment 2", "TQ Prop", "Sync"}) {
            QVERIFY(!refused(find_setting(can.tq(1), {id}), "255"));
            QVERIFY(refused(find_setting(can.tq(1), {id}), "256"));
        }
        QVERIFY(refused(can.setting("TDC"), "256"));
    }

    void editing_writes_the_record_and_a_second_build_does_nothing()
    {
        can_form can;
        auto* retransmission = can.box("Disable Automatic Retransmission");
        // Flipping the current state guarantees a change whatever the default record holds.
        retransmission->setChecked(!retransmission->isChecked());
        QCOMPARE(can.record.at("flags").at("disable_retransmission"), value(retransmission->isChecked()));
        const auto children = can.form.children.size();
        // A repeated build must return null and add no children, or each row would exist twice.
        QVERIFY(can.form.init_form(nullptr) == nullptr);
        QCOMPARE(can.form.children.size(), children);
    }
};

ZAR_QTEST(can_form_test)
#include "can_form_test.moc"
