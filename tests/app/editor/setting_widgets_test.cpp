/*
 * Edits single setting widgets by keys, clicks and selections, and compares what they show with
 * what is stored. The makers build a setting of one kind over a given value, and the actions
 * perform one edit on a widget, so the tables can combine kinds, values and edits freely.
 * bound_setting ties them together: it owns a one-field tree, binds the setting to that field,
 * builds the widget and counts notifications. Tests refresh before they edit, because refresh
 * brings the stored value into the widget, and it must do so without writing or notifying.
 */
#include "app/editor/check_box_setting.hpp"
#include "app/editor/enum_setting.hpp"
#include "app/editor/ipv4_address_setting.hpp"
#include "app/editor/list_setting.hpp"
#include "app/editor/mac_address_setting.hpp"
#include "app/editor/numeric_setting.hpp"
#include "app/editor/spin_box_setting.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/options/can_options.hpp"
#include "tests/app/editor/editor_fixtures.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <limits>
#include <memory>

using zar::core::value;
using zar::test_support::line_edit_of;
using zar::test_support::object;
using zar::test_support::s;
using zar::test_support::same_value;
using zar::test_support::u;
using zar::test_support::warning_log;
using zar::zel::generic_setting;

namespace {

using maker = std::function<std::unique_ptr<generic_setting>(value*)>;
using action = std::function<void(QWidget*)>;

// The arguments are copied into the maker, which can therefore be called later and repeatedly, and
// they follow the id and the value in the setting's constructor. The id "Field" is the name that
// the warning test looks for.
template <typename T, typename... Args>
maker make(Args... args)
{
    return [args...](value* v) { return std::make_unique<T>("Field", v, args...); };
}

// A list setting takes its labels between the id and the value, so the general template does not
// fit it.
maker make_list()
{
    return [](value* v) {
        return std::make_unique<zar::zel::list_setting>("Field", std::vector<std::string>{"Slow", "Fast"}, v);
    };
}

const maker list = make_list();
const maker baud_rate = make<zar::zel::enum_setting<zar::core::can_baud_rate>>();
const maker check_box = make<zar::zel::check_box_setting>(false);
// The flag makes the box show the negation of its value: a stored true appears unticked.
const maker inverted_check_box = make<zar::zel::check_box_setting>(true);
const maker u8_field = make<zar::zel::numeric_setting<unsigned char>>();
const maker u16_field = make<zar::zel::numeric_setting<unsigned short>>();
const maker u32_field = make<zar::zel::numeric_setting<unsigned int>>();
const maker double_field = make<zar::zel::numeric_setting<double>>();
const maker u8_spin = make<zar::zel::spin_box_setting<unsigned char>>();
const maker u16_spin = make<zar::zel::spin_box_setting<unsigned short>>();
const maker u32_spin = make<zar::zel::spin_box_setting<unsigned int>>();
const maker ipv4 = make<zar::zel::ipv4_address_setting>();
const maker mac = make<zar::zel::mac_address_setting>();

// What the widget shows, in one text for every kind.
QString shown_text(QWidget* w)
{
    // An index below 0 means that nothing is selected. It gets a text of its own, so that it
    // cannot be mistaken for an entry with an empty label.
    if (auto* box = qobject_cast<QComboBox*>(w))
        return box->currentIndex() < 0 ? "<none>" : box->currentText();
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return box->isChecked() ? "[x]" : "[ ]";
    // Whatever is neither a combo box nor a check box is read through its line edit, spin boxes
    // and address fields included.
    return line_edit_of(w)->text();
}

// Selecting everything first makes the typed text replace the old one. Empty text needs a
// Backspace, since typing an empty string sends no key at all and would leave the old content in
// place.
action type_text(const QString& text)
{
    return [text](QWidget* w) {
        QLineEdit* edit = line_edit_of(w);
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
    };
}

// Qt signals a change only when the index differs from the current one, so a row has to choose an
// entry other than the one its start value shows.
action choose(int index)
{
    return [index](QWidget* w) { static_cast<QComboBox*>(w)->setCurrentIndex(index); };
}

// A click toggles, so what gets written depends on the state that refresh has put into the box
// before.
action click_check_box()
{
    return [](QWidget* w) { static_cast<QCheckBox*>(w)->click(); };
}

action step_up()
{
    return [](QWidget* w) { static_cast<QAbstractSpinBox*>(w)->stepUp(); };
}

// One bound setting over the tree {"field": start}, with its widget built.
struct bound_setting {
    explicit bound_setting(const maker& m, value start) : tree(object({{"field", std::move(start)}}))
    {
        setting = m(&tree.at("field"));
        setting->init(&host);
        // Added after the widget is built, so the count leaves out anything that happens while it
        // is being set up.
        setting->add_listener([this](const value&) { ++notified; });
    }

    QWidget* widget() const { return setting->widget; }
    const value& field() const { return tree.at("field"); }

    // Declared before the setting, which holds a pointer into it: members are destroyed in reverse
    // order, so the tree goes last.
    value tree;
    QWidget host;
    std::unique_ptr<generic_setting> setting;
    int notified = 0;
};

} // namespace

// The test tables carry these types in their columns, which Qt allows only for declared
// meta-types. The macro has to stand outside any namespace and ahead of the first use.
Q_DECLARE_METATYPE(maker)
Q_DECLARE_METATYPE(action)

class setting_widgets_test : public QObject {
    Q_OBJECT

private slots:
    void edits_are_written_with_the_widget_kind_data()
    {
        QTest::addColumn<maker>("make");
        QTest::addColumn<value>("start");
        QTest::addColumn<action>("edit");
        QTest::addColumn<value>("written");
        QTest::newRow("list writes the label") << list << value("Slow") << choose(1) << value("Fast");
        QTest::newRow("enum writes the label, not the number")
            << baud_rate << value("500000") << choose(0) << value("20000");
        QTest::newRow("check box writes a bool") << check_box << u(0) << click_check_box() << value(true);
        QTest::newRow("inverted check box writes the negation")
            << inverted_check_box << value(true) << click_check_box() << value(false);
        // The typed digit replaces the 3 instead of joining it, because the action selects the old
        // text first.
        QTest::newRow("u8 field writes an unsigned number") << u8_field << u(3) << type_text("7") << u(7);
        QTest::newRow("empty field writes a signed 0") << u8_field << u(3) << type_text("") << s(0);
        QTest::newRow("u16 field") << u16_field << u(0) << type_text("65535") << u(65535);
        QTest::newRow("u32 field") << u32_field << u(0) << type_text("4294967295") << u(4294967295u);
        // The text starts with the point because this field refuses a leading 0, as a later test
        // shows.
        QTest::newRow("double field") << double_field << value(1.0) << type_text(".5") << value(0.5);
        QTest::newRow("spin box writes what it shows") << u8_spin << u(3) << type_text("007") << u(7);
        QTest::newRow("spin box step") << u16_spin << u(41) << step_up() << u(42);
        QTest::newRow("u32 spin box") << u32_spin << u(0) << type_text("4294967295") << u(4294967295u);
        // Typed parts keep their places from the left and missing ones become 0, so "10.1" is
        // stored as 10.1.0.0.
        QTest::newRow("IPv4 fills missing parts") << ipv4 << value("1.2.3.4") << type_text("10.1") << value("10.1.0.0");
        QTest::newRow("empty IPv4") << ipv4 << value("1.2.3.4") << type_text("") << value("0.0.0.0");
        // "1" and "a" become 01 and 0a, and the four missing parts are filled with 00.
        QTest::newRow("MAC pads every part") << mac << value("") << type_text("1:a") << value("01:0a:00:00:00:00");
        QTest::newRow("MAC keeps the typed case")
            << mac << value("") << type_text("AB:cd:e") << value("AB:cd:0e:00:00:00");
    }

    void edits_are_written_with_the_widget_kind()
    {
        QFETCH(maker, make);
        QFETCH(value, start);
        QFETCH(action, edit);
        QFETCH(value, written);
        bound_setting bound(make, start);
        // Without this the widget would not stand at the start value, and a toggle or a step would
        // begin from the wrong state.
        bound.setting->refresh();

        edit(bound.widget());
        QVERIFY(same_value(bound.field(), written));
        // Just a lower bound, since text arrives key by key and one row can store several values
        // on the way to the last.
        QVERIFY(bound.notified > 0);
    }

    void refresh_shows_the_value_and_writes_nothing_data()
    {
        QTest::addColumn<maker>("make");
        QTest::addColumn<value>("stored");
        QTest::addColumn<QString>("display");
        QTest::newRow("list") << list << value("Fast") << "Fast";
        // A text that is not among the labels leaves the list without a selection, but it is still
        // text, so no warning is due.
        QTest::newRow("list N/A") << list << value("N/A") << "<none>";
        QTest::newRow("list label of another table") << list << value("Medium") << "<none>";
        QTest::newRow("list is case-sensitive") << list << value("fast") << "<none>";
        QTest::newRow("enum") << baud_rate << value("500000") << "500000";
        QTest::newRow("check box true") << check_box << value(true) << "[x]";
        QTest::newRow("check box number") << check_box << u(2) << "[x]";
        QTest::newRow("check box zero") << check_box << s(0) << "[ ]";
        QTest::newRow("inverted check box true") << inverted_check_box << value(true) << "[ ]";
        // 300 does not fit an unsigned char, yet the field shows the stored number uncut, so the
        // user sees what the tree really holds. The spin box further down differs: it cuts the
        // same 300 to 300 - 256 = 44.
        QTest::newRow("u8 field shows a wide number in full") << u8_field << u(300) << "300";
        QTest::newRow("u8 field from a signed number") << u8_field << s(12) << "12";
        QTest::newRow("u8 field from a bool") << u8_field << value(true) << "1";
        // 1e19 is far beyond 32 bits but below 2^64, about 1.8e19, so it still appears as a whole
        // number with all its digits.
        QTest::newRow("u32 field from a large real") << u32_field << value(1e19) << "10000000000000000000";
        // Only the display is rounded to six significant digits; the tree keeps 1.23456789, which
        // the comparison with the copy confirms.
        QTest::newRow("double field, six digits") << double_field << value(1.23456789) << "1.23457";
        QTest::newRow("double field from an unsigned number") << double_field << u(5) << "5";
        QTest::newRow("u8 spin box cuts to its width") << u8_spin << u(300) << "44";
        QTest::newRow("u16 spin box") << u16_spin << u(65535) << "65535";
        QTest::newRow("IPv4") << ipv4 << value("192.168.0.1") << "192.168.0.1";
        QTest::newRow("MAC") << mac << value("00:11:22:aa:bb:cc") << "00:11:22:aa:bb:cc";
    }

    void refresh_shows_the_value_and_writes_nothing()
    {
        QFETCH(maker, make);
        QFETCH(value, stored);
        QFETCH(QString, display);
        // Created before the setting, so warnings from its construction would be caught as well.
        const warning_log warnings;
        bound_setting bound(make, stored);
        const value before = bound.tree;

        bound.setting->refresh();
        QCOMPARE(shown_text(bound.widget()), display);
        QVERIFY(same_value(bound.tree, before));
        QCOMPARE(bound.notified, 0);
        QVERIFY(warnings.lines.empty());
    }

    void wrong_kind_shows_the_neutral_value_and_warns_data()
    {
        QTest::addColumn<maker>("make");
        QTest::addColumn<value>("good");
        QTest::addColumn<value>("wrong");
        QTest::addColumn<QString>("neutral");
        QTest::newRow("number for a label") << baud_rate << value("500000") << u(500000) << "<none>";
        QTest::newRow("bool for a label") << list << value("Fast") << value(true) << "<none>";
        QTest::newRow("text for a bool") << check_box << value(true) << value("true") << "[ ]";
        // The neutral state is an unticked box in both modes. It is not a stored false run through
        // the negation, as that would show a tick here.
        QTest::newRow("text for an inverted bool") << inverted_check_box << value(false) << value("no") << "[ ]";
        QTest::newRow("-1 for unsigned") << u8_field << u(5) << s(-1) << "0";
        QTest::newRow("text for unsigned") << u16_field << u(5) << value("12") << "0";
        QTest::newRow("NaN for unsigned")
            << u32_field << u(5) << value(std::numeric_limits<double>::quiet_NaN()) << "0";
        // Cutting -0.5 to a whole number would give 0 without complaint, but the row expects a
        // warning, so a negative real counts as a wrong kind.
        QTest::newRow("negative real for unsigned") << u8_field << u(5) << value(-0.5) << "0";
        QTest::newRow("text for a real") << double_field << value(2.5) << value("2.5") << "0";
        QTest::newRow("bool for a real") << double_field << value(2.5) << value(true) << "0";
        QTest::newRow("-1 in a spin box") << u16_spin << u(5) << s(-1) << "0";
        QTest::newRow("object in a spin box") << u8_spin << u(5) << object({}) << "0";
        QTest::newRow("number for an IPv4 address") << ipv4 << value("1.2.3.4") << u(16909060) << "";
        QTest::newRow("array for a MAC address")
            << mac << value("00:11:22:33:44:55") << zar::test_support::list({}) << "";
    }

    void wrong_kind_shows_the_neutral_value_and_warns()
    {
        QFETCH(maker, make);
        QFETCH(value, good);
        QFETCH(value, wrong);
        QFETCH(QString, neutral);
        const warning_log warnings;
        bound_setting bound(make, good);
        bound.setting->refresh();
        // The good value must look different from the neutral one, or the comparison after the
        // second refresh would pass even if that refresh did nothing.
        QVERIFY(shown_text(bound.widget()) != neutral);
        // Assigning to the existing field keeps its address, so the pointer inside the setting
        // stays valid.
        bound.tree.at("field") = wrong;

        bound.setting->refresh();
        QCOMPARE(shown_text(bound.widget()), neutral);
        // The NaN row needs same_value, because a NaN is unequal to itself and a plain comparison
        // would fail on an untouched field.
        QVERIFY(same_value(bound.field(), wrong));
        QCOMPARE(bound.notified, 0);
        // The log covers both refreshes, so exactly one line also means that the good value raised
        // no warning.
        QCOMPARE(warnings.lines.size(), std::size_t{1});
        QVERIFY(warnings.lines[0].find("\"Field\"") != std::string::npos);
    }

    void list_refresh_reports_a_changed_selection_without_writing()
    {
        bound_setting bound(list, value("Fast"));
        auto* setting = static_cast<zar::zel::list_setting*>(bound.setting.get());
        std::vector<int> indexes;
        // This callback follows the selection whatever moved it, refresh included, while the
        // setting's listeners hear of edits alone.
        setting->set_on_index_changed([&indexes](int i) { indexes.push_back(i); });

        setting->refresh();
        QCOMPARE(indexes, std::vector<int>({1}));
        // The selection already stands at 1, so a repeated refresh must not report it again.
        setting->refresh();
        QCOMPARE(indexes, std::vector<int>({1}));
        QCOMPARE(bound.notified, 0);

        // A choice made in the widget does both: it reports the new index and writes the label.
        static_cast<QComboBox*>(bound.widget())->setCurrentIndex(0);
        QCOMPARE(indexes, std::vector<int>({1, 0}));
        QCOMPARE(bound.field(), value("Slow"));
    }

    void enum_list_offers_its_table_in_order()
    {
        bound_setting bound(baud_rate, value("500000"));
        auto* box = static_cast<QComboBox*>(bound.widget());
        const auto& labels = zar::core::options_of<zar::core::can_baud_rate>().labels();
        // Comparing the counts first keeps the loop below within the labels, as a failed QCOMPARE
        // leaves the test.
        QCOMPARE(box->count(), static_cast<int>(labels.size()));
        for (int i = 0; i < box->count(); ++i)
            QCOMPARE(box->itemText(i).toStdString(), labels[static_cast<std::size_t>(i)]);
    }

    void text_on_box_puts_the_id_on_the_check_box()
    {
        zar::zel::check_box_setting setting("Tap", nullptr, false);
        // Set before init, which builds the box that the text is read from.
        setting.text_on_box = true;
        QWidget host;
        QCOMPARE(static_cast<QCheckBox*>(setting.init(&host))->text(), "Tap");
    }

    void double_field_refuses_what_its_minimum_excludes()
    {
        bound_setting bound(double_field, value(2.5));
        bound.setting->refresh();
        QLineEdit* edit = line_edit_of(bound.widget());
        // Clearing the text counts as an edit and stores 0, which gives the refused keys below a
        // known value to leave alone.
        edit->clear();
        QCOMPARE(bound.field(), s(0));

        // The minus sign and a lone 0 are refused and leave the text empty. A single point is
        // accepted as the beginning of a number, but the stored value stays 0 until the 5
        // completes ".5".
        QTest::keyClicks(edit, "-");
        QCOMPARE(edit->text(), "");
        QTest::keyClicks(edit, "0");
        QCOMPARE(edit->text(), "");
        QTest::keyClicks(edit, ".");
        QCOMPARE(edit->text(), ".");
        QCOMPARE(bound.field(), s(0));
        QTest::keyClicks(edit, "5");
        QCOMPARE(bound.field(), value(0.5));
    }

    void numeric_field_refuses_text_outside_its_type()
    {
        bound_setting bound(u8_field, u(25));
        bound.setting->refresh();
        QLineEdit* edit = line_edit_of(bound.widget());
        // The key would turn 25 into 256, one more than an unsigned char can hold, so it is
        // dropped and both the text and the stored 25 stay as they were.
        QTest::keyClicks(edit, "6");
        QCOMPARE(edit->text(), "25");
        QCOMPARE(bound.field(), u(25));
        QTest::keyClicks(edit, "a");
        QCOMPARE(edit->text(), "25");
    }

    void spin_box_steps_stay_within_its_range_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("reached");
        QTest::newRow("up by one") << 50 << 1 << 51;
        QTest::newRow("down by one") << 50 << -1 << 49;
        // Ten steps up from 95 would reach 105 and are cut to 100. Likewise, ten down from 25
        // would reach 15 and are cut to 20.
        QTest::newRow("page up stops at max") << 95 << 10 << 100;
        QTest::newRow("page down stops at min") << 25 << -10 << 20;
    }

    void spin_box_steps_stay_within_its_range()
    {
        QFETCH(int, start);
        QFETCH(int, steps);
        QFETCH(int, reached);
        value tree = object({{"field", u(static_cast<std::uint64_t>(start))}});
        zar::zel::spin_box_setting<unsigned char> setting("Field", &tree.at("field"));
        setting.min = 20;
        setting.max = 100;
        QWidget host;
        setting.init(&host);
        setting.refresh();

        // The count is signed and the whole jump is made in one call. The box's own number and the
        // stored one are then checked separately, so that they cannot drift apart.
        setting.box->stepBy(steps);
        QCOMPARE(setting.box->current, static_cast<unsigned char>(reached));
        QCOMPARE(tree.at("field"), u(static_cast<std::uint64_t>(reached)));
    }

    void spin_box_shows_typed_numbers_in_canonical_decimal()
    {
        bound_setting bound(u16_spin, u(3));
        bound.setting->refresh();
        QLineEdit* edit = line_edit_of(bound.widget());
        edit->selectAll();
        // The leading zeros vanish from the display while the user types, so "0042" ends up as 42.
        QTest::keyClicks(edit, "0042");
        QCOMPARE(edit->text(), "42");
        QCOMPARE(bound.field(), u(42));
        // The first Backspace leaves "4", which is stored. The second empties the text, and an
        // empty spin box writes nothing, so the field keeps 4. A plain numeric field differs here
        // and stores 0 when it is emptied.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), "");
        QCOMPARE(bound.field(), u(4));
    }

    void spin_box_arrows_end_at_min_and_max()
    {
        value tree = object({{"field", u(20)}});
        zar::zel::spin_box_setting<unsigned char> setting("Field", &tree.at("field"));
        setting.min = 20;
        setting.max = 21;
        QWidget host;
        setting.init(&host);
        setting.refresh();
        auto* box = setting.box;
        // The value stands at min, so only the way up is open. One step takes it from 20 to 21,
        // which is max, and then only the way down is.
        QCOMPARE(box->stepEnabled(), QAbstractSpinBox::StepUpEnabled);
        box->stepUp();
        QCOMPARE(box->stepEnabled(), QAbstractSpinBox::StepDownEnabled);
        // Appending the 5 would make 215, which fits an unsigned char but lies above max, so the
        // setting's own range must refuse the key, not just the limits of the type.
        QTest::keyClicks(box->line_edit(), "5");
        QCOMPARE(box->line_edit()->text(), "21");
        QCOMPARE(tree.at("field"), u(21));
    }
};

ZAR_QTEST(setting_widgets_test)
#include "setting_widgets_test.moc"
