/*
 * Checks a tap section spread over three records: a general one with the mode and eight pair bits,
 * and one for each 10G port. The port function decides which of two paths is on. The AE path is
 * stored as mode 0 or 2, with 1 for off, and uses the pair bits; the 10G path is stored as one of
 * two flags, written alike to both ports. A sennet2_tap_page fills its records and draws the
 * section in the constructor, after which cases either work the widgets and compare the records or
 * change the records and call show() again.
 */
#include "app/editor/check_box_setting.hpp"
#include "app/editor/list_setting.hpp"
#include "app/pages/settings_page.hpp"
#include "app/taps/tesksennet2_tap.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/support/event_log.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/taps/tap_fixtures.hpp"

#include <QCheckBox>
#include <QTest>
#include <memory>

using zar::core::value;
using zar::test_support::ae_general_tree;
using zar::test_support::ethernet10g_tree;
using zar::test_support::u;
using zar::zel::tesksennet2_tap;

namespace {

// The section over an `ae_general` record and two 10G port records, drawn and shown.
struct sennet2_tap_page {
    // Both ports start with the same flags. Without second_port the section gets a null pointer,
    // but port_2 is still built, so a case can check that nothing was written to it.
    sennet2_tap_page(std::uint64_t mode, bool cut_10g, bool snf_10g, bool second_port = true)
        : general(ae_general_tree(mode)), port_1(ethernet10g_tree(cut_10g, snf_10g)),
          port_2(ethernet10g_tree(cut_10g, snf_10g)),
          tap("Ethernet Tap", &general, &port_1, second_port ? &port_2 : nullptr)
    {
        // The section already has the record's address at this point, but these bits are set
        // before show() so that the first drawing includes them. They are the two true entries of
        // sennet2_stored_pairs, at index 0 and 5.
        general.at("t_flags").at("tap_1") = true;
        general.at("t_flags").at("tap_6") = true;
        show();
    }

    void show()
    {
        if (!page)
            page.reset(static_cast<zar::zel::settings_page*>(tap.init(nullptr)));
        page->refresh();
    }
    zar::zel::combo_box* function() const { return static_cast<zar::zel::combo_box*>(tap.port_function->widget); }
    QCheckBox* cut_ae() const { return static_cast<QCheckBox*>(tap.cut_through_ae->widget); }
    QCheckBox* cut_10g() const { return static_cast<QCheckBox*>(tap.cut_through_10g->widget); }
    // Counts from 0 while the record's names count from 1, so pair(2) belongs to tap_3.
    QCheckBox* pair(int k) const { return static_cast<QCheckBox*>(tap.tap_pairs[static_cast<std::size_t>(k)]->widget); }
    QList<bool> pair_bits() const
    {
        QList<bool> bits;
        for (int k = 1; k <= 8; ++k)
            bits << general.at("t_flags").at("tap_" + std::to_string(k)).get_bool();
        return bits;
    }
    // The order is cut-through first, then store and forward: {false, true} is a store-and-forward
    // tap, {true, false} a cut-through one and {false, false} no 10G tap.
    static QList<bool> flags_10g(const value& port)
    {
        return {port.at("flags").at("cut_through_enabled").get_bool(),
                port.at("flags").at("snf_tap_enabled").get_bool()};
    }

    // The three records stand before the section that points to them and the page comes last, so
    // nothing is destroyed while something else still refers to it.
    value general;
    value port_1;
    value port_2;
    tesksennet2_tap tap;
    std::unique_ptr<zar::zel::settings_page> page;
};

const QList<bool> sennet2_stored_pairs = {true, false, false, false, false, true, false, false};
// Needs the parentheses to mean eight times false; braces would take the two values as list
// elements.
const QList<bool> sennet2_no_pairs(8, false);

} // namespace

class tesksennet2_tap_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { zar::test_support::start_application_once(); }

    void port_functions_write_mode_10g_flags_and_pairs_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("cut_ae");
        QTest::addColumn<bool>("cut_10g");
        QTest::addColumn<quint64>("mode");
        // cut_through_enabled, snf_tap_enabled of both 10G ports.
        QTest::addColumn<QList<bool>>("flags_10g");
        QTest::addColumn<QList<bool>>("pairs");
        // The 10G box is ticked although this function has no 10G path. Both flags must stay off,
        // so a tick on an unused path is not written.
        QTest::newRow("AE tap") << "AE Tap" << false << true << quint64{0} << QList<bool>{false, false}
                                << sennet2_stored_pairs;
        QTest::newRow("AE tap, cut through")
            << "AE Tap" << true << false << quint64{2} << QList<bool>{false, false} << sennet2_stored_pairs;
        // Both ticks are set and neither counts: mode is 1, the 10G flags are off and the stored
        // pair bits are cleared.
        QTest::newRow("independent") << "Independent" << true << true << quint64{1} << QList<bool>{false, false}
                                     << sennet2_no_pairs;
        QTest::newRow("10G tap") << "10G Tap" << false << false << quint64{1} << QList<bool>{false, true}
                                 << sennet2_no_pairs;
        // The AE tick would mean mode 2 if the AE path were on. Here mode stays 1 and only the 10G
        // flags change, from store and forward to cut-through.
        QTest::newRow("10G tap, cut through")
            << "10G Tap" << true << true << quint64{1} << QList<bool>{true, false} << sennet2_no_pairs;
        // This function is already selected when the page opens, so choosing it changes nothing
        // and the new mode of 2 comes from the AE box alone.
        QTest::newRow("both, AE cut through")
            << "AE Tap + 10G Tap" << true << false << quint64{2} << QList<bool>{false, true} << sennet2_stored_pairs;
        QTest::newRow("both, 10G cut through")
            << "AE Tap + 10G Tap" << false << true << quint64{0} << QList<bool>{true, false} << sennet2_stored_pairs;
    }

    void port_functions_write_mode_10g_flags_and_pairs()
    {
        QFETCH(QString, function);
        QFETCH(bool, cut_ae);
        QFETCH(bool, cut_10g);
        QFETCH(quint64, mode);
        QFETCH(QList<bool>, flags_10g);
        QFETCH(QList<bool>, pairs);
        // Stored: a store-and-forward 10G tap beside the AE tap.
        sennet2_tap_page shown(0, false, true);
        QCOMPARE(shown.function()->currentText(), QString("AE Tap + 10G Tap"));
        shown.function()->setCurrentText(function);
        // Set after the function, because a choice of function may clear a box whose path it
        // switches off. setChecked() also works on a disabled box, which the rows with a tick on
        // an unused path rely on.
        shown.cut_ae()->setChecked(cut_ae);
        shown.cut_10g()->setChecked(cut_10g);
        QCOMPARE(shown.general.at("mode"), u(mode));
        QCOMPARE(sennet2_tap_page::flags_10g(shown.port_1), flags_10g);
        QCOMPARE(sennet2_tap_page::flags_10g(shown.port_2), flags_10g);
        QCOMPARE(shown.pair_bits(), pairs);
        // The box has to follow the bit, so a function without the AE path unticks the first pair
        // as well as clearing tap_1.
        QCOMPARE(shown.pair(0)->isChecked(), pairs[0]);
        // full_duplex lies in the same flags object as the two tap flags and must survive their
        // being written.
        QCOMPARE(shown.port_1.at("flags").at("full_duplex"), value(true));
    }

    void stored_fields_show_as_a_port_function_data()
    {
        QTest::addColumn<quint64>("mode");
        QTest::addColumn<bool>("cut_10g");
        QTest::addColumn<bool>("snf_10g");
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("cut_ae");
        QTest::addColumn<bool>("cut_10g_shown");
        QTest::newRow("both cut through") << quint64{2} << true << false << "AE Tap + 10G Tap" << true << true;
        QTest::newRow("AE tap") << quint64{0} << false << false << "AE Tap" << false << false;
        QTest::newRow("AE cut through") << quint64{2} << false << false << "AE Tap" << true << false;
        QTest::newRow("10G store and forward") << quint64{1} << false << true << "10G Tap" << false << false;
        QTest::newRow("10G cut through") << quint64{1} << true << false << "10G Tap" << false << true;
        QTest::newRow("independent") << quint64{1} << false << false << "Independent" << false << false;
        // An unknown mode leaves the function empty and the 10G box unticked, even though
        // cut_through_enabled is stored.
        QTest::newRow("unknown mode") << quint64{3} << true << false << "" << false << false;
    }

    void stored_fields_show_as_a_port_function()
    {
        QFETCH(quint64, mode);
        QFETCH(bool, cut_10g);
        QFETCH(bool, snf_10g);
        QFETCH(QString, function);
        QFETCH(bool, cut_ae);
        QFETCH(bool, cut_10g_shown);
        sennet2_tap_page shown(mode, cut_10g, snf_10g);
        QCOMPARE(shown.function()->currentText(), function);
        QCOMPARE(shown.cut_ae()->isChecked(), cut_ae);
        QCOMPARE(shown.cut_10g()->isChecked(), cut_10g_shown);
        // pair(5) is tap_6, which the constructor sets. It is ticked even where the mode has no AE
        // path, because showing does not clear pairs; only choosing such a function does.
        QCOMPARE(shown.pair(5)->isChecked(), true);
    }

    void functions_without_a_path_disable_its_boxes_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("ae_usable");
        QTest::addColumn<bool>("path_10g_usable");
        QTest::newRow("AE tap") << "AE Tap" << true << false;
        QTest::newRow("independent") << "Independent" << false << false;
        QTest::newRow("10G tap") << "10G Tap" << false << true;
        QTest::newRow("both") << "AE Tap + 10G Tap" << true << true;
    }

    void functions_without_a_path_disable_its_boxes()
    {
        QFETCH(QString, function);
        QFETCH(bool, ae_usable);
        QFETCH(bool, path_10g_usable);
        // Opens as AE Tap, from mode 0 with no 10G flag set, so the other three rows change the
        // function and the first one checks the state as drawn.
        sennet2_tap_page shown(0, false, false);
        shown.function()->setCurrentText(function);
        QCOMPARE(shown.cut_ae()->isEnabled(), ae_usable);
        QCOMPARE(shown.cut_10g()->isEnabled(), path_10g_usable);
        for (int k = 0; k < 8; ++k)
            QCOMPARE(shown.pair(k)->isEnabled(), ae_usable);
    }

    void the_pair_boxes_are_labelled_by_port_pair()
    {
        sennet2_tap_page shown(0, false, false);
        QStringList labels;
        // Box k covers the AE ports 2k + 1 and 2k + 2, so k = 5 is labelled AE 11/12.
        for (int k = 0; k < 8; ++k)
            labels << shown.pair(k)->text();
        QCOMPARE(labels, QStringList({"AE 01/02", "AE 03/04", "AE 05/06", "AE 07/08", "AE 09/10", "AE 11/12",
                                      "AE 13/14", "AE 15/16"}));
        QVERIFY(shown.page->findChild<QWidget*>("DarkWidget") != nullptr);
        shown.pair(2)->setChecked(true);
        QCOMPARE(shown.general.at("t_flags").at("tap_3"), value(true));
    }

    void without_a_second_port_only_the_first_takes_the_path()
    {
        sennet2_tap_page shown(0, false, false, false);
        // Only port_1 was handed to the section, so it alone turns to store and forward.
        shown.function()->setCurrentText("10G Tap");
        QCOMPARE(sennet2_tap_page::flags_10g(shown.port_1), QList<bool>({false, true}));
        QCOMPARE(sennet2_tap_page::flags_10g(shown.port_2), QList<bool>({false, false}));
    }

    void showing_changes_no_field_data()
    {
        QTest::addColumn<quint64>("mode");
        QTest::addColumn<bool>("cut_10g");
        QTest::addColumn<bool>("snf_10g");
        // A choice sets at most one of the two 10G flags, so this stored combination would not
        // survive a refresh that wrote back what it shows.
        QTest::newRow("both flags set") << quint64{2} << true << true;
        QTest::newRow("10G tap") << quint64{1} << false << true;
        QTest::newRow("unknown mode") << quint64{9} << true << false;
    }

    void showing_changes_no_field()
    {
        QFETCH(quint64, mode);
        QFETCH(bool, cut_10g);
        QFETCH(bool, snf_10g);
        sennet2_tap_page shown(mode, cut_10g, snf_10g);
        // The second port disagrees with the first: showing leaves both as stored.
        shown.port_2 = ethernet10g_tree(!cut_10g, false);
        // Copied after the second port was changed, so the comparison below covers that difference
        // between the ports too.
        const value general = shown.general;
        const value port_1 = shown.port_1;
        const value port_2 = shown.port_2;
        for (int i = 0; i < 10; ++i)
            shown.show();
        QCOMPARE(shown.general, general);
        QCOMPARE(shown.port_1, port_1);
        QCOMPARE(shown.port_2, port_2);
    }

    void records_without_the_fields_give_a_usable_page()
    {
        // The mode is text and the pair bits are absent, and the port record has no members at
        // all, so no setting finds a usable value.
        value general = zar::test_support::object_of({{"mode", value("one")}});
        value port = zar::test_support::object_of({});
        zar::test_support::event_log log;
        tesksennet2_tap tap("Ethernet Tap", &general, &port, nullptr);
        // Declared after the section so that the page is destroyed before it.
        std::unique_ptr<zar::zel::settings_page> page(static_cast<zar::zel::settings_page*>(tap.init(nullptr)));
        page->refresh();
        QVERIFY(!log.at(zar::core::event_level::warning).isEmpty());
        auto* function = static_cast<zar::zel::combo_box*>(tap.port_function->widget);
        QCOMPARE(function->currentText(), QString("AE Tap"));
        // Selects both paths, so the section has a mode, 10G flags and pair bits to write, of
        // which only mode has a place in these records.
        function->setCurrentText("AE Tap + 10G Tap");
        static_cast<QCheckBox*>(tap.tap_pairs[0]->widget)->setChecked(true);
        QCOMPARE(general.at("mode"), u(0));
        QCOMPARE(port, zar::test_support::object_of({}));
        // The member count shows that ticking a pair box did not add t_flags: a write replaces a
        // member that exists but creates none.
        QCOMPARE(general.get_object().size(), std::size_t{1});
    }
};

ZAR_QTEST(tesksennet2_tap_test)
#include "tesksennet2_tap_test.moc"
