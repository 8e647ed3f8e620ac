/*
 * Checks the reporting section, where an options mask chooses which reports appear and the widgets
 * edit a record of flags and intervals. The reporting_page helper holds the record, builds the
 * section over it, shows the page and refreshes it once. Tests then find a setting by the title of
 * its form and its own id, change the widget and read the record back. An interval can be edited
 * only while its report is switched on, and switching the report off keeps the stored number.
 */
#include "app/forms/form.hpp"
#include "app/pages/settings_page.hpp"
#include "app/sections/tesk_reporting.hpp"
#include "tests/app/support/card_rows.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

using zar::core::value;
using zar::test_support::find_setting;
using zar::test_support::object;
using zar::test_support::u;
using zar::zel::tesk_reporting;

namespace {

// Only the temperature report starts switched on, which gives the tests one enabled interval
// beside disabled ones. The five intervals all differ, so a box bound to the wrong field shows a
// wrong number.
value reporting_record()
{
    return object({
        {"flags", object({{"temp_enable", true},
                          {"pelk2_gps_enable", false},
                          {"int_gps_enable", false},
                          {"pelk2_gps_enable_2", false},
                          {"misc1_din", false},
                          {"misc2_din", false},
                          {"misc1_pwmin", false},
                          {"misc2_pwmin", false},
                          {"ain1", false},
                          {"serdes_enable", false},
                          {"fan_speed_enable", false},
                          {"report_orientation_enable", false}})},
        {"temperature_interval_ms", u(1000)},
        {"gps_interval_ms", u(500)},
        {"serdes_interval_ms", u(0)},
        {"io_interval_ms", u(200)},
        {"fan_speed_interval_ms", u(3000)},
        {"reserved_0", u(0)},
    });
}

// The section keeps the address of the record in the same object, so a reporting_page must stay
// where it was built.
struct reporting_page {
    explicit reporting_page(std::uint64_t options, value stored = reporting_record())
        : record(std::move(stored)), section(options, &record)
    {
        // The page is created without a parent, so the unique_ptr owns it. The refresh then loads
        // the record into the widgets.
        page.reset(static_cast<zar::zel::settings_page*>(section.init(nullptr)));
        page->refresh();
    }

    // The reports are rows of one form, that of the first card on the page.
    zar::zel::form& card() { return *static_cast<zar::zel::form*>(page->sections().front()->form()); }
    // The path is the title of the report's form followed by the id inside it. The helpers below
    // use the result without a null test, so the report must be among the options the page was
    // built with.
    zar::zel::generic_setting* setting(const char* form, const char* id) { return find_setting(&section, {form, id}); }
    QCheckBox* box(const char* form, const char* id) { return static_cast<QCheckBox*>(setting(form, id)->widget); }
    QLineEdit* interval(const char* form) { return static_cast<QLineEdit*>(setting(form, "Interval (ms)")->widget); }
    bool interval_enabled(const char* form) { return setting(form, "Interval (ms)")->is_enabled(); }
    // The flag must exist in the record. The test for a missing second copy therefore looks it up
    // with find instead.
    value& flag(const char* name) { return record.at("flags").at(name); }

    // Declared before the section, because members are built in this order and the section takes
    // the record's address. On the way out the page goes first, then the section, then the record.
    value record;
    tesk_reporting section;
    std::unique_ptr<zar::zel::settings_page> page;
};

// The order matters: the "input" column of the MISC IO test indexes this list.
const char* const misc_boxes[] = {"MISC1 PWM Input Reporting", "MISC2 PWM Input Reporting", "Analog Input 1 Reporting"};

} // namespace

class reporting_page_test : public QObject {
    Q_OBJECT

private slots:
    // The options are a bit mask. 18 is 16 + 2 and adds the fan row to the temperature row, 35 is
    // 32 + 2 + 1 and gives three rows, and 63 has the six lowest bits set and gives all six.
    void the_options_choose_the_reports_data()
    {
        QTest::addColumn<quint64>("options");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("0") << quint64{0} << QStringList();
        QTest::newRow("2") << quint64{2} << QStringList({"Temperature Reporting"});
        QTest::newRow("18") << quint64{18} << QStringList({"Temperature Reporting", "Fan Speed Reporting"});
        QTest::newRow("35") << quint64{35}
                            << QStringList({"Enable PELK2 GPS Reporting", "Temperature Reporting", "MISC IO"});
        QTest::newRow("63") << quint64{63}
                            << QStringList({"Enable PELK2 GPS Reporting", "Temperature Reporting", "GPS Reporting",
                                            "SerDes Reporting", "Fan Speed Reporting", "MISC IO"});
    }

    void the_options_choose_the_reports()
    {
        QFETCH(quint64, options);
        QFETCH(QStringList, rows);
        reporting_page shown(options);
        QCOMPARE(shown.page->title(), std::string("Reporting"));
        QCOMPARE(zar::test_support::card_rows(shown.card()), rows);
    }

    void a_report_form_has_its_switch_in_the_header()
    {
        reporting_page shown(tesk_reporting::temperature);
        auto* report = static_cast<zar::zel::form*>(find_setting(&shown.section, {"Temperature Reporting"})->widget);
        QCOMPARE(report->title(), QString("Temperature Reporting"));
        QCOMPARE(zar::test_support::header_labels(*report), QStringList({"Enable"}));
        // The switch sits in the header, so the interval is the only row left in the body of the
        // form.
        QCOMPARE(zar::test_support::card_rows(*report), QStringList({"Interval (ms)"}));
        QVERIFY(shown.box("Temperature Reporting", "Enable")->isChecked());
        QCOMPARE(shown.interval("Temperature Reporting")->text(), QString("1000"));
    }

    void unchecking_a_report_disables_its_interval_and_keeps_it()
    {
        reporting_page shown(63);
        QVERIFY(shown.interval_enabled("Temperature Reporting"));
        QVERIFY(!shown.interval_enabled("Fan Speed Reporting"));
        shown.box("Temperature Reporting", "Enable")->setChecked(false);
        QCOMPARE(shown.flag("temp_enable"), value(false));
        QVERIFY(!shown.interval_enabled("Temperature Reporting"));
        // Switching off only disables the box. The 1000 stays in the record, ready for when the
        // report is switched on again.
        QCOMPARE(shown.record.at("temperature_interval_ms"), u(1000));
        shown.box("Fan Speed Reporting", "Enable")->setChecked(true);
        QVERIFY(shown.interval_enabled("Fan Speed Reporting"));
        // The box was disabled until the line before, and once enabled its new text must reach the
        // record as a number.
        shown.interval("Fan Speed Reporting")->setText("250");
        QCOMPARE(shown.record.at("fan_speed_interval_ms"), u(250));
    }

    void the_misc_io_interval_runs_while_any_input_is_reported_data()
    {
        QTest::addColumn<int>("input");
        QTest::newRow("MISC1") << 0;
        QTest::newRow("MISC2") << 1;
        QTest::newRow("AIN1") << 2;
    }

    void the_misc_io_interval_runs_while_any_input_is_reported()
    {
        QFETCH(int, input);
        reporting_page shown(tesk_reporting::misc_io);
        QVERIFY(!shown.interval_enabled("MISC IO"));
        shown.box("MISC IO", misc_boxes[input])->setChecked(true);
        QVERIFY(shown.interval_enabled("MISC IO"));
        // The next box, wrapping from 2 to 0, is ticked before the first one is cleared. One input
        // is thus on at every moment, and the interval must stay enabled when the first goes off.
        shown.box("MISC IO", misc_boxes[(input + 1) % 3])->setChecked(true);
        shown.box("MISC IO", misc_boxes[input])->setChecked(false);
        QVERIFY(shown.interval_enabled("MISC IO"));
        // This clears the last input still on, and only now may the interval be disabled.
        shown.box("MISC IO", misc_boxes[(input + 1) % 3])->setChecked(false);
        QVERIFY(!shown.interval_enabled("MISC IO"));
        QCOMPARE(shown.record.at("io_interval_ms"), u(200));
    }

    void checking_pelk2_gps_sets_both_copies()
    {
        reporting_page shown(tesk_reporting::pelk2_gps);
        // The copy is taken to show that a refresh alone does not write the flags. Only an edit of
        // the box does.
        const value before = shown.record;
        shown.page->refresh();
        QCOMPARE(shown.record, before);
        auto* box = static_cast<QCheckBox*>(find_setting(&shown.section, {"Enable PELK2 GPS Reporting"})->widget);
        box->setChecked(true);
        QCOMPARE(shown.flag("pelk2_gps_enable"), value(true));
        // One box drives two flags, and both must follow it on ticking and on clearing.
        QCOMPARE(shown.flag("pelk2_gps_enable_2"), value(true));
        box->setChecked(false);
        QCOMPARE(shown.flag("pelk2_gps_enable_2"), value(false));
    }

    void a_record_without_the_second_copy_gets_no_mirror()
    {
        value record = reporting_record();
        record.at("flags").get_object().erase("pelk2_gps_enable_2");
        reporting_page shown(tesk_reporting::pelk2_gps, record);
        static_cast<QCheckBox*>(find_setting(&shown.section, {"Enable PELK2 GPS Reporting"})->widget)->setChecked(true);
        // An edit must not add a member the record never had. find gives null for a missing name,
        // so the check itself does not create one.
        QVERIFY(shown.record.at("flags").find("pelk2_gps_enable_2") == nullptr);
        QCOMPARE(shown.flag("pelk2_gps_enable"), value(true));
    }

    void an_interval_stops_at_16_bits()
    {
        reporting_page shown(tesk_reporting::temperature);
        QLineEdit* edit = shown.interval("Temperature Reporting");
        // The box already shows the stored 1000, so it is emptied before new digits are typed.
        edit->clear();
        QTest::keyClicks(edit, "65536");
        // The digits arrive one at a time. 6553 is accepted, but the last 6 would make 65536,
        // above the limit of 65535, so it is dropped and 6553 remains.
        QCOMPARE(shown.record.at("temperature_interval_ms"), u(6553));
        edit->clear();
        QTest::keyClicks(edit, "65535");
        QCOMPARE(shown.record.at("temperature_interval_ms"), u(65535));
        zar::zel::generic_setting* interval = shown.setting("Temperature Reporting", "Interval (ms)");
        // Asks the setting directly, without typing: a result means the number is refused, an
        // empty one that it is accepted. 65536 is the first number refused.
        QVERIFY(zar::test_support::refusal(*interval, u(65536)).has_value());
        QVERIFY(!zar::test_support::refusal(*interval, u(65535)).has_value());
    }

    // As on a model whose layout has no `reporting` record: the page opens over private values.
    void a_page_without_its_record_opens_neutral()
    {
        value empty = object({});
        reporting_page bare(63, empty);
        // Missing members show as an unticked box, a 0 and a disabled interval.
        QVERIFY(!bare.box("Temperature Reporting", "Enable")->isChecked());
        QCOMPARE(bare.interval("Temperature Reporting")->text(), QString("0"));
        QVERIFY(!bare.interval_enabled("Temperature Reporting"));
        bare.box("Temperature Reporting", "Enable")->setChecked(true);
        // The box still controls its interval with no field behind it, and the edit adds nothing
        // to the empty record.
        QVERIFY(bare.interval_enabled("Temperature Reporting"));
        QCOMPARE(bare.record, empty);

        // Here there is no record at all, not just an empty one. The forms must still be built,
        // down to the nested interval of MISC IO.
        tesk_reporting unbound(63, nullptr);
        std::unique_ptr<QWidget> page(unbound.init(nullptr));
        QVERIFY(find_setting(&unbound, {"MISC IO", "Interval (ms)"}) != nullptr);
    }
};

ZAR_QTEST(reporting_page_test)
#include "reporting_page_test.moc"
