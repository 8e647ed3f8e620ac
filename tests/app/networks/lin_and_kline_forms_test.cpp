/*
 * Checks the LIN and K-Line forms: baud rate, inverted check boxes, spacing lists in half
 * milliseconds, and the table of initialization steps. The fixture copies one network's record out
 * of a default device tree and gives the form its address, so a test prepares the record, shows
 * the page, works the widgets and compares the record. Times are stored in half milliseconds and
 * shown in milliseconds, which explains the factor of two between many typed and expected numbers.
 * A recurring rule is that odd stored values are shown as well as possible but kept until the user
 * changes them.
 */
#include "app/editor/net_enable_setting.hpp"
#include "app/editor/spin_box_setting.hpp"
#include "app/networks/bit_rate_rule.hpp"
#include "app/networks/kline_message_spacing.hpp"
#include "app/networks/kline_settings.hpp"
#include "app/networks/kline_table.hpp"
#include "app/networks/lin_settings.hpp"
#include "app/pages/settings_page.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/value/value_conversions.hpp"
#include "tests/app/editor/editor_fixtures.hpp"
#include "tests/app/editor/network_fixtures.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/settings_device.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QValidator>
#include <memory>

using zar::core::value;
using zar::test_support::find_setting;
using zar::test_support::u;
using zar::zel::generic_setting;
using zar::zel::kline_table;

namespace {

// A form of type F on its own page over a copy of a factory-fresh record of the TOVEN 2.
template <typename F>
struct form_page {
    // The record is a copy, so changes in one test do not reach another. The form keeps its
    // address, hence a form_page must stay where it was built.
    explicit form_page(const char* field, const char* id) : record(zar::test_support::toven2_default_tree().at(field))
    {
        form = std::make_unique<F>(id, &record, false);
    }

    // Showing is a separate step so that a test can change the record first. The widgets come from
    // init, so widget() and the table's buttons may be used only after this call.
    void show()
    {
        page.reset(static_cast<zar::zel::settings_page*>(form->init(nullptr)));
        page->refresh();
    }

    generic_setting* setting(const char* id) { return find_setting(form.get(), {id}); }
    // W must be the widget's real type, since the cast is not checked.
    template <typename W>
    W* widget(const char* id)
    {
        return static_cast<W*>(setting(id)->widget);
    }
    QStringList notes() const
    {
        QStringList found;
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (label->text().startsWith("NOTE"))
                found << label->text();
        }
        return found;
    }

    value record;
    std::unique_ptr<F> form;
    std::unique_ptr<zar::zel::settings_page> page;
};

using lin_page = form_page<zar::zel::lin_settings>;
using kline_page = form_page<zar::zel::kline_settings>;

// The returned object is built directly in the caller's variable, without a copy or move. That
// matters because the form points at the record inside it.
kline_page kline()
{
    return kline_page("kline_1", "ISO9141/KeyWord 2000/K-Line 01");
}

// Here the setting itself is the table, unlike widget(), which casts the setting's widget.
kline_table* table_of(kline_page& k)
{
    return static_cast<kline_table*>(k.setting("Init Table"));
}

// Gives the texts of one row from left to right, such as "Step 1", "25", "L". The row must exist
// in the model.
QStringList row(kline_table* t, int r)
{
    QStringList cells;
    for (int c = 0; c < t->model->columnCount(); ++c)
        cells << t->model->item(r, c)->text();
    return cells;
}

// Finds a button by its exact caption and gives null when there is none. The tests click the
// result at once, so the caption must exist.
QPushButton* button(kline_table* t, const char* text)
{
    for (QPushButton* b : t->widget->findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace

class lin_and_kline_forms_test : public QObject {
    Q_OBJECT

private slots:
    void a_bit_rate_sets_the_uart_divisor_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<quint64>("spbrg");
        // The expected numbers all equal 10,000,000 / rate, cut to a whole number, less 1. For
        // 9600 that is 1041 - 1 = 1040, for 19200 it is 520 - 1 = 519.
        QTest::newRow("4800") << "4800" << quint64{2082};
        QTest::newRow("9600") << "9600" << quint64{1040};
        QTest::newRow("10400") << "10400" << quint64{960};
        QTest::newRow("10417") << "10417" << quint64{958};
        QTest::newRow("10870") << "10870" << quint64{918};
        QTest::newRow("11062") << "11062" << quint64{902};
        QTest::newRow("19200") << "19200" << quint64{519};
    }

    void a_bit_rate_sets_the_uart_divisor()
    {
        QFETCH(QString, rate);
        QFETCH(quint64, spbrg);
        lin_page lin("lin_1", "LIN 01");
        kline_page k = kline();
        lin.show();
        k.show();
        for (value* record : {&lin.record, &k.record}) {
            // Neither 1 nor 7 is an expected result, so both members must really be written when a
            // rate is chosen.
            record->at("spbrg") = u(1);
            record->at("brgh") = u(7);
        }
        // Another rate is chosen first, so that the second choice is a change whatever the record
        // held; choosing the current entry again would report nothing.
        lin.widget<zar::zel::combo_box>("Baud Rate")->setCurrentText(rate == "4800" ? "9600" : "4800");
        lin.widget<zar::zel::combo_box>("Baud Rate")->setCurrentText(rate);
        k.widget<zar::zel::combo_box>("Baud Rate")->setCurrentText(rate == "4800" ? "9600" : "4800");
        k.widget<zar::zel::combo_box>("Baud Rate")->setCurrentText(rate);
        for (value* record : {&lin.record, &k.record}) {
            QCOMPARE(record->at("spbrg"), value(spbrg));
            QCOMPARE(record->at("brgh"), u(0));
        }
    }

    void lin_boxes_are_inverted_and_verbose_stays_a_number()
    {
        lin_page lin("lin_1", "LIN 01");
        lin.record.at("disable_master_resistor") = true;
        lin.record.at("master_slave_interval_settings").at("verbose_error_check") = u(1);
        lin.show();
        auto* resistor = lin.widget<QCheckBox>("Master Resistor On");
        auto* verbose = lin.widget<QCheckBox>("Verbose Error Reporting");
        // Both members say the opposite of their captions: a disabled resistor of true and a
        // stored 1 each leave the box unticked.
        QVERIFY(!resistor->isChecked());
        QVERIFY(!verbose->isChecked());
        resistor->setChecked(true);
        verbose->setChecked(true);
        QCOMPARE(lin.record.at("disable_master_resistor"), value(false));
        // The resistor is stored as a bool, but this member must remain an unsigned number, 0 for
        // ticked and 1 for unticked.
        QCOMPARE(lin.record.at("master_slave_interval_settings").at("verbose_error_check"), u(0));
        verbose->setChecked(false);
        QCOMPARE(lin.record.at("master_slave_interval_settings").at("verbose_error_check"), u(1));
    }

    void the_interval_takes_four_bits()
    {
        lin_page lin("lin_1", "LIN 01");
        lin.show();
        auto* interval =
            static_cast<zar::zel::spin_box_setting<std::uint8_t>*>(lin.setting("Master Slave Interval Bits"));
        // validate takes both arguments by reference, so they have to be variables.
        QString text = "16";
        int position = 0;
        // Four bits hold at most 15, so 16 is refused outright while it is being typed.
        QCOMPARE(interval->box->line_edit()->validator()->validate(text, position), QValidator::Invalid);
        text = "15";
        QVERIFY(interval->box->line_edit()->validator()->validate(text, position) != QValidator::Invalid);
    }

    void an_embedded_lin_form_shows_no_pin_note()
    {
        zar::test_support::enable_word enables;
        value record = zar::test_support::toven2_default_tree().at("lin_2");
        zar::zel::lin_container_settings embedded("LIN 02", &record);
        zar::zel::lin_settings partner_form("ISO9141/KeyWord 2000/K-Line 02", nullptr, false);
        partner_form.add_network_enable(&enables.enables, zar::core::cm_net::lin_02);
        // The partner is set before init, so the card is drawn with it in place and must still
        // have no label that begins with NOTE.
        embedded.shared_pin_partner = partner_form.network_enable;
        std::unique_ptr<QWidget> card(embedded.init(nullptr));
        for (QLabel* label : card->findChildren<QLabel*>())
            QVERIFY(!label->text().startsWith("NOTE"));
    }

    void spacing_lists_map_half_milliseconds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<quint64>("stored");
        QTest::addColumn<QString>("shown");
        // Why the number is marked, for one the list does not offer.
        QTest::addColumn<QString>("outside");
        // The stored number counts half milliseconds: 1 is shown as 0.5 and 255 as 127.5.
        QTest::newRow("rx 1") << "Rx Inter Message Spacing (P2 min)" << quint64{1} << "0.5"
                              << "";
        QTest::newRow("rx 255") << "Rx Inter Message Spacing (P2 min)" << quint64{255} << "127.5"
                                << "";
        // The message lists begin at 0.5, so a stored 0 is shown but marked. The byte spacing list
        // begins at 0, where the same number is ordinary.
        QTest::newRow("rx 0") << "Rx Inter Message Spacing (P2 min)" << quint64{0} << "0"
                              << "0 is outside 0.5 to 127.5";
        QTest::newRow("tx 256") << "Tx Inter Message Spacing (P3)" << quint64{256} << "128"
                                << "128 is outside 0.5 to 127.5";
        QTest::newRow("byte 0") << "Tx Inter Byte Spacing (P4)" << quint64{0} << "0"
                                << "";
        QTest::newRow("byte 255") << "Tx Inter Byte Spacing (P4)" << quint64{255} << "127.5"
                                  << "";
        // 65535 / 2 = 32767.5, which is shown in full and marked, not cut to the end of the list.
        QTest::newRow("byte 65535") << "Tx Inter Byte Spacing (P4)" << quint64{65535} << "32767.5"
                                    << "32767.5 is outside 0 to 127.5";
    }

    void spacing_lists_map_half_milliseconds()
    {
        QFETCH(QString, id);
        QFETCH(quint64, stored);
        QFETCH(QString, shown);
        QFETCH(QString, outside);
        kline_page k = kline();
        // Picks the record member by the start of the id; what is neither Rx nor a Tx message
        // spacing is the byte spacing.
        const char* field = id.startsWith("Rx")                 ? "rx_message_spacing"
                            : id.startsWith("Tx Inter Message") ? "tx_message_spacing"
                                                                : "tx_byte_spacing";
        k.record.at(field) = u(stored);
        k.show();
        auto* spacing = static_cast<zar::zel::kline_message_spacing*>(k.setting(qPrintable(id)));
        QCOMPARE(spacing->list->currentText(), shown);
        QCOMPARE(spacing->list->property("outside_range").toBool(), !outside.isEmpty());
        QCOMPARE(spacing->list->toolTip(), outside);
        QCOMPARE(k.record.at(field), u(stored));
        // The position is kept to return to later; a held number that the list does not normally
        // offer has to remain selectable after another was chosen.
        const int held = spacing->list->currentIndex();
        spacing->list->setCurrentIndex(3);
        // The byte list starts at 0, so entry 3 means 3 halves, or 1.5 ms. The other two start at
        // 0.5, so it means 4 halves, or 2 ms. This also holds with a marked number present, which
        // therefore must not shift the first entries.
        QCOMPARE(k.record.at(field), u(spacing->byte_spacing ? 3 : 4));
        QVERIFY(!spacing->list->property("outside_range").toBool());
        // Choosing the held number again keeps it.
        spacing->list->setCurrentIndex(held);
        QCOMPARE(k.record.at(field), u(stored));
        QCOMPARE(spacing->list->toolTip(), outside);
    }

    void fast_init_keeps_the_later_steps()
    {
        kline_page k = kline();
        k.record.at("init_step_count") = u(5);
        // Every step gets its own time, so a step that was moved or overwritten can be told from
        // one that was kept.
        for (std::uint64_t i = 0; i < 16; ++i) {
            value& step = k.record.at("init_table").get_array()[i];
            step.at("time_ms") = u(100 + i);
            step.at("k") = u(0);
        }
        k.show();
        kline_table* t = table_of(k);
        QCOMPARE(t->model->rowCount(), 5);
        button(t, "Fast Init")->click();
        QCOMPARE(t->model->rowCount(), 2);
        QCOMPARE(k.record.at("init_step_count"), u(2));
        QCOMPARE(row(t, 0), QStringList({"Step 1", "25", "L"}));
        QCOMPARE(row(t, 1), QStringList({"Step 2", "25", "H"}));
        // 25 ms is stored as 50 halves, and level H sets both k and l to 1.
        QCOMPARE(k.record.at("init_table").get_array()[1],
                 value(value::object_type{{"time_ms", u(50)}, {"k", u(1)}, {"l", u(1)}}));
        // Fast Init lowered the count to 2 but left the later steps in the array. Raising it to 3
        // brings back the step at index 2, with 100 + 2 = 102 halves, shown as 51, and k of 0,
        // shown as L.
        button(t, "+")->click();
        QCOMPARE(row(t, 2), QStringList({"Step 3", "51", "L"}));
        // The last step still has its 100 + 15 = 115 halves, so neither button wrote beyond the
        // steps in use.
        QCOMPARE(k.record.at("init_table").get_array()[15].at("time_ms"), u(115));
    }

    void five_baud_loads_six_steps()
    {
        kline_page k = kline();
        k.show();
        kline_table* t = table_of(k);
        button(t, "Five Baud")->click();
        QCOMPARE(k.record.at("init_step_count"), u(6));
        QStringList times;
        for (int r = 0; r < t->model->rowCount(); ++r)
            times << t->model->item(r, 1)->text() + t->model->item(r, 2)->text();
        // Each text joins a time in milliseconds with its level. At five baud one bit takes 1000 /
        // 5 = 200 ms, so 400 stands for two equal bits in a row.
        QCOMPARE(times, QStringList({"200L", "400H", "400L", "400H", "400L", "100H"}));
    }

    void times_are_typed_in_milliseconds_and_stored_in_halves()
    {
        kline_page k = kline();
        k.record.at("init_step_count") = u(1);
        k.record.at("init_table").get_array()[0].at("time_ms") = u(25);
        k.show();
        kline_table* t = table_of(k);
        QCOMPARE(t->model->item(0, 1)->text(), QString("12.5"));
        // Setting an item's text makes the model report a change, just as a finished edit in the
        // cell does.
        t->model->item(0, 1)->setText("25");
        QCOMPARE(k.record.at("init_table").get_array()[0].at("time_ms"), u(50));
        t->model->item(0, 2)->setText("H");
        QCOMPARE(k.record.at("init_table").get_array()[0].at("k"), u(1));
        // An empty time is not taken as 0; the record keeps its 50 halves.
        t->model->item(0, 1)->setText("");
        QCOMPARE(k.record.at("init_table").get_array()[0].at("time_ms"), u(50));
    }

    // A typed time the cell's editor refuses is told at once and never stored.
    void a_time_beyond_the_range_is_told_and_not_stored()
    {
        kline_page k = kline();
        k.record.at("init_step_count") = u(1);
        k.show();
        kline_table* t = table_of(k);
        const QModelIndex cell = t->model->index(0, 1);
        // The editor exists only while the cell is being edited, so it is opened here and then
        // fetched through indexWidget.
        t->table->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(t->table->indexWidget(cell));
        QVERIFY(editor != nullptr);
        editor->clear();
        QTest::keyClicks(editor, "40000");
        // The fifth digit would make 40000, above 32767, so the key is refused. The text stays at
        // 4000 and the tooltip names the refused number.
        QCOMPARE(editor->text(), QString("4000"));
        QVERIFY(editor->property("outside_range").toBool());
        QCOMPARE(editor->toolTip(), QString("40000 is outside 0 to 32767"));
        QTest::keyClick(editor, Qt::Key_Backspace);
        QVERIFY(!editor->property("outside_range").toBool());
        QTest::keyClick(editor, Qt::Key_Return);
        // Backspace turned 4000 into 400, and Return passes that to the model: 400 ms are 800
        // halves.
        QCOMPARE(k.record.at("init_table").get_array()[0].at("time_ms"), u(800));
    }

    void the_buttons_follow_the_row_count_and_large_counts_show_sixteen_rows()
    {
        kline_page k = kline();
        k.record.at("init_step_count") = u(40);
        k.show();
        kline_table* t = table_of(k);
        // Shown cut to 16, stored as it was until the user changes the table.
        QCOMPARE(k.record.at("init_step_count"), u(40));
        QCOMPARE(t->model->rowCount(), 16);
        QVERIFY(t->plus->isHidden());
        QVERIFY(!t->minus->isHidden());
        // The button counts from the 16 rows on show and not from the stored 40, so 15 is stored.
        button(t, "-")->click();
        QCOMPARE(k.record.at("init_step_count"), u(15));
        k.record.at("init_step_count") = u(0);
        // The count was changed behind the table, so a refresh is needed before rows and buttons
        // follow. With no row left only the plus button remains.
        t->refresh();
        QCOMPARE(t->model->rowCount(), 0);
        QVERIFY(!t->plus->isHidden());
        QVERIFY(t->minus->isHidden());
    }

    void a_short_table_shows_the_steps_it_holds()
    {
        kline_page k = kline();
        k.record.at("init_step_count") = u(9);
        k.record.at("init_table").get_array().resize(3);
        k.show();
        kline_table* t = table_of(k);
        // The rows are the smaller of the count and the steps present: 9 against 3 gives 3. The
        // plus button is hidden because there is no further step to show.
        QCOMPARE(t->model->rowCount(), 3);
        QVERIFY(t->plus->isHidden());
        // Five Baud has six steps, but the array has room for three; the rest are left out and the
        // array must not grow.
        button(t, "Five Baud")->click();
        QCOMPARE(t->model->rowCount(), 3);
        QCOMPARE(k.record.at("init_table").get_array().size(), std::size_t{3});
    }
};

ZAR_QTEST(lin_and_kline_forms_test)
#include "lin_and_kline_forms_test.moc"
