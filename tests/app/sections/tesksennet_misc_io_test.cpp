/*
 * Checks the section that edits two MISC pins and two analog outputs packed into three integers.
 * Each test sets up the integers, builds the page over pointers to them, then compares the shown
 * state or the stored integers, often after driving the widgets. A refresh carries stored bits
 * into the widgets, and a widget change rewrites the bits that belong to it. The integers must
 * outlive the page, so each test declares them before it. Slots ending in _data supply the rows
 * that Qt Test feeds to the slot of the same name without that ending.
 */
#include "app/editor/spin_box_setting.hpp"
#include "app/pages/settings_page.hpp"
#include "app/sections/tesksennet_misc_io.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <memory>

using zar::core::value;
using zar::test_support::u;
using zar::zel::generic_setting;

namespace {

// The Sennet's three MISC IO fields, each on a node of its own.
struct sennet_misc_fields {
    // Two bits per pin: MISC 1 in bits 0 and 1, MISC 2 in bits 2 and 3. Code 0 is an output that
    // starts off, 1 an output that starts on, 2 a digital input and 3 an analog input.
    value modes{u(0)};
    // Bit 0 switches Analog Output 1, bit 1 switches Analog Output 2.
    value enable{u(0)};
    // Whole volts, four bits per output: bits 8 to 11 for the first and 12 to 15 for the second,
    // so 0x3500 reads as 5 V and 3 V.
    value latch{u(0)};

    // Hands out addresses, not copies, so edits on the page land in this object. It must stay in
    // place while a page uses it.
    zar::zel::tesksennet_misc_io_values all() { return {&modes, &enable, &latch}; }
};

// Holds the section together with its built page, already refreshed once when a test gets it.
// Member order matters: shown is destroyed before misc, so the widgets go while the settings
// behind them still exist.
struct sennet_misc_page {
    explicit sennet_misc_page(const zar::zel::tesksennet_misc_io_values& values) : misc(values)
    {
        // With a null parent no Qt object owns the widget, so the unique_ptr has to delete it. The
        // cast is unchecked and relies on init returning a settings_page.
        shown.reset(static_cast<zar::zel::settings_page*>(misc.init(nullptr)));
        shown->refresh();
    }

    zar::zel::combo_box* pin(int i) const { return static_cast<zar::zel::combo_box*>(setting(i)->widget); }
    // After the two pins, outputs and voltages alternate, so an output's voltage sits one place
    // after it: for i = 1 they are at 4 and 5.
    QCheckBox* output(int i) const { return static_cast<QCheckBox*>(setting(2 + 2 * i)->widget); }
    zar::zel::spin_box_setting<unsigned char>* volts(int i) const
    {
        return static_cast<zar::zel::spin_box_setting<unsigned char>*>(setting(3 + 2 * i));
    }
    // Looks rows up by position because both voltage rows share one id. The pin, output and volts
    // helpers come through here, so they are of no use when a missing field has left the list
    // empty.
    generic_setting* setting(int i) const { return misc.settings.at(static_cast<std::size_t>(i)); }
    void type_volts(int i, const char* text) const { volts(i)->box->line_edit()->setText(text); }
    QString shown_volts(int i) const { return volts(i)->box->line_edit()->text(); }

    zar::zel::tesksennet_misc_io misc;
    std::unique_ptr<zar::zel::settings_page> shown;
};

} // namespace

class tesksennet_misc_io_test : public QObject {
    Q_OBJECT

private slots:
    void the_rows_sit_in_the_initial_setup_form()
    {
        sennet_misc_fields fields;
        sennet_misc_page page(fields.all());
        QStringList ids;
        for (const generic_setting* s : page.misc.settings)
            ids << QString::fromStdString(s->id);
        // The index arithmetic of the page helpers depends on this order; a row inserted in
        // between would make their unchecked casts hit the wrong type.
        QCOMPARE(ids,
                 QStringList({"MISC 1", "MISC 2", "Analog Output 1", "Voltage (V)", "Analog Output 2", "Voltage (V)"}));
        QStringList titles;
        for (const QGroupBox* form : page.shown->findChildren<QGroupBox*>())
            titles << form->title();
        QVERIFY2(titles.contains("Initial Setup"), qPrintable(titles.join(", ")));
        QStringList options;
        for (int i = 0; i < page.pin(0)->count(); ++i)
            options << page.pin(0)->itemText(i);
        // An option's position equals its two-bit code, 0 to 3.
        QCOMPARE(options, QStringList({"Digital Output (Initially Off)", "Digital Output (Initially On)",
                                       "Digital Input", "Analog Input"}));
    }

    void each_pin_shows_its_two_bits_data()
    {
        QTest::addColumn<quint64>("modes");
        QTest::addColumn<QString>("misc_1");
        QTest::addColumn<QString>("misc_2");
        // Read from the right, 01 is MISC 1 with code 1 and 10 is MISC 2 with code 2. The next row
        // swaps them, which catches pins read in the wrong order.
        QTest::newRow("0b1001") << quint64{0b1001} << "Digital Output (Initially On)"
                                << "Digital Input";
        QTest::newRow("0b0110") << quint64{0b0110} << "Digital Input"
                                << "Digital Output (Initially On)";
        QTest::newRow("0b1100") << quint64{0b1100} << "Digital Output (Initially Off)"
                                << "Analog Input";
        // Bits past the two pins belong to nothing shown here.
        QTest::newRow("0xf3") << quint64{0xf3} << "Analog Input"
                              << "Digital Output (Initially Off)";
    }

    void each_pin_shows_its_two_bits()
    {
        QFETCH(quint64, modes);
        QFETCH(QString, misc_1);
        QFETCH(QString, misc_2);
        sennet_misc_fields fields;
        fields.modes = u(modes);
        sennet_misc_page page(fields.all());
        QCOMPARE(page.pin(0)->currentText(), misc_1);
        QCOMPARE(page.pin(1)->currentText(), misc_2);
    }

    void a_pin_choice_sets_only_its_two_bits_data()
    {
        QTest::addColumn<int>("pin");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<quint64>("modes");
        // Stored before: 0xf9, MISC 1 on, MISC 2 input, bits 4 to 7 set.
        QTest::newRow("MISC 1 off") << 0 << "Digital Output (Initially Off)" << quint64{0xf8};
        // 0xf9 ends in 1001. Code 3 turns the low pair from 01 to 11, giving 1011 and so 0xfb.
        QTest::newRow("MISC 1 analog") << 0 << "Analog Input" << quint64{0xfb};
        QTest::newRow("MISC 1 input") << 0 << "Digital Input" << quint64{0xfa};
        // For MISC 2 the code lands two bits higher: 1001 becomes 0101, hence 0xf5.
        QTest::newRow("MISC 2 on") << 1 << "Digital Output (Initially On)" << quint64{0xf5};
        QTest::newRow("MISC 2 analog") << 1 << "Analog Input" << quint64{0xfd};
    }

    void a_pin_choice_sets_only_its_two_bits()
    {
        QFETCH(int, pin);
        QFETCH(QString, chosen);
        QFETCH(quint64, modes);
        sennet_misc_fields fields;
        fields.modes = u(0xf9);
        sennet_misc_page page(fields.all());
        // Each row picks an option other than the one shown, since a combo box reports no change
        // when its index stays the same.
        page.pin(pin)->setCurrentText(chosen);
        QCOMPARE(fields.modes, u(modes));
    }

    void an_output_box_switches_only_its_bit()
    {
        sennet_misc_fields fields;
        // Bit 2 belongs to neither output and has to survive both edits: 110, then 111, then 101.
        fields.enable = u(0b110);
        sennet_misc_page page(fields.all());
        QVERIFY(!page.output(0)->isChecked());
        QVERIFY(page.output(1)->isChecked());
        page.output(0)->setChecked(true);
        QCOMPARE(fields.enable, u(0b111));
        page.output(1)->setChecked(false);
        QCOMPARE(fields.enable, u(0b101));
    }

    void a_voltage_keeps_the_other_bits_of_the_latch()
    {
        sennet_misc_fields fields;
        fields.enable = u(0b11);
        fields.latch = u(0x3500);
        sennet_misc_page page(fields.all());
        QCOMPARE(page.shown_volts(0), QString("5"));
        QCOMPARE(page.shown_volts(1), QString("3"));
        page.type_volts(0, "2");
        QCOMPARE(fields.latch, value(std::uint16_t{0x3200}));
        page.type_volts(1, "0");
        QCOMPARE(fields.latch, value(std::uint16_t{0x0200}));
        // Bits 0 to 7 stay, bits past 15 go: the field is 16 bits wide.
        fields.latch = u(0x1'00a5);
        // There was no refresh after the field was replaced, so the first box still shows 2. The
        // result has 0 in bits 8 to 11, which proves that the edit starts from the stored field
        // and not from the screen.
        page.type_volts(1, "4");
        QCOMPARE(fields.latch, value(std::uint16_t{0x40a5}));
    }

    void a_voltage_is_disabled_while_its_box_is_clear()
    {
        sennet_misc_fields fields;
        fields.enable = u(0b10);
        sennet_misc_page page(fields.all());
        QVERIFY(!page.volts(0)->box->isEnabled());
        QVERIFY(page.volts(1)->box->isEnabled());
        // The voltage has to follow its box at once, without another refresh.
        page.output(0)->setChecked(true);
        QVERIFY(page.volts(0)->box->isEnabled());
        page.output(1)->setChecked(false);
        QVERIFY(!page.volts(1)->box->isEnabled());
    }

    void a_missing_field_leaves_the_section_empty_data()
    {
        QTest::addColumn<int>("missing");
        // The numbers index the pointer array in drop_field.
        QTest::newRow("pin modes") << 0;
        QTest::newRow("analog enable") << 1;
        QTest::newRow("latch") << 2;
    }

    void a_missing_field_leaves_the_section_empty()
    {
        QFETCH(int, missing);
        sennet_misc_fields fields;
        zar::zel::tesksennet_misc_io_values values = fields.all();
        drop_field(values, missing);
        sennet_misc_page page(values);
        QVERIFY(page.misc.settings.empty());
        QVERIFY(page.shown->findChildren<QCheckBox*>().isEmpty());
        QVERIFY(page.shown->findChildren<zar::zel::combo_box*>().isEmpty());
        // Refreshing a page without settings must work too, and must leave the fields alone.
        page.shown->refresh();
        QCOMPARE(fields.modes, u(0));
        QCOMPARE(fields.latch, u(0));
    }

    void showing_the_page_changes_no_field_data()
    {
        QTest::addColumn<quint64>("latch");
        QTest::newRow("in range") << quint64{0x53a7};
        // Beyond the 0 to 5 V range: shown as 5 V, stored as it is until edited.
        QTest::newRow("9 and 15 V") << quint64{0xf9ff};
    }

    void showing_the_page_changes_no_field()
    {
        QFETCH(quint64, latch);
        sennet_misc_fields fields;
        fields.modes = u(0b0111);
        fields.enable = u(0b11);
        fields.latch = u(latch);
        sennet_misc_page page(fields.all());
        // Filling a widget can trigger its change signal. If that wrote back the limited voltages,
        // 0xf9ff would turn into 0x55ff here.
        for (int i = 0; i < 10; ++i)
            page.shown->refresh();
        QCOMPARE(fields.modes, u(0b0111));
        QCOMPARE(fields.enable, u(0b11));
        QCOMPARE(fields.latch, u(latch));
    }

    void a_voltage_beyond_the_range_shows_its_top()
    {
        sennet_misc_fields fields;
        fields.enable = u(0b11);
        fields.latch = u(0xf900);
        sennet_misc_page page(fields.all());
        QCOMPARE(page.shown_volts(0), QString("5"));
        QCOMPARE(page.shown_volts(1), QString("5"));
        // The edit replaces the 9 with 1 but leaves the other output's 15 as stored, although its
        // box shows 5.
        page.type_volts(0, "1");
        QCOMPARE(fields.latch, value(std::uint16_t{0xf100}));
    }

private:
    static void drop_field(zar::zel::tesksennet_misc_io_values& values, int which)
    {
        // Pointers to the struct's own members, so that clearing one changes the caller's struct.
        zar::core::value** fields[] = {&values.pin_modes, &values.analog_enable, &values.voltages};
        *fields[which] = nullptr;
    }
};

ZAR_QTEST(tesksennet_misc_io_test)
#include "tesksennet_misc_io_test.moc"
