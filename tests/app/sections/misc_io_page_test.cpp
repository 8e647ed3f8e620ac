/*
 * Tests how the MISC IO page turns stored numbers into widgets and back: event bits into check
 * boxes, two bit masks into one choice per pin, and converter counts into volts. A shared fixture
 * holds one value per field and builds the page over pointers to them, so an edit can be read
 * straight from the fields. Several fields pack many settings into one number, so the tests check
 * that neighbouring bits survive. Others confirm that refreshing alone changes nothing and that
 * null pointers remove the rows that depend on them.
 */
#include "app/editor/list_setting.hpp"
#include "app/editor/numeric_setting.hpp"
#include "app/pages/settings_page.hpp"
#include "app/sections/toven2_misc_io.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/sections/misc_io_fixture.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QValidator>
#include <memory>

using zar::core::value;
using zar::test_support::u;
using zar::zel::generic_setting;

namespace {

// The TOVEN 2's factory MISC IO values.
struct misc_io_fields : zar::test_support::misc_io_fields {
    // 10 is the change threshold and 1000 the count behind the voltage threshold. Later tests rely
    // on both numbers.
    misc_io_fields() : zar::test_support::misc_io_fields(10, 1000) {}
};

// The fields passed in must outlive the page, which works on their addresses.
struct misc_io_page : zar::test_support::shown_misc_io<zar::zel::toven2_misc_io> {
    using shown_misc_io::shown_misc_io;

    // The order is the bit order of the events field: the period is bit 0, digital inputs are bits
    // 1 to 4, analog inputs bits 5 to 8, PWM is bit 9 and GPS bit 10. It needs a page whose report
    // boxes were built.
    std::vector<generic_setting*> event_boxes()
    {
        return {misc.report_on_period, misc.digital[0], misc.digital[1], misc.digital[2],
                misc.digital[3],       misc.analog[0],  misc.analog[1],  misc.analog[2],
                misc.analog[3],        misc.pwm_input,  misc.gps};
    }
    QStringList card_titles() const
    {
        QStringList found;
        // Searches the whole page, so cards are found however deeply they are nested.
        for (const QGroupBox* card : shown->findChildren<QGroupBox*>())
            found << card->title();
        return found;
    }
};

} // namespace

class misc_io_page_test : public QObject {
    Q_OBJECT

private slots:
    void each_report_box_shows_its_bit_data()
    {
        QTest::addColumn<quint64>("events");
        // Report On Period, digital EMISC 1 to MISC 6, analog EMISC 1 to Temperature, PWM, GPS.
        QTest::addColumn<QList<bool>>("checked");
        // 0x200 is bit 9 alone, so only the tenth box is ticked.
        QTest::newRow("PWM only") << quint64{0x200} << QList<bool>{false, false, false, false, false, false,
                                                                   false, false, false, true,  false};
        // 0x401 is 0x400 for GPS plus 0x001 for the period, the two ends of the mask.
        QTest::newRow("period and GPS") << quint64{0x401} << QList<bool>{true,  false, false, false, false, false,
                                                                         false, false, false, false, true};
        // 0x1fe sets bits 1 to 8: the four digital and four analog inputs, without their
        // neighbours on either side.
        QTest::newRow("digital and analog")
            << quint64{0x1fe} << QList<bool>{false, true, true, true, true, true, true, true, true, false, false};
    }

    void each_report_box_shows_its_bit()
    {
        QFETCH(quint64, events);
        QFETCH(QList<bool>, checked);
        misc_io_fields fields;
        fields.events = u(events);
        misc_io_page page(fields.all());
        QList<bool> shown;
        for (generic_setting* s : page.event_boxes())
            shown << misc_io_page::box(s)->isChecked();
        QCOMPARE(shown, checked);
    }

    void a_report_box_switches_only_its_bit()
    {
        misc_io_fields fields;
        fields.events = u(0x401);
        misc_io_page page(fields.all());
        misc_io_page::box(page.misc.pwm_input)->setChecked(true);
        // PWM adds 0x200 to 0x401. The third analog input then adds bit 7, 0x80, and clearing the
        // period takes away bit 0, which leaves 0x680.
        QCOMPARE(fields.events, u(0x601));
        misc_io_page::box(page.misc.analog[2])->setChecked(true);
        QCOMPARE(fields.events, u(0x681));
        misc_io_page::box(page.misc.report_on_period)->setChecked(false);
        QCOMPARE(fields.events, u(0x680));
    }

    void a_pin_choice_sets_its_bits_data()
    {
        QTest::addColumn<int>("pin");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<quint64>("direction");
        QTest::addColumn<quint64>("level");
        // Stored before: direction 0b1101, level 0b1001.
        QTest::newRow("MISC 6 input") << 3 << "Digital Input" << quint64{0b0101} << quint64{0b0001};
        // EMISC 2 is pin 1, an input before. Output sets its bit in direction and "Initially On"
        // sets the same bit in level, so both masks gain 0b0010.
        QTest::newRow("EMISC 2 on") << 1 << "Digital Output (Initially On)" << quint64{0b1111} << quint64{0b1011};
        // Pin 0 is already an output, so direction stays 0b1101 and only its level bit is cleared.
        QTest::newRow("EMISC 1 off") << 0 << "Digital Output (Initially Off)" << quint64{0b1101} << quint64{0b1000};
    }

    void a_pin_choice_sets_its_bits()
    {
        QFETCH(int, pin);
        QFETCH(QString, chosen);
        QFETCH(quint64, direction);
        QFETCH(quint64, level);
        misc_io_fields fields;
        fields.direction = u(0b1101);
        fields.level = u(0b1001);
        misc_io_page page(fields.all());
        // Each pin combines one bit from each mask. Pin 0 has direction 1 and level 1, so it
        // starts on; pin 2 has 1 and 0, so it starts off; pin 1 has direction 0 and is an input.
        QCOMPARE(page.pin(0)->currentText(), QString("Digital Output (Initially On)"));
        QCOMPARE(page.pin(1)->currentText(), QString("Digital Input"));
        QCOMPARE(page.pin(2)->currentText(), QString("Digital Output (Initially Off)"));
        QCOMPARE(page.pin(3)->currentText(), QString("Digital Output (Initially On)"));
        page.pin(pin)->setCurrentText(chosen);
        // Choosing an input clears the level bit too: for pin 3 direction becomes 0b0101 and level
        // 0b0001. The bits of the other pins must stay.
        QCOMPARE(fields.direction, u(direction));
        QCOMPARE(fields.level, u(level));
    }

    void typed_volts_store_truncated_counts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<quint64>("ticks");
        // Volts become counts as volts / 41.595 * 4096 with the fraction cut off. 12 V gives about
        // 1181.68 and stores 1181, where rounding would give 1182.
        QTest::newRow("12 V") << "12" << quint64{1181};
        QTest::newRow("full scale") << "41.595" << quint64{4096};
        // An emptied field stores 0 and does not keep the previous count.
        QTest::newRow("cleared") << "" << quint64{0};
        QTest::newRow("20.7975") << "20.7975" << quint64{2048};
    }

    void typed_volts_store_truncated_counts()
    {
        QFETCH(QString, typed);
        QFETCH(quint64, ticks);
        misc_io_fields fields;
        // Starts from a count that no row expects, so a missing write cannot pass.
        fields.ticks = u(3);
        misc_io_page page(fields.all());
        misc_io_page::edit(page.misc.threshold)->setText(typed);
        QCOMPARE(fields.ticks, u(ticks));
    }

    void stored_counts_show_as_volts_data()
    {
        QTest::addColumn<quint64>("ticks");
        QTest::addColumn<QString>("shown");
        QTest::newRow("2048") << quint64{2048} << "20.7975";
        QTest::newRow("4096") << quint64{4096} << "41.595";
        // 1181 * 41.595 / 4096 is about 11.99309, shown with six significant digits. A typed 12
        // therefore reads back as 11.9931 when the page is loaded again.
        QTest::newRow("1181") << quint64{1181} << "11.9931";
        QTest::newRow("0") << quint64{0} << "0";
    }

    void stored_counts_show_as_volts()
    {
        QFETCH(quint64, ticks);
        QFETCH(QString, shown);
        misc_io_fields fields;
        fields.ticks = u(ticks);
        misc_io_page page(fields.all());
        QCOMPARE(misc_io_page::edit(page.misc.threshold)->text(), shown);
        QCOMPARE(page.misc.threshold->tooltip, std::string("41.595 resolution"));
    }

    void showing_the_page_changes_no_field_data()
    {
        QTest::addColumn<quint64>("ticks");
        QTest::newRow("1000") << quint64{1000};
        QTest::newRow("44") << quint64{44};
        QTest::newRow("4095") << quint64{4095};
        QTest::newRow("1") << quint64{1};
        // Counts whose volts, turned back into counts, fall just short of them.
        QTest::newRow("7") << quint64{7};
        QTest::newRow("29") << quint64{29};
    }

    void showing_the_page_changes_no_field()
    {
        QFETCH(quint64, ticks);
        misc_io_fields fields;
        fields.ticks = u(ticks);
        fields.events = u(0x7ff);
        // Neither of the numbers the 40V box stores, which are 0 and 1. Writing the box back
        // during a refresh would replace it.
        fields.range = u(2);
        fields.direction = u(0b0110);
        // Pin 3 is an input here but has its level bit set. Choosing an input clears that bit, so
        // this pair shows whether a refresh acts like a choice.
        fields.level = u(0b1100);
        fields.analog_threshold = u(37);
        misc_io_page page(fields.all());
        // Repeats the refresh so that a small loss on each pass would add up.
        for (int i = 0; i < 10; ++i)
            page.shown->refresh();
        QCOMPARE(fields.ticks, u(ticks));
        QCOMPARE(fields.events, u(0x7ff));
        QCOMPARE(fields.range, u(2));
        QCOMPARE(fields.direction, u(0b0110));
        QCOMPARE(fields.level, u(0b1100));
        QCOMPARE(fields.analog_threshold, u(37));
        QCOMPARE(fields.period, u(1000));
    }

    void the_40v_range_and_change_store_numbers()
    {
        misc_io_fields fields;
        misc_io_page page(fields.all());
        QVERIFY(!misc_io_page::box(page.misc.enable_40v)->isChecked());
        misc_io_page::box(page.misc.enable_40v)->setChecked(true);
        // The box is stored as the number 1 or 0.
        QCOMPARE(fields.range, u(1));
        misc_io_page::box(page.misc.enable_40v)->setChecked(false);
        QCOMPARE(fields.range, u(0));
        QCOMPARE(misc_io_page::edit(page.misc.change)->text(), QString("10"));
        misc_io_page::edit(page.misc.change)->setText("55");
        QCOMPARE(fields.analog_threshold, u(55));
        QString above = "101";
        int position = 0;
        // 101 must be refused outright, not treated as a number still being typed. The validator
        // is asked directly, and needs variables for the text and position.
        QCOMPARE(misc_io_page::edit(page.misc.change)->validator()->validate(above, position), QValidator::Invalid);
        misc_io_page::edit(page.misc.interval)->setText("250");
        QCOMPARE(fields.period, u(250));
    }

    void missing_fields_remove_their_rows_data()
    {
        QTest::addColumn<bool>("ticks");
        QTest::addColumn<bool>("range");
        QTest::addColumn<bool>("pins");
        QTest::addColumn<QStringList>("digital");
        // These rows depend on the report events, so they stay when the three optional fields are
        // missing.
        const QStringList boxes = {"EMISC 1", "EMISC 2", "MISC 5", "MISC 6", "PWM Input"};
        QTest::newRow("all") << true << true << true << boxes + QStringList{"Enable 40V (EMISC1-2)", "Threshold (V)"};
        QTest::newRow("no ticks") << false << true << true << boxes + QStringList{"Enable 40V (EMISC1-2)"};
        QTest::newRow("neither") << false << false << false << boxes;
    }

    void missing_fields_remove_their_rows()
    {
        QFETCH(bool, ticks);
        QFETCH(bool, range);
        QFETCH(bool, pins);
        QFETCH(QStringList, digital);
        misc_io_fields fields;
        zar::zel::misc_io_values values = fields.all();
        values.threshold_ticks = ticks ? values.threshold_ticks : nullptr;
        values.threshold_enable = range ? values.threshold_enable : nullptr;
        // Taking away the level alone removes the pins, although the direction field is still
        // there: a pin choice needs both masks.
        values.initial_level = pins ? values.initial_level : nullptr;
        misc_io_page page(values);
        QStringList ids;
        for (const auto& child : page.misc.children)
            ids << QString::fromStdString(child->id);
        // Skips the three rows ahead of the digital ones and takes as many ids as the table row
        // lists.
        QCOMPARE(ids.mid(3, digital.size()), digital);
        QCOMPARE(page.card_titles().contains("Initial Setup"), pins);
        QCOMPARE(page.misc.pins.empty(), !pins);
    }

    void without_report_events_the_section_is_empty()
    {
        misc_io_fields fields;
        zar::zel::misc_io_values values = fields.all();
        // Only this pointer is cleared. The other fields are still given, yet the section builds
        // no rows from them.
        values.report_events = nullptr;
        misc_io_page page(values);
        QVERIFY(page.misc.children.empty());
        QVERIFY(page.shown->findChildren<QLabel*>().isEmpty());
        // A refresh with no rows must still work and leave the given fields alone, so the count
        // stays at 1000.
        page.shown->refresh();
        QCOMPARE(fields.ticks, u(1000));
        // Every pointer is null here. Building the page and refreshing the section must both cope
        // with having no field to read.
        zar::zel::toven2_misc_io none(zar::zel::misc_io_values{});
        std::unique_ptr<QWidget> empty(none.init(nullptr));
        none.refresh();
        QVERIFY(none.children.empty());
    }

    void the_section_is_titled_misc_io()
    {
        misc_io_fields fields;
        misc_io_page page(fields.all());
        QCOMPARE(page.shown->title(), std::string("MISC IO"));
        QVERIFY(page.card_titles().contains("Digital"));
        QVERIFY(page.card_titles().contains("Analog"));
    }
};

ZAR_QTEST(misc_io_page_test)
#include "misc_io_page_test.moc"
