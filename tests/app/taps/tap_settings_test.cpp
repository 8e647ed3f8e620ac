/*
 * Checks how one stored record and the tap section translate into each other. Mode 0 is a tap, 2 a
 * cut-through tap and 1 independent ports, while 1 together with enable_switch is a switch state
 * that the function list does not offer. A tap_page draws its section in the constructor, so a
 * case can use the widgets at once; choices then write into the record, and show() brings a
 * changed record back to the widgets. Bit 0 of the options takes away the Show TX box and with it
 * the section's handling of the switch flags.
 */
#include "app/editor/check_box_setting.hpp"
#include "app/editor/list_setting.hpp"
#include "app/pages/settings_page.hpp"
#include "app/taps/tap_settings.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/support/event_log.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/taps/tap_fixtures.hpp"

#include <QCheckBox>
#include <QTest>
#include <memory>

using zar::core::value;
using zar::test_support::ae_general_tree;
using zar::test_support::u;
using zar::zel::tap_settings;

namespace {

// The section over one `ae_general` record, drawn and shown.
struct tap_page {
    // The section keeps the address of the member tree and not of the argument, so a case has to
    // look at tree for results, and the object must stay where it was built.
    tap_page(value stored, int options) : tree(std::move(stored)), tap("Ethernet Tap", &tree, options) { show(); }
    // Passes no record, so tree stays empty and field() and flag() have nothing to return. The
    // choices can be checked only through the widgets.
    explicit tap_page(int options) : tap("Ethernet Tap", nullptr, options) { show(); }

    void show()
    {
        if (!page)
            page.reset(static_cast<zar::zel::settings_page*>(tap.init(nullptr)));
        page->refresh();
    }
    // The widgets come from init(), so these casts need a show() before them, which both
    // constructors see to. show_tx() also needs options without bit 0, as the section has no such
    // setting otherwise.
    zar::zel::combo_box* function() const { return static_cast<zar::zel::combo_box*>(tap.port_function->widget); }
    QCheckBox* cut() const { return static_cast<QCheckBox*>(tap.cut_through->widget); }
    QCheckBox* show_tx() const { return static_cast<QCheckBox*>(tap.show_tx->widget); }
    value& field(const char* name) { return tree.at(name); }
    value& flag(const char* name) { return tree.at("flags").at(name); }

    // The record comes before the section that points to it, and the page last, so they are
    // destroyed in the order page, section, record.
    value tree;
    tap_settings tap;
    std::unique_ptr<zar::zel::settings_page> page;
};

value sennet_general(std::uint64_t mode, bool enable_switch, bool tx_receipts)
{
    value general = ae_general_tree(mode);
    general.at("flags").at("enable_switch") = enable_switch;
    general.at("flags").at("enable_tx_receipts") = tx_receipts;
    return general;
}

} // namespace

class tap_settings_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { zar::test_support::start_application_once(); }

    void stored_fields_show_as_a_port_function_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<quint64>("mode");
        QTest::addColumn<bool>("enable_switch");
        QTest::addColumn<bool>("tx_receipts");
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("cut_usable");
        QTest::addColumn<bool>("tx_usable");
        QTest::newRow("tap") << 0 << quint64{0} << false << true << "Tap" << false << true << false;
        QTest::newRow("cut-through tap") << 0 << quint64{2} << false << false << "Tap" << true << true << false;
        QTest::newRow("independent") << 0 << quint64{1} << false << true << "Independent" << false << false << false;
        // No entry fits the switch state, so the list shows no choice. It is also the one state in
        // which the Show TX box can be used.
        QTest::newRow("switch") << 0 << quint64{1} << true << true << "" << false << false << true;
        // The same record without the box: enable_switch is disregarded and mode 1 alone decides,
        // which gives Independent.
        QTest::newRow("switch without tx box")
            << 1 << quint64{1} << true << true << "Independent" << false << false << false;
        QTest::newRow("unknown mode") << 0 << quint64{3} << false << false << "" << false << false << false;
        // Only the low byte of mode counts: 0x102 & 0xff is 2, a cut-through tap.
        QTest::newRow("high byte ignored") << 1 << quint64{0x102} << false << false << "Tap" << true << true << false;
    }

    void stored_fields_show_as_a_port_function()
    {
        QFETCH(int, options);
        QFETCH(quint64, mode);
        QFETCH(bool, enable_switch);
        QFETCH(bool, tx_receipts);
        QFETCH(QString, function);
        QFETCH(bool, cut);
        QFETCH(bool, cut_usable);
        QFETCH(bool, tx_usable);
        tap_page shown(sennet_general(mode, enable_switch, tx_receipts), options);
        QCOMPARE(shown.function()->currentText(), function);
        QCOMPARE(shown.cut()->isChecked(), cut);
        QCOMPARE(shown.cut()->isEnabled(), cut_usable);
        if (shown.tap.show_tx != nullptr) {
            QCOMPARE(shown.show_tx()->isEnabled(), tx_usable);
            // A stored tx_receipts shows as a tick only in the switch state. The first row has it
            // set and still expects an empty box.
            QCOMPARE(shown.show_tx()->isChecked(), tx_usable && tx_receipts);
        }
    }

    void an_unknown_mode_leaves_cut_through_as_it_was()
    {
        tap_page shown(sennet_general(2, false, false), 0);
        // Mode 2 has ticked Cut Through by now. The unknown mode clears the choice of function but
        // must leave that tick, whereas a page that starts with mode 3 has none to keep.
        shown.field("mode") = u(3);
        shown.show();
        QCOMPARE(shown.function()->currentIndex(), -1);
        QVERIFY(shown.cut()->isChecked());
    }

    void the_tx_box_exists_only_without_option_bit_0()
    {
        // The temporary page lives until the end of the comparison, so the pointer is read while
        // its section still exists.
        QVERIFY(tap_page(0).tap.show_tx != nullptr);
        QVERIFY(tap_page(1).tap.show_tx == nullptr);
        tap_page sennet(0);
        QCOMPARE(sennet.tap.children.size(), std::size_t{3});
        QCOMPARE(sennet.tap.show_tx->id, std::string("Show TX Messages"));
        QCOMPARE(sennet.tap.cut_through->id, std::string("Cut Through"));
        const QStringList offered = {sennet.function()->itemText(0), sennet.function()->itemText(1)};
        QCOMPARE(offered, QStringList({"Tap", "Independent"}));
        QCOMPARE(sennet.function()->count(), 2);
    }

    void choices_write_mode_and_switch_flags_data()
    {
        QTest::addColumn<quint64>("stored_mode");
        QTest::addColumn<bool>("stored_switch");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("check_cut");
        QTest::addColumn<quint64>("mode");
        QTest::addColumn<bool>("enable_switch");
        QTest::newRow("independent from tap") << quint64{2} << false << "Independent" << false << quint64{1} << false;
        QTest::newRow("tap from switch") << quint64{1} << true << "Tap" << false << quint64{0} << false;
        QTest::newRow("cut-through tap") << quint64{1} << false << "Tap" << true << quint64{2} << false;
        // The switch state has no selected entry, so choosing Independent is a real change even
        // though mode is 1 before and after. What it has to do is clear enable_switch.
        QTest::newRow("independent from switch") << quint64{1} << true << "Independent" << false << quint64{1} << false;
    }

    void choices_write_mode_and_switch_flags()
    {
        QFETCH(quint64, stored_mode);
        QFETCH(bool, stored_switch);
        QFETCH(QString, choice);
        QFETCH(bool, check_cut);
        QFETCH(quint64, mode);
        QFETCH(bool, enable_switch);
        // tx_receipts is stored as set for each row, so the Show TX box would be ticked if the
        // section still took the record for a switch after the choice.
        tap_page shown(sennet_general(stored_mode, stored_switch, true), 0);
        shown.function()->setCurrentText(choice);
        // The tick comes after the function, because Cut Through is usable only once Tap is
        // chosen. It then moves mode from 0 to 2.
        if (check_cut)
            shown.cut()->setChecked(true);
        QCOMPARE(shown.field("mode"), u(mode));
        QCOMPARE(shown.flag("enable_switch"), value(enable_switch));
        QVERIFY(!shown.show_tx()->isChecked());
        QCOMPARE(shown.cut()->isChecked(), check_cut);
        QCOMPARE(shown.cut()->isEnabled(), choice == "Tap");
    }

    void choosing_independent_clears_cut_through()
    {
        tap_page shown(sennet_general(2, false, false), 1);
        QVERIFY(shown.cut()->isChecked());
        shown.function()->setCurrentText("Independent");
        QCOMPARE(shown.field("mode"), u(1));
        QVERIFY(!shown.cut()->isChecked());
        shown.function()->setCurrentText("Tap");
        // Mode comes back as 0 and not as the stored 2, because Independent removed the tick that
        // stood for cut-through.
        QCOMPARE(shown.field("mode"), u(0));
    }

    void the_switch_state_keeps_tx_receipts_editable()
    {
        tap_page shown(sennet_general(1, true, false), 0);
        // Editing the box must not leave the switch state, so enable_switch and mode are compared
        // as well.
        shown.show_tx()->setChecked(true);
        QCOMPARE(shown.flag("enable_tx_receipts"), value(true));
        QCOMPARE(shown.flag("enable_switch"), value(true));
        QCOMPARE(shown.field("mode"), u(1));
        shown.show_tx()->setChecked(false);
        QCOMPARE(shown.flag("enable_tx_receipts"), value(false));
    }

    void without_the_tx_box_the_switch_flags_stay()
    {
        tap_page shown(sennet_general(1, true, true), 1);
        // With the Show TX box this choice would also clear enable_switch. Without it only mode
        // may change, from 1 to 0.
        shown.function()->setCurrentText("Tap");
        QCOMPARE(shown.field("mode"), u(0));
        QCOMPARE(shown.flag("enable_switch"), value(true));
        QCOMPARE(shown.flag("enable_tx_receipts"), value(true));
    }

    void showing_changes_no_field_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<quint64>("mode");
        QTest::addColumn<bool>("enable_switch");
        // The section would not write a tap with enable_switch set itself, so this row catches a
        // refresh that tidies the record.
        QTest::newRow("tap") << 0 << quint64{0} << true;
        QTest::newRow("cut-through") << 0 << quint64{2} << true;
        QTest::newRow("switch") << 0 << quint64{1} << true;
        QTest::newRow("switch, no tx box") << 1 << quint64{1} << true;
        QTest::newRow("unknown") << 0 << quint64{0xfe} << false;
    }

    void showing_changes_no_field()
    {
        QFETCH(int, options);
        QFETCH(quint64, mode);
        QFETCH(bool, enable_switch);
        const value stored = sennet_general(mode, enable_switch, true);
        tap_page shown(stored, options);
        // Each refresh sets the list and the boxes again, and none of the resulting signals may
        // reach the record.
        for (int i = 0; i < 10; ++i)
            shown.show();
        QCOMPARE(shown.tree, stored);
    }

    void without_the_record_the_section_edits_private_values()
    {
        tap_page shown(0);
        QCOMPARE(shown.function()->currentText(), QString("Tap"));
        // The rules between the widgets hold without a record too: Independent disables Cut
        // Through, and Tap enables it again.
        shown.function()->setCurrentText("Independent");
        QVERIFY(!shown.cut()->isEnabled());
        shown.function()->setCurrentText("Tap");
        shown.cut()->setChecked(true);
        QVERIFY(shown.cut()->isChecked());
        shown.show();
    }

    void a_mode_of_the_wrong_kind_warns_and_reads_as_a_tap()
    {
        value stored = sennet_general(1, false, false);
        // Text in place of the number. The stored mode was 1, so showing Tap proves that the
        // fallback is used and not the earlier value.
        stored.at("mode") = "two";
        stored.at("flags") = u(7);
        // Created before the page, since the constructor already reads the record and raises the
        // warning.
        zar::test_support::event_log log;
        tap_page shown(stored, 0);
        QCOMPARE(shown.function()->currentText(), QString("Tap"));
        QVERIFY(!log.at(zar::core::event_level::warning).isEmpty());
        // Falling back to Tap is for display only, so the unreadable values stay until a choice
        // replaces mode with a number.
        QCOMPARE(shown.tree, stored);
        shown.function()->setCurrentText("Independent");
        QCOMPARE(shown.field("mode"), u(1));
    }
};

ZAR_QTEST(tap_settings_test)
#include "tap_settings_test.moc"
