/*
 * Checks the fault-tolerant and single-wire CAN containers, which share one fixture and differ in
 * the record they edit and in the Transceiver choice. The fixture prepares the record, creates the
 * container, adds the network enable if asked, and only then draws the card. Tests pick entries in
 * the combo boxes and compare the record, often as a whole, so that a stray write to another
 * member is noticed too. The rest covers the order of the header, the rows each timing mode opens,
 * the network enable, and a container without a record.
 */
#include "app/editor/net_enable_setting.hpp"
#include "app/forms/form.hpp"
#include "app/forms/form_header.hpp"
#include "app/forms/form_row.hpp"
#include "app/networks/lsftcan_settings.hpp"
#include "app/networks/swcan_settings.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/editor/editor_fixtures.hpp"
#include "tests/app/editor/network_fixtures.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/settings_device.hpp"

#include <QBoxLayout>
#include <QLabel>
#include <QTest>
#include <memory>

using zar::core::value;
using zar::test_support::find_setting;
using zar::zel::generic_setting;

namespace {

// One fault-tolerant or single-wire container over a copy of a factory-fresh TOVEN 2 record, drawn
// the way a switch page draws it, optionally with its network-enable bit.
struct can_container {
    // The flag picks both the default record and the matching container class, so the two cannot
    // disagree.
    can_container(bool single_wire, const char* timing_mode = "Baud Rate", bool with_enable = false)
        : record(zar::test_support::toven2_default_tree().at(single_wire ? "swcan_1" : "lsftcan_1"))
    {
        record.at("timing_mode") = timing_mode;
        if (single_wire)
            node = std::make_unique<zar::zel::swcan_container_settings>("SW CAN 01", &record);
        else
            node = std::make_unique<zar::zel::lsftcan_container_settings>("LSFT CAN 01", &record);
        // Added before init, so that the enable is there when the header is drawn. Both kinds of
        // container get the lin_01 bit, and no test depends on which network that bit belongs to.
        if (with_enable)
            node->add_network_enable(&word.enables, zar::core::cm_net::lin_01);
        card.reset(static_cast<zar::zel::form*>(node->init(nullptr)));
        node->refresh();
        node->notify();
    }

    generic_setting* setting(const char* id) { return find_setting(node.get(), {id}); }
    // The time-quanta sub-form: the last child.
    generic_setting* tq() { return node->children.back().get(); }
    // The label must match an entry exactly: findText gives -1 for an unknown text, and setting
    // that index clears the selection. Choosing the entry already shown changes nothing, so a test
    // has to start from a different one.
    void choose(const char* id, const char* label)
    {
        auto* box = static_cast<zar::zel::combo_box*>(setting(id)->widget);
        box->setCurrentIndex(box->findText(label));
    }
    // Walks the layout from its first item to its last, so the texts come out in layout order.
    // Spacers and nested layouts have no widget and are skipped, as are widgets that are not
    // labels.
    QStringList header_labels() const
    {
        QStringList texts;
        QBoxLayout* line = card->header()->layout();
        for (int i = 0; i < line->count(); ++i) {
            if (auto* label = qobject_cast<QLabel*>(line->itemAt(i)->widget()))
                texts << label->text();
        }
        return texts;
    }

    // The container holds pointers into record and word, so both are declared before it. The card
    // comes last and is therefore destroyed first, while the settings behind its widgets still
    // exist.
    value record;
    zar::test_support::enable_word word{0xffff};
    std::unique_ptr<zar::zel::classic_can_settings> node;
    std::unique_ptr<zar::zel::form> card;
};

} // namespace

class classic_can_forms_test : public QObject {
    Q_OBJECT

private slots:
    void the_header_holds_mode_transceiver_and_timing_mode_in_order_data()
    {
        QTest::addColumn<bool>("single_wire");
        QTest::addColumn<bool>("with_enable");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("title");
        QTest::newRow("fault-tolerant") << false << false << QStringList{"Mode", "Timing Mode"} << "LSFT CAN 01";
        QTest::newRow("fault-tolerant, enable")
            << false << true << QStringList{"Network Enable", "Mode", "Timing Mode"} << "LSFT CAN 01";
        // Only the single-wire header has Transceiver, and it sits between the two modes.
        QTest::newRow("single-wire") << true << false << QStringList{"Mode", "Transceiver", "Timing Mode"}
                                     << "SW CAN 01";
        QTest::newRow("single-wire, enable")
            << true << true << QStringList{"Network Enable", "Mode", "Transceiver", "Timing Mode"} << "SW CAN 01";
    }

    void the_header_holds_mode_transceiver_and_timing_mode_in_order()
    {
        QFETCH(bool, single_wire);
        QFETCH(bool, with_enable);
        QFETCH(QStringList, labels);
        QFETCH(QString, title);
        can_container can(single_wire, "Baud Rate", with_enable);
        QCOMPARE(can.header_labels(), labels);
        QCOMPARE(can.card->title(), title);
        // The body holds a single row whose widget is itself a form, the CAN Timing card.
        QCOMPARE(can.card->rows().size(), std::size_t{1});
        // The cast gives null for any other kind of widget, so the check below must come before
        // the title is read.
        auto* timing = qobject_cast<zar::zel::form*>(can.card->rows().front()->widget);
        QVERIFY(timing != nullptr);
        QCOMPARE(timing->title(), QString("CAN Timing"));
    }

    void timing_mode_chooses_the_rate_or_the_time_quanta_data()
    {
        QTest::addColumn<bool>("single_wire");
        QTest::addColumn<QString>("timing");
        QTest::addColumn<bool>("rate");
        QTest::addColumn<bool>("tq");
        // Two kinds times three timing modes gives six rows; the kind goes into the row name so
        // that a failure tells which container broke.
        for (const bool single_wire : {false, true}) {
            const char* name = single_wire ? "single-wire" : "fault-tolerant";
            QTest::addRow("%s, rate", name) << single_wire << "Baud Rate" << true << false;
            QTest::addRow("%s, tq", name) << single_wire << "TQ Timing" << false << true;
            // With a timing mode the form does not know, neither the rate nor the time quanta can
            // be edited, yet Timing Mode stays usable so that a known one can be picked.
            QTest::addRow("%s, unknown", name) << single_wire << "N/A" << false << false;
        }
    }

    void timing_mode_chooses_the_rate_or_the_time_quanta()
    {
        QFETCH(bool, single_wire);
        QFETCH(QString, timing);
        QFETCH(bool, rate);
        QFETCH(bool, tq);
        can_container can(single_wire, qPrintable(timing));
        QCOMPARE(can.setting("Baud Rate")->is_enabled(), rate);
        QCOMPARE(can.tq()->is_enabled(), tq);
        QVERIFY(can.setting("Mode")->is_enabled());
        QVERIFY(can.setting("Timing Mode")->is_enabled());
    }

    void choosing_the_timing_mode_moves_the_usable_rows()
    {
        can_container can(true, "Baud Rate");
        // No refresh follows the choice: picking an entry must by itself store the mode and move
        // the usable rows, in both directions.
        can.choose("Timing Mode", "TQ Timing");
        QCOMPARE(can.record.at("timing_mode"), value("TQ Timing"));
        QVERIFY(!can.setting("Baud Rate")->is_enabled());
        QVERIFY(can.tq()->is_enabled());
        can.choose("Timing Mode", "Baud Rate");
        QVERIFY(can.setting("Baud Rate")->is_enabled());
        QVERIFY(!can.tq()->is_enabled());
    }

    void the_transceiver_writes_its_label_and_nothing_else_data()
    {
        QTest::addColumn<QString>("label");
        for (const char* label : {"Auto", "Enabled", "Disabled", "High Voltage", "High Speed"})
            QTest::newRow(label) << label;
    }

    void the_transceiver_writes_its_label_and_nothing_else()
    {
        QFETCH(QString, label);
        can_container can(true);
        // "N/A" differs from each label under test, so every choice is a real change. Had the
        // record started at "Auto", choosing "Auto" would do nothing and the test would pass
        // without a write.
        can.record.at("transceiver_mode") = "N/A";
        // A value set on purpose in a neighbouring member, so that the comparison at the end would
        // show it being overwritten.
        can.record.at("auto_switch") = "With Resistor";
        // The record was changed behind the widgets, so they have to read it again before an entry
        // is chosen.
        can.node->refresh();
        value expected = can.record;
        expected.at("transceiver_mode") = label.toStdString();
        can.choose("Transceiver", qPrintable(label));
        QCOMPARE(can.record, expected);
    }

    void the_fault_tolerant_form_leaves_its_unshown_members_alone()
    {
        can_container can(false);
        const value before = can.record;
        can.choose("Mode", "Listen Only");
        // The rate is stored as the text of the entry, not as a number.
        can.choose("Baud Rate", "250000");
        value expected = before;
        expected.at("mode") = "Listen Only";
        expected.at("baud_rate") = "250000";
        // Comparing whole records proves that exactly two members changed, including those this
        // form has no row for.
        QCOMPARE(can.record, expected);
    }

    void the_network_enable_switches_the_form_but_not_itself()
    {
        can_container can(false, "Baud Rate", true);
        auto* enable = can.node->network_enable;
        QVERIFY(can.setting("Mode")->is_enabled());
        // The bit is changed first and announced second; the rows are checked only after both
        // calls.
        enable->set(false);
        enable->notify();
        QVERIFY(!can.setting("Mode")->is_enabled());
        QVERIFY(!can.setting("Baud Rate")->is_enabled());
        // In Qt a widget inside a disabled parent is disabled as well, so this also shows that the
        // card as a whole stays enabled. Otherwise the network could not be switched on again.
        QVERIFY(enable->widget->isEnabled());
    }

    void a_missing_record_edits_private_values()
    {
        // Without a record the container must still build, refresh and notify.
        zar::zel::swcan_container_settings node("SW CAN 02", nullptr);
        std::unique_ptr<QWidget> card(node.init(nullptr));
        node.refresh();
        node.notify();
        // The node ends up with an object of its own to edit in place of the record.
        QVERIFY(node.generic_setting::value->is_object());
        // No usable timing mode is set here, so the rate row is off, as it is for an unknown mode.
        QVERIFY(!find_setting(&node, {"Baud Rate"})->is_enabled());
        QVERIFY(node.init_form(nullptr) == nullptr);
    }
};

ZAR_QTEST(classic_can_forms_test)
#include "classic_can_forms_test.moc"
