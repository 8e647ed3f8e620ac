/*
 * Checks how settings turn into widgets on cards, rows and headers, and what a user would read
 * there. A test builds settings, with or without a value tree, hands them to a card, row or
 * header, and then reads the resulting Qt layout by position. Settings and widgets are tied
 * through the setting's widget and label pointers, which the tests compare with the widgets found
 * in the layout. The helper describe() turns a card into text lines, so row order and shown values
 * can be compared in one step. Settings are declared before the cards that show them, so the cards
 * are destroyed first.
 */
#include "app/editor/check_box_setting.hpp"
#include "app/editor/list_setting.hpp"
#include "app/editor/numeric_setting.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/forms/form_container_settings.hpp"
#include "app/forms/form_header.hpp"
#include "app/forms/form_row.hpp"
#include "app/forms/form_settings.hpp"
#include "app/forms/generic_form.hpp"
#include "app/forms/tool_tip.hpp"
#include "app/pages/settings_page.hpp"
#include "tests/app/editor/editor_fixtures.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <iostream>
#include <memory>
#include <rang.hpp>
#include <sstream>
#include <string>

using zar::core::value;
using zar::test_support::object;
using zar::test_support::test_group;
using zar::test_support::u;
using zar::zel::card_styled_form;
using zar::zel::check_box_setting;
using zar::zel::form;
using zar::zel::form_container_settings;
using zar::zel::form_row;
using zar::zel::form_settings;
using zar::zel::generic_setting;
using zar::zel::list_setting;
using zar::zel::numeric_setting;

namespace {

// What std::cout receives while it lives, without colour codes.
class cout_capture {
public:
    // Swapping the stream buffer returns the one std::cout had, which is kept for the destructor.
    // Colour codes are switched off because the captured text is compared with plain strings.
    cout_capture() : old_(std::cout.rdbuf(buffer_.rdbuf())) { rang::setControlMode(rang::control::Off); }
    // One object stands for one swap of the stream buffer. A second owner would put the old buffer
    // back while the first is still capturing.
    cout_capture(const cout_capture&) = delete;
    cout_capture& operator=(const cout_capture&) = delete;
    ~cout_capture()
    {
        // The old buffer goes back before buffer_ is destroyed, otherwise std::cout would keep
        // writing into a dead object.
        std::cout.rdbuf(old_);
        // No earlier colour mode is saved, so the mode after a capture is Auto whatever it was
        // before.
        rang::setControlMode(rang::control::Auto);
    }

    // Gives what has arrived so far, so it can be read while the capture is still running.
    std::string text() const { return buffer_.str(); }

private:
    // Must stay declared before old_: members are initialised in declaration order, and the
    // initialiser of old_ already uses this buffer.
    std::ostringstream buffer_;
    std::streambuf* old_;
};

// Reports the device ui_type, one of the two kinds a row is expected to refuse. Its id is what the
// refusal prints in the second console line.
class device_root : public test_group {
public:
    device_root() : test_group("X60001") {}
    ui_type get_ui_type() const override { return ui_type::device; }
};

// The casts are tried in turn, and a null pointer fails both, so a null or unsupported widget
// gives "?" instead of ending the test run.
QString value_text(QWidget* w)
{
    if (auto* box = qobject_cast<QComboBox*>(w))
        return box->currentText();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    return "?";
}

// An empty cell or a widget that is not a QLabel gives an empty string, so such a row is described
// as " = value" and the comparison fails visibly.
QString item_label_text(QLayoutItem* item)
{
    auto* text = item != nullptr ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return text != nullptr ? text->text() : QString();
}

// One line per row of the card as a user reads it: "label = value", "[x] label" for check boxes,
// "card: title" for nested cards.
QStringList describe(const form& card)
{
    QStringList lines;
    QFormLayout* layout = card.form_layout();
    for (int i = 0; i < layout->rowCount(); ++i) {
        // A label and field pair has nothing in the spanning role, which is how the two kinds of
        // layout rows are told apart. The pair is expected to have a field item, as it is
        // dereferenced directly.
        QLayoutItem* spanning = layout->itemAt(i, QFormLayout::SpanningRole);
        if (spanning == nullptr) {
            lines << item_label_text(layout->itemAt(i, QFormLayout::LabelRole)) + " = " +
                         value_text(layout->itemAt(i, QFormLayout::FieldRole)->widget());
            continue;
        }
        // The card's header also spans its layout row but is not a form_row, so the cast drops it
        // from the lines.
        auto* row = qobject_cast<form_row*>(spanning->widget());
        if (row == nullptr)
            continue;
        // Must be tested before the check box search: findChild looks through the whole subtree
        // and would find a check box inside a nested card. The flag is also what justifies the
        // static_cast to form.
        if (row->nested) {
            lines << "card: " + static_cast<form*>(row->widget)->title();
        } else if (auto* box = row->findChild<QCheckBox*>()) {
            // The caption is read from a separate QLabel because the setting keeps its text
            // outside the box. A spanning row with neither a nested card nor a check box adds no
            // line.
            const auto* text = row->findChild<QLabel*>();
            lines << QString(box->isChecked() ? "[x] " : "[ ] ") + (text != nullptr ? text->text() : QString());
        }
    }
    return lines;
}

} // namespace

// Qt Test runs the private slots as test functions, and a slot ending in _data fills the table for
// the one it is named after. A failed QVERIFY or QCOMPARE returns from the current slot, so later
// lines there may rely on earlier checks.
class forms_test : public QObject {
    Q_OBJECT

private slots:
    void form_from_a_value_tree_shows_its_rows_in_order()
    {
        // The section receives the address of this tree, so the tree is declared first and
        // destroyed last.
        value tree = object({{"baud_rate", value("500000")},
                             {"enabled", value(true)},
                             {"count", u(7)},
                             {"advanced", object({{"mode", value("Listen Only")}})}});
        form_settings section("DW CAN 01", &tree, false);
        // The nested group is added first, yet its card is expected last. The order under test is
        // therefore the one the form makes, not the order of the add calls.
        auto* advanced = section.add<form_container_settings>("Advanced", section.value("advanced"));
        advanced->add<list_setting>("Mode", std::vector<std::string>{"Normal", "Listen Only"}, advanced->value("mode"));
        section.add<list_setting>("Baud Rate", std::vector<std::string>{"250000", "500000"},
                                  section.value("baud_rate"));
        section.add<check_box_setting>("Enabled", section.value("enabled"));
        section.add_uint8("Count", section.value("count"));

        // Created without a parent, so the unique_ptr is what deletes the page, before the section
        // it shows goes away.
        std::unique_ptr<QWidget> shown(section.init(nullptr));
        auto* page = dynamic_cast<zar::zel::settings_page*>(shown.get());
        QVERIFY(page != nullptr);
        page->refresh();

        QCOMPARE(page->sections().size(), std::size_t{1});
        auto* card = qobject_cast<card_styled_form*>(page->sections()[0]->form());
        QVERIFY(card != nullptr);
        QCOMPARE(card->title(), QString("DW CAN 01"));
        QCOMPARE(describe(*card), QStringList({"Baud Rate = 500000", "[x] Enabled", "Count = 7", "card: Advanced"}));
        // The nested card is the widget of the last row, and its own rows are missing from the
        // outer description, so they are described separately.
        auto* inner = static_cast<form*>(card->rows().back()->widget);
        QCOMPARE(describe(*inner), QStringList({"Mode = Listen Only"}));
    }

    void embedded_form_is_a_card_headed_by_its_id()
    {
        form_container_settings container("Bit Timing", nullptr);
        container.add_check_box("Auto");
        QWidget host;
        // The host widget is the Qt parent and lives on the stack, so the card needs no delete
        // here.
        auto* card = qobject_cast<form*>(container.init(&host));
        QVERIFY(card != nullptr);
        QCOMPARE(container.get_ui_type(), generic_setting::ui_type::custom);
        QCOMPARE(card->title(), QString("Bit Timing"));
        // The header takes layout row 0 and describe() skips it, which leaves the check box as the
        // single line.
        QVERIFY(card->form_layout()->itemAt(0, QFormLayout::SpanningRole)->widget() == card->header());
        QCOMPARE(describe(*card), QStringList({"[ ] Auto"}));
    }

    void add_group_places_labelled_rows_before_whole_row_ones()
    {
        test_group group("Group");
        // Four kinds of children go in as A, B, C, D, and just two rows come out as B, A: the
        // labelled list moves ahead of the whole-row group, while the section and the parent's
        // switch get no row.
        auto* custom_a = group.add<test_group>("A");
        auto* combo_b = group.add<list_setting>("B", std::vector<std::string>{"one"}, nullptr);
        auto* section_c = group.add<form_settings>("C", nullptr, false);
        auto* switch_d = group.add_check_box("D");
        // The write condition is what turns the check box into the switch of its parent group,
        // which the next check confirms. Without it D would be an ordinary check box and the row
        // count below would not hold.
        group.add_write_condition(switch_d, [] { return true; });
        QVERIFY(switch_d->enables_parent());

        card_styled_form card(nullptr);
        form::add_group(&card, &group);

        QCOMPARE(card.rows().size(), std::size_t{2});
        QCOMPARE(card.rows()[0]->widget, combo_b->widget);
        QCOMPARE(card.rows()[1]->widget, custom_a->widget);
        QVERIFY(combo_b->widget != nullptr && custom_a->widget != nullptr);
        QVERIFY(section_c->widget == nullptr);
        QVERIFY(switch_d->widget == nullptr);
    }

    void labelled_setting_takes_the_card_columns()
    {
        list_setting mode("Mode", {"Normal"}, nullptr);
        card_styled_form card(nullptr);
        card.add_setting(&mode);

        // The row object still exists for a labelled setting, but label and widget sit in the
        // card's two columns so that they line up across rows. The row itself is therefore hidden.
        form_row* row = card.rows()[0];
        QVERIFY(row->labelled);
        QCOMPARE(row->widget, mode.widget);
        QVERIFY(row->isHidden());
        QCOMPARE(card.form_layout()->labelForField(mode.widget), mode.label);
        QCOMPARE(qobject_cast<QLabel*>(mode.label)->text(), QString("Mode"));
        QCOMPARE(mode.widget->maximumHeight(), 30);
        QCOMPARE(mode.widget->minimumWidth(), 180);
    }

    void row_outside_a_card_keeps_label_and_widget_on_its_line()
    {
        list_setting mode("Mode", {"Normal"}, nullptr);
        QWidget host;
        auto* row = new form_row(&host);
        row->add_setting(&mode);

        // Outside a card there are no shared columns, so the row uses its own horizontal layout:
        // label, then a spacer, then the widget.
        auto* line = qobject_cast<QHBoxLayout*>(row->layout());
        QVERIFY(line != nullptr);
        QCOMPARE(line->itemAt(0)->widget(), mode.label);
        QVERIFY(line->itemAt(1)->spacerItem() != nullptr);
        QCOMPARE(line->itemAt(2)->widget(), mode.widget);
        QCOMPARE(mode.label->maximumWidth(), 275);
    }

    void check_box_with_description_shows_box_label_then_description()
    {
        check_box_setting logging("Enable Logging", nullptr);
        // Set before add_setting, because the row's layout depends on whether there is a
        // description.
        logging.description = "Records every frame on the disk.";
        QWidget host;
        auto* row = new form_row(&host);
        row->add_setting(&logging);

        auto* column = qobject_cast<QVBoxLayout*>(row->layout());
        QVERIFY(column != nullptr);
        // The first entry of the column is a widget holding box and label side by side, hence the
        // extra step through its layout. The description follows as the second entry.
        QLayout* top = column->itemAt(0)->widget()->layout();
        QCOMPARE(top->itemAt(0)->widget(), logging.widget);
        QCOMPARE(top->itemAt(1)->widget(), logging.label);
        auto* description = qobject_cast<QLabel*>(column->itemAt(1)->widget());
        QVERIFY(description != nullptr);
        QCOMPARE(description->text(), QString("Records every frame on the disk."));
        QVERIFY(description->wordWrap());
        QVERIFY(row->labelled);
    }

    void information_button_only_for_labelled_settings_data()
    {
        // The kind is an index into the switch of the test function: 0 check box, 1 list, 2
        // number, anything else a whole-row group.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<bool>("button");
        QTest::newRow("check box with a tip") << 0 << "Wakes the bus" << true;
        QTest::newRow("list with a tip") << 1 << "41.595 resolution" << true;
        QTest::newRow("number with a tip") << 2 << "In milliseconds" << true;
        QTest::newRow("list without a tip") << 1 << "" << false;
        // Has a tooltip and still expects no button, which separates this rule from the one for an
        // empty tooltip.
        QTest::newRow("whole-row setting with a tip") << 3 << "Never shown" << false;
    }

    void information_button_only_for_labelled_settings()
    {
        QFETCH(int, kind);
        QFETCH(QString, tooltip);
        QFETCH(bool, button);
        std::unique_ptr<generic_setting> s;
        switch (kind) {
        case 0:
            s = std::make_unique<check_box_setting>("Wake", nullptr);
            break;
        case 1:
            s = std::make_unique<list_setting>("Mode", std::vector<std::string>{"Normal"}, nullptr);
            break;
        case 2:
            s = std::make_unique<numeric_setting<unsigned char>>("Delay", nullptr);
            break;
        default:
            s = std::make_unique<test_group>("Table");
            break;
        }
        s->tooltip = tooltip.toStdString();
        card_styled_form card(nullptr);
        card.add_setting(s.get());

        // The search covers the whole subtree of the card, so a button placed in the wrong
        // container is still counted.
        const auto buttons = card.findChildren<zar::zel::tool_tip*>();
        QCOMPARE(buttons.size(), button ? 1 : 0);
        if (button) {
            QCOMPARE(buttons[0]->toolTip(), tooltip);
            // The button sits right of the setting's own widget.
            QCOMPARE(buttons[0]->parentWidget(), s->widget->parentWidget());
            auto* line = buttons[0]->parentWidget()->layout();
            QCOMPARE(line->indexOf(buttons[0]), line->indexOf(s->widget) + 1);
        }
    }

    void invalid_ui_type_prints_two_console_lines_data()
    {
        QTest::addColumn<bool>("device");
        QTest::addColumn<std::string>("expected");
        // The numbers 7 and 8 are the printed values of ui_type::section and ui_type::device, so
        // reordering that enum changes these texts.
        QTest::newRow("section") << false
                                 << std::string("Error: Attempted to add invalid ui_type to form, ui_type: 7\n"
                                                "Setting id: Logger Settings\n");
        QTest::newRow("device root") << true
                                     << std::string("Error: Attempted to add invalid ui_type to form, ui_type: 8\n"
                                                    "Setting id: X60001\n");
    }

    void invalid_ui_type_prints_two_console_lines()
    {
        QFETCH(bool, device);
        QFETCH(std::string, expected);
        std::unique_ptr<generic_setting> s;
        if (device)
            s = std::make_unique<device_root>();
        else
            s = std::make_unique<form_settings>("Logger Settings", nullptr, false);
        card_styled_form card(nullptr);
        form_row* row = card.add_row();
        {
            // The block limits the capture to the one call. If the comparison fails and returns
            // early, the destructor still gives std::cout back.
            const cout_capture captured;
            row->add_setting(s.get());
            QCOMPARE(captured.text(), expected);
        }
        // A refused setting leaves no trace: the row has neither layout nor widget, and the
        // setting has no widget either.
        QVERIFY(row->layout() == nullptr);
        QVERIFY(row->widget == nullptr);
        QVERIFY(s->widget == nullptr);
    }

    void row_takes_one_setting_only()
    {
        test_group first("First");
        test_group second("Second");
        QWidget host;
        auto* row = new form_row(&host);
        row->add_setting(&first);
        // The second call is ignored rather than replacing the first setting, and it must not
        // create a widget that no layout would hold.
        row->add_setting(&second);
        QCOMPARE(row->widget, first.widget);
        QVERIFY(second.widget == nullptr);
    }

    void header_is_made_once_and_keeps_its_title()
    {
        card_styled_form card(nullptr);
        zar::zel::form_header* header = card.add_header("Ethernet 01");
        // An empty title on the second call returns the existing header and does not wipe the
        // title. The row count of 1 shows that no second header was inserted.
        QCOMPARE(card.add_header(""), header);
        QCOMPARE(card.header(), header);
        QCOMPARE(card.title(), QString("Ethernet 01"));
        QCOMPARE(card.form_layout()->rowCount(), 1);
    }

    void header_lays_out_items_left_to_right()
    {
        card_styled_form card(nullptr);
        check_box_setting tcp("Enable TCP/IP", nullptr);
        list_setting profile("gPTP Profile", {"Automotive"}, nullptr);
        zar::zel::form_header* header = card.header();
        // The check box, added with true, comes out widget first and label second; the list, added
        // with false, comes out label first. A spacer closes the line after these four items.
        header->add_setting(&tcp, true);
        header->add_setting(&profile, false);

        QBoxLayout* line = header->layout();
        QCOMPARE(line->itemAt(0)->widget(), tcp.widget);
        QCOMPARE(line->itemAt(1)->widget(), tcp.label);
        QCOMPARE(line->itemAt(2)->widget(), profile.label);
        QCOMPARE(line->itemAt(3)->widget(), profile.widget);
        QVERIFY(line->itemAt(4)->spacerItem() != nullptr);
    }

    void prepended_row_comes_before_the_header()
    {
        card_styled_form card(nullptr);
        card.add_header("Title");
        form_row* last = card.add_row();
        form_row* first = card.prepend_row();
        // The list from rows() does not contain the header, while the layout does, so the
        // prepended row is at the front of both and the header moves to layout row 1.
        QCOMPARE(card.rows().front(), first);
        QCOMPARE(card.rows().back(), last);
        QCOMPARE(card.form_layout()->itemAt(0, QFormLayout::SpanningRole)->widget(), first);
        QCOMPARE(card.form_layout()->itemAt(1, QFormLayout::SpanningRole)->widget(), card.header());
    }

    void aligned_widths_skip_check_boxes_and_enter_nested_cards_data()
    {
        QTest::addColumn<bool>("widest");
        QTest::newRow("widest") << true;
        QTest::newRow("narrowest") << false;
    }

    void aligned_widths_skip_check_boxes_and_enter_nested_cards()
    {
        QFETCH(bool, widest);
        test_group group("Group");
        auto* count = group.add_uint8("Count", nullptr);
        // The long option makes the list ask for more width than the number fields, so that the
        // widest and the narrowest hint differ.
        auto* mode = group.add<list_setting>(
            "Mode", std::vector<std::string>{"A rather long option label to widen the list"}, nullptr);
        auto* flag = group.add_check_box("Flag");
        auto* inner = group.add<form_container_settings>("Inner", nullptr);
        auto* inner_count = inner->add<numeric_setting<unsigned short>>("Inner Count", nullptr);
        card_styled_form card(nullptr);
        form::add_group(&card, &group);

        // The widgets exist only after add_group has run. The field of the nested card is
        // included, while the check box is left out.
        const std::vector<QWidget*> values{count->widget, mode->widget, inner_count->widget};
        std::vector<int> hints;
        for (const QWidget* w : values)
            hints.push_back(w->sizeHint().width());
        // Guards the test itself: with equal hints, both table rows would expect the same width
        // and could not tell the two modes apart.
        QVERIFY(*std::min_element(hints.begin(), hints.end()) < *std::max_element(hints.begin(), hints.end()));
        const int expected =
            widest ? *std::max_element(hints.begin(), hints.end()) : *std::min_element(hints.begin(), hints.end());
        // Read before the alignment, so that the last check can show the check box was left alone.
        const int flag_maximum = flag->widget->maximumWidth();

        form::align_widget_widths(&card, widest);

        for (const QWidget* w : values) {
            // Equal minimum and maximum make the width fixed, so a layout can neither stretch nor
            // shrink the field.
            QCOMPARE(w->minimumWidth(), expected);
            QCOMPARE(w->maximumWidth(), expected);
        }
        QCOMPARE(flag->widget->maximumWidth(), flag_maximum);
    }
};

// A class with Q_OBJECT in a .cpp file needs its moc output included after the class definition,
// so these lines stay at the end.
ZAR_QTEST(forms_test)
#include "forms_test.moc"
