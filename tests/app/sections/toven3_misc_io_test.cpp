/*
 * Checks how the MISC IO section maps widgets to stored fields: the report boxes share one event
 * mask, a pin's choice is spread over a direction and a level mask, and the threshold is shown in
 * volts but stored as a count. A test sets the fields, builds a page over fields.all(), then
 * compares widgets or fields, so both directions are covered. The page writes into those fields,
 * so they are declared before it and outlive it.
 */
#include "app/editor/list_setting.hpp"
#include "app/pages/settings_page.hpp"
#include "app/sections/toven3_misc_io.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/sections/misc_io_fixture.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

using zar::core::value;
using zar::test_support::u;
using zar::zel::generic_setting;

namespace {

// The TOVEN 3's factory MISC IO values.
struct t3_misc_fields : zar::test_support::misc_io_fields {
    // The 5 is the analog threshold and the 1181 the threshold's count; tests below rely on both
    // as starting values.
    t3_misc_fields() : misc_io_fields(5, 1181) {}
};

struct t3_misc_page : zar::test_support::shown_misc_io<zar::zel::toven3_misc_io> {
    using shown_misc_io::shown_misc_io;

    // Every report box with its bit.
    std::vector<std::pair<generic_setting*, int>> event_boxes()
    {
        // Bit 5 has no box: the digital pins end at bit 4 and the analog inputs start at bit 6.
        // The tests use that gap as a bit the page must leave alone.
        return {{misc.report_on_period, 0}, {misc.digital[0], 1}, {misc.digital[1], 2},  {misc.digital[2], 3},
                {misc.digital[3], 4},       {misc.analog[0], 6},  {misc.analog[1], 7},   {misc.analog[2], 8},
                {misc.pwm_input, 9},        {misc.gps, 10},       {misc.orientation, 11}};
    }
};

} // namespace

class toven3_misc_io_test : public QObject {
    Q_OBJECT

private slots:
    void the_rows_carry_the_toven3_names()
    {
        t3_misc_fields fields;
        t3_misc_page page(fields.all());
        // Names such as "MISC 2" occur more than once among the rows, so a name alone does not
        // identify one; the other tests reach the settings through the section's members instead.
        QCOMPARE(zar::test_support::child_ids(page.misc),
                 (QStringList{"Report On Period", "Interval (ms)", "Enable GPS Reporting",
                              "Enable Orientation Reporting", "MISC 1", "MISC 2", "MISC 3", "MISC 4", "PWM Input",
                              "Enable 40V (MISC2)", "Threshold (V)", "MISC 2", "Vehicle Battery", "Temperature",
                              "Change (%)", "MISC 1", "MISC 2", "MISC 3", "MISC 4"}));
    }

    void each_report_box_shows_its_own_bit_data()
    {
        QTest::addColumn<int>("bit");
        // Bit 5 is included although no box stands for it: with that bit alone set, every box has
        // to be clear.
        for (int bit : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
            QTest::addRow("bit %d", bit) << bit;
    }

    void each_report_box_shows_its_own_bit()
    {
        QFETCH(int, bit);
        t3_misc_fields fields;
        fields.events = u(std::uint64_t{1} << bit);
        t3_misc_page page(fields.all());
        // With bit 6 the mask is 0x40, so analog[0] is checked and the other ten are not.
        for (const auto& [s, its_bit] : page.event_boxes())
            QCOMPARE(t3_misc_page::box(s)->isChecked(), its_bit == bit);
    }

    void each_report_box_switches_only_its_bit()
    {
        for (std::size_t i = 0; i < 11; ++i) {
            t3_misc_fields fields;
            // 0x20 is the bit without a box. Switching digital[3], bit 4, must give 0x30 and then
            // 0x20 again, so a box that rewrote the whole mask would lose it.
            fields.events = u(0x20);
            t3_misc_page page(fields.all());
            const auto [s, bit] = page.event_boxes()[i];
            t3_misc_page::box(s)->setChecked(true);
            QCOMPARE(fields.events, u(0x20 | (std::uint64_t{1} << bit)));
            t3_misc_page::box(s)->setChecked(false);
            QCOMPARE(fields.events, u(0x20));
        }
    }

    void a_pin_choice_sets_its_bits_in_both_masks_data()
    {
        QTest::addColumn<int>("pin");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<quint64>("direction");
        QTest::addColumn<quint64>("level");
        // A direction bit means output and a level bit means initially on. Pin 3 switched on adds
        // 0b1000 to both, and the direction keeps the 0b0001 of pin 0, giving 0b1001.
        QTest::newRow("MISC 4 on") << 3 << "Digital Output (Initially On)" << quint64{0b1001} << quint64{0b1000};
        QTest::newRow("MISC 1 off") << 0 << "Digital Output (Initially Off)" << quint64{0b0001} << quint64{0};
        QTest::newRow("MISC 2 input") << 1 << "Digital Input" << quint64{0b0001} << quint64{0};
    }

    void a_pin_choice_sets_its_bits_in_both_masks()
    {
        QFETCH(int, pin);
        QFETCH(QString, chosen);
        QFETCH(quint64, direction);
        QFETCH(quint64, level);
        t3_misc_fields fields;
        // Pin 0 starts as an output so that a choice made on another pin can be seen to keep its
        // bit.
        fields.direction = u(0b0001);
        t3_misc_page page(fields.all());
        QCOMPARE(page.pin(0)->currentText(), QString("Digital Output (Initially Off)"));
        page.pin(pin)->setCurrentText(chosen);
        QCOMPARE(fields.direction, u(direction));
        QCOMPARE(fields.level, u(level));
    }

    void showing_the_page_again_changes_no_field_data()
    {
        QTest::addColumn<quint64>("ticks");
        // The count is shown as volts, so a page that wrote its text back on showing could shift
        // it by rounding; several sizes of count are tried.
        QTest::newRow("1000") << quint64{1000};
        QTest::newRow("44") << quint64{44};
        QTest::newRow("4095") << quint64{4095};
    }

    void showing_the_page_again_changes_no_field()
    {
        QFETCH(quint64, ticks);
        t3_misc_fields fields;
        fields.ticks = u(ticks);
        // 0xfdf is bits 0 to 11 without bit 5, so each report box is checked.
        fields.events = u(0xfdf);
        fields.range = u(1);
        t3_misc_page page(fields.all());
        // Repeated so that a value which moves only on a later pass is caught too; notify() runs
        // the section's own update besides the page's refresh.
        for (int i = 0; i < 10; ++i) {
            page.shown->refresh();
            page.misc.notify();
        }
        QCOMPARE(fields.ticks, u(ticks));
        QCOMPARE(fields.events, u(0xfdf));
        QCOMPARE(fields.range, u(1));
        QCOMPARE(fields.analog_threshold, u(5));
        QCOMPARE(fields.period, u(1000));
    }

    void typed_volts_store_counts()
    {
        t3_misc_fields fields;
        t3_misc_page page(fields.all());
        // 1181 counts read as 11.9931 V, about 0.01016 V a count. Typing 12 V comes to about
        // 1181.7 counts, and the expected 1181 shows that the fraction is dropped, where rounding
        // would give 1182.
        QCOMPARE(static_cast<QLineEdit*>(page.misc.threshold->widget)->text(), QString("11.9931"));
        static_cast<QLineEdit*>(page.misc.threshold->widget)->setText("12");
        QCOMPARE(fields.ticks, u(1181));
    }
};

ZAR_QTEST(toven3_misc_io_test)
#include "toven3_misc_io_test.moc"
