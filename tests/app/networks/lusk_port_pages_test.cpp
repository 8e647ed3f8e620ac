/*
 * Drives the combo boxes of the "Ethernet Port Settings" page and reads the settings tree back,
 * for a tesklusk2 and a tesklusk3 tree. A test takes the decoded defaults, changes them where it
 * needs a special state, hands the tree to shown_settings, and calls show() before it looks up a
 * box. The lusk2 tests follow one record, ae_1. The lusk3 tests follow two, auto_eth and eth10g:
 * an edit has to reach both, while merely showing the page must change neither.
 */
#include "app/editor/generic_setting.hpp"
#include "app/forms/form.hpp"
#include "app/pages/settings_page.hpp"
#include "core/settings/settings_code.hpp"
#include "devsim/models/lusk_defaults.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/shown_settings.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QTest>

using zar::core::value;
using zar::test_support::find_setting;
using zar::test_support::find_widget;
using zar::test_support::shown_settings;

namespace {

// Serves both as the argument of show() and as the first step of the path in lusk_box, so the two
// cannot drift apart.
constexpr const char* lusk_port_page = "Ethernet Port Settings";

value lusk2_tree()
{
    return zar::test_support::decoded_tree(zar::core::settings_codes::tesklusk2, zar::devsim::lusk2_default_settings());
}

value lusk3_tree()
{
    return zar::test_support::decoded_tree(zar::core::settings_codes::tesklusk3, zar::devsim::lusk3_default_settings());
}

// The labels of the page's card, top to bottom.
QStringList lusk_card_labels(zar::zel::generic_setting* page)
{
    // The casts are unchecked, so the page must already have been shown and its first section must
    // hold a form. Further sections are not read.
    auto* shown = static_cast<zar::zel::settings_page*>(page->widget);
    auto* card = static_cast<zar::zel::form*>(shown->sections().at(0)->form());
    QStringList labels;
    QFormLayout* layout = card->form_layout();
    for (int row = 0; row < layout->rowCount(); ++row) {
        // A row without an item in the label column is skipped, so the list can be shorter than
        // rowCount().
        if (QLayoutItem* item = layout->itemAt(row, QFormLayout::LabelRole))
            labels << qobject_cast<QLabel*>(item->widget())->text();
    }
    return labels;
}

// Finds a row's box by page title and label text, so renaming a label breaks the lookup. The
// callers use the result without a null check.
QComboBox* lusk_box(shown_settings& shown, const char* row)
{
    return find_widget<QComboBox>(shown.root.get(), {lusk_port_page, row});
}

} // namespace

class lusk_port_pages_test : public QObject {
    Q_OBJECT

private slots:
    void the_lusk2_page_shows_its_rows_in_order_without_an_enable_box()
    {
        shown_settings shown(lusk2_tree(), zar::core::settings_codes::tesklusk2);
        zar::zel::generic_setting* page = shown.show(lusk_port_page);
        QVERIFY(page != nullptr);
        QCOMPARE(lusk_card_labels(page), (QStringList{"Link Speed", "Link Mode", "PHY Mode"}));
        // The page lays out its rows without an enable box, which net_enable() reports as null.
        QVERIFY(static_cast<zar::zel::settings_page*>(page->widget)->net_enable() == nullptr);
        QCOMPARE(lusk_box(shown, "Link Speed")->currentText(), QString("100Mbps"));
        QCOMPARE(lusk_box(shown, "Link Mode")->currentText(), QString("Auto"));
        QCOMPARE(lusk_box(shown, "PHY Mode")->currentText(), QString("IEEE"));
    }

    void the_lusk2_rows_edit_the_port_record()
    {
        shown_settings shown(lusk2_tree(), zar::core::settings_codes::tesklusk2);
        shown.show(lusk_port_page);
        lusk_box(shown, "Link Speed")->setCurrentText("1Gbps");
        lusk_box(shown, "Link Mode")->setCurrentText("Slave");
        lusk_box(shown, "PHY Mode")->setCurrentText("Legacy");
        // The three rows write to two levels of the record: speed and PHY mode go into its flags,
        // the link mode directly into ae_1.
        const value& port = shown.tree().at("ae_1");
        QCOMPARE(port.at("flags").at("link_speed"), value("1Gbps"));
        QCOMPARE(port.at("mode"), value("Slave"));
        QCOMPARE(port.at("flags").at("phy_mode"), value("Legacy"));
    }

    void a_lusk2_number_outside_its_table_shows_no_selection()
    {
        value tree = lusk2_tree();
        // What the serializer makes of a mode number its table lacks.
        tree.at("ae_1").at("mode") = "N/A";
        shown_settings shown(std::move(tree), zar::core::settings_codes::tesklusk2);
        shown.show(lusk_port_page);
        // Index -1 is Qt's value for no current item. The check after it makes sure that the empty
        // box did not write a choice of its own over "N/A".
        QCOMPARE(lusk_box(shown, "Link Mode")->currentIndex(), -1);
        QCOMPARE(shown.tree().at("ae_1").at("mode"), value("N/A"));
    }

    void the_lusk3_link_mode_maps_onto_both_flags_data()
    {
        QTest::addColumn<bool>("mode_before");
        QTest::addColumn<bool>("link_mode_before");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("mode");
        QTest::addColumn<bool>("link_mode");
        // The start values of link_mode are the opposite of the expected ones here and in the next
        // row, so a page that wrote only mode would fail.
        QTest::newRow("Master from Auto") << true << true << "Master" << false << false;
        QTest::newRow("Slave from Auto") << true << false << "Slave" << false << true;
        // Auto sets mode and leaves link_mode alone: false/true becomes true/true here, and
        // false/false becomes true/false in the next row.
        QTest::newRow("Auto keeps slave") << false << true << "Auto" << true << true;
        QTest::newRow("Auto keeps master") << false << false << "Auto" << true << false;
        // Mode is already false, so only link_mode has to change, from true to false.
        QTest::newRow("Master from Slave") << false << true << "Master" << false << false;
    }

    void the_lusk3_link_mode_maps_onto_both_flags()
    {
        QFETCH(bool, mode_before);
        QFETCH(bool, link_mode_before);
        QFETCH(QString, choice);
        QFETCH(bool, mode);
        QFETCH(bool, link_mode);
        value tree = lusk3_tree();
        value& flags = tree.at("auto_eth").at("flags");
        flags.at("mode") = mode_before;
        flags.at("link_mode") = link_mode_before;
        // A bit the device reports, copied along with the rest.
        flags.at("comm_in_use") = true;
        shown_settings shown(std::move(tree), zar::core::settings_codes::tesklusk3);
        shown.show(lusk_port_page);
        lusk_box(shown, "Link Mode")->setCurrentText(choice);
        const value& written = shown.tree().at("auto_eth").at("flags");
        QCOMPARE(written.at("mode"), value(mode));
        QCOMPARE(written.at("link_mode"), value(link_mode));
        // Compares the whole flags object, so comm_in_use, set above in auto_eth only, has to
        // arrive in eth10g as well.
        QCOMPARE(shown.tree().at("eth10g").at("flags"), written);
    }

    void the_lusk3_link_mode_shows_what_the_flags_stand_for_data()
    {
        QTest::addColumn<bool>("mode");
        QTest::addColumn<bool>("link_mode");
        QTest::addColumn<QString>("shown_text");
        // While mode is true the box reads "Auto" whatever link_mode holds. Only with mode false
        // does link_mode decide, true for "Slave" and false for "Master".
        QTest::newRow("automatic, master") << true << false << "Auto";
        QTest::newRow("automatic, slave") << true << true << "Auto";
        QTest::newRow("slave") << false << true << "Slave";
        QTest::newRow("master") << false << false << "Master";
    }

    void the_lusk3_link_mode_shows_what_the_flags_stand_for()
    {
        QFETCH(bool, mode);
        QFETCH(bool, link_mode);
        QFETCH(QString, shown_text);
        value tree = lusk3_tree();
        tree.at("auto_eth").at("flags").at("mode") = mode;
        tree.at("auto_eth").at("flags").at("link_mode") = link_mode;
        // Passed without std::move, because the untouched tree is needed for the comparison at the
        // end.
        shown_settings shown(tree, zar::core::settings_codes::tesklusk3);
        shown.show(lusk_port_page);
        QCOMPARE(lusk_box(shown, "Link Mode")->currentText(), shown_text);
        QCOMPARE(shown.tree(), tree);
    }

    void a_lusk3_link_speed_lands_in_both_records()
    {
        shown_settings shown(lusk3_tree(), zar::core::settings_codes::tesklusk3);
        shown.show(lusk_port_page);
        lusk_box(shown, "Link Speed (Full Duplex)")->setCurrentText("5Gbps");
        // A single pick has to write the speed to both records, not just to the one the box
        // displays.
        QCOMPARE(shown.tree().at("auto_eth").at("link_speed"), value("5Gbps"));
        QCOMPARE(shown.tree().at("eth10g").at("link_speed"), value("5Gbps"));
    }

    void a_lusk3_speed_the_page_does_not_offer_shows_no_selection_and_stays()
    {
        value tree = lusk3_tree();
        // Only auto_eth gets the speed that is not offered, so the empty box also shows that the
        // page reads its speed from this record.
        tree.at("auto_eth").at("link_speed") = "1Gbps";
        shown_settings shown(tree, zar::core::settings_codes::tesklusk3);
        shown.show(lusk_port_page);
        QCOMPARE(lusk_box(shown, "Link Speed (Full Duplex)")->currentIndex(), -1);
        QCOMPARE(shown.tree(), tree);
    }

    void showing_the_lusk3_page_writes_neither_record()
    {
        value tree = lusk3_tree();
        // Records that differ, as a device may report them: showing must not bring them in step.
        tree.at("eth10g").at("link_speed") = "2.5Gbps";
        tree.at("eth10g").at("flags").at("mode") = false;
        shown_settings shown(tree, zar::core::settings_codes::tesklusk3);
        zar::zel::generic_setting* page = shown.show(lusk_port_page);
        // Notifies the page on top of showing it, since a handler that copies one record to the
        // other could also run from here.
        page->notify();
        QCOMPARE(shown.tree(), tree);
    }
};

// Registers the class with the test runner. The moc include after it is needed because a Q_OBJECT
// class defined in a .cpp file has its meta-object code compiled in the same file.
ZAR_QTEST(lusk_port_pages_test)
#include "lusk_port_pages_test.moc"
