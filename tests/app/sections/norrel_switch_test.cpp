/*
 * Checks the switch settings page for the two settings codes, Norrel and NorrelXL, against
 * simulated default settings. Each test decodes a settings tree, hands it to shown_settings and
 * takes the page from there by its title. It then reads or changes the widgets held in
 * page.switches and compares them with the arrays under "switch_settings". Ports are shown by
 * switch tab, while those arrays run on across the tabs, so a port's index is what ties a table
 * row to its stored elements.
 */
#include "app/sections/tesknorrel_switch.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/settings/settings_code.hpp"
#include "devsim/models/tesk_switch_defaults.hpp"
#include "tests/app/support/event_log.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/shown_settings.hpp"

#include <QCheckBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using zar::core::value;
using zar::test_support::shown_settings;
using zar::zel::tesknorrel_switch;

namespace {

constexpr const char* norrel_switch_page = "Norrel Ethernet Switch";

// A code other than tesknorrel falls through to the XL defaults, so a further code needs its own
// branch here before it is tested.
value norrel_tree(int code)
{
    return zar::test_support::decoded_tree(code, code == zar::core::settings_codes::tesknorrel
                                                     ? zar::devsim::norrel_default_settings()
                                                     : zar::devsim::norrel_xl_default_settings());
}

// The cast is unchecked, so the title must belong to a tesknorrel_switch page.
tesknorrel_switch* norrel_switch(shown_settings& shown)
{
    return static_cast<tesknorrel_switch*>(shown.show(norrel_switch_page));
}

// Searches all switches, so a port name must be unique across the tabs. The returned reference
// points into page.switches and is good only while the page lives. An unknown name ends the whole
// run through qFatal, which is why no value is returned after it.
const tesknorrel_switch::port_row& norrel_port_named(tesknorrel_switch& page, const QString& name)
{
    for (const auto& [switch_name, ports] : page.switches) {
        for (const auto& port : ports) {
            if (port.name == name)
                return port;
        }
    }
    qFatal("no port %s", qPrintable(name));
}

// Keeps the order of the box, so comparing the result checks the order of the choices as well as
// their texts.
QStringList norrel_items_of(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Column 0 needs an item in every row, because item() gives null for an empty cell and the result
// is used at once.
QStringList norrel_port_column(const QTableWidget* table)
{
    QStringList names;
    for (int row = 0; row < table->rowCount(); ++row)
        names << table->item(row, 0)->text();
    return names;
}

// The text of the port's "Q2112 Mode" cell where it holds no choice.
QString norrel_q2112_text(const tesknorrel_switch& page, const QString& port)
{
    // The port is found by its name in column 0 and the answer is read from column 4 of the same
    // row. Each tab must itself be a QTableWidget, since the result of the cast is not tested.
    for (int tab = 0; tab < page.tabs->count(); ++tab) {
        const auto* table = qobject_cast<const QTableWidget*>(page.tabs->widget(tab));
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0)->text() == port)
                return table->item(row, 4)->text();
        }
    }
    // An unknown port gives an empty text, which differs from the expected "n/a" and so fails the
    // comparison.
    return QString();
}

// Returns a reference into the tree, so tests use it both to read a result and to plant an odd
// value before the page is shown. The index counts ports across all switches, not within one tab.
value& norrel_element(value& tree, const char* member, std::size_t index)
{
    return tree.at("switch_settings").at(member).get_array().at(index);
}

} // namespace

class norrel_switch_test : public QObject {
    Q_OBJECT

private slots:
    // The lists give the row order of the tables, not a sorted order: on the XL, A9 comes last in
    // Switch A, after A11.
    void each_code_gets_its_switch_tables_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QList<QStringList>>("ports");
        QTest::newRow("Norrel") << int{zar::core::settings_codes::tesknorrel} << QStringList{"Switch A"}
                                << QList<QStringList>{{"A1", "A2", "A3", "A4", "A5", "A6", "A9", "A10"}};
        QTest::newRow("NorrelXL") << int{zar::core::settings_codes::tesknorrel_xl}
                                  << QStringList{"Switch A", "Switch B"}
                                  << QList<QStringList>{{"A1", "A2", "A3", "A4", "A5", "A6", "A8", "A11", "A9"},
                                                        {"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9"}};
    }

    void each_code_gets_its_switch_tables()
    {
        QFETCH(int, code);
        QFETCH(QStringList, tabs);
        QFETCH(QList<QStringList>, ports);
        shown_settings shown(norrel_tree(code), code);
        tesknorrel_switch* page = norrel_switch(shown);
        // A failed QCOMPARE leaves the test function, so the loop below runs only when there is
        // one tab for each expected name.
        QCOMPARE(page->tabs->count(), tabs.size());
        std::vector<int> indexes;
        for (int tab = 0; tab < tabs.size(); ++tab) {
            QCOMPARE(page->tabs->tabText(tab), tabs[tab]);
            auto* table = qobject_cast<QTableWidget*>(page->tabs->widget(tab));
            QCOMPARE(norrel_port_column(table), ports[tab]);
            // Indexes are gathered tab by tab, so those of Switch B follow those of Switch A.
            for (const auto& port : page->switches.at(tabs[tab]))
                indexes.push_back(port.index);
        }
        // The indexes must run from 0 without a gap or a repeat. On the XL, Switch A takes 0 to 8
        // and Switch B takes 9 to 17.
        for (std::size_t i = 0; i < indexes.size(); ++i)
            QCOMPARE(indexes[i], static_cast<int>(i));
    }

    // A11 shares the two speeds of A1 but has no Q2112 choice, so the speeds of a port do not tell
    // whether it has one.
    void a_port_offers_the_choices_of_its_kind_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QStringList>("speeds");
        QTest::addColumn<bool>("q2112");
        const QStringList two = {"100Mbps", "1000Mbps"};
        const QStringList four = {"100Mbps", "1000Mbps", "10000Mbps", "Auto"};
        const int norrel = zar::core::settings_codes::tesknorrel;
        const int norrel_xl = zar::core::settings_codes::tesknorrel_xl;
        QTest::newRow("Norrel A1") << norrel << "A1" << two << true;
        QTest::newRow("Norrel A6") << norrel << "A6" << two << true;
        QTest::newRow("Norrel A9") << norrel << "A9" << four << false;
        QTest::newRow("Norrel A10") << norrel << "A10" << four << false;
        QTest::newRow("NorrelXL A11") << norrel_xl << "A11" << two << false;
        QTest::newRow("NorrelXL B9") << norrel_xl << "B9" << four << false;
    }

    void a_port_offers_the_choices_of_its_kind()
    {
        QFETCH(int, code);
        QFETCH(QString, port);
        QFETCH(QStringList, speeds);
        QFETCH(bool, q2112);
        shown_settings shown(norrel_tree(code), code);
        const auto& row = norrel_port_named(*norrel_switch(shown), port);
        QCOMPARE(norrel_items_of(row.mode), (QStringList{"Auto", "Master", "Slave"}));
        QCOMPARE(norrel_items_of(row.speed), speeds);
        // A port without the choice has a null legacy box, and its table cell holds plain text
        // instead. Code that walks the ports must test the pointer first.
        QCOMPARE(row.legacy != nullptr, q2112);
        if (q2112)
            QCOMPARE(norrel_items_of(row.legacy), (QStringList{"IEEE", "Legacy"}));
        else
            QCOMPARE(norrel_q2112_text(*norrel_switch(shown), port), QString("n/a"));
    }

    // The expected texts are those of the simulated Norrel defaults, so changing these defaults
    // means changing this test.
    void the_table_shows_the_stored_values()
    {
        shown_settings shown(norrel_tree(zar::core::settings_codes::tesknorrel), zar::core::settings_codes::tesknorrel);
        tesknorrel_switch* page = norrel_switch(shown);
        QVERIFY(norrel_port_named(*page, "A2").enable->isChecked());
        QCOMPARE(norrel_port_named(*page, "A2").speed->currentText(), QString("1000Mbps"));
        QCOMPARE(norrel_port_named(*page, "A9").speed->currentText(), QString("Auto"));
        QCOMPARE(norrel_port_named(*page, "A3").mode->currentText(), QString("Auto"));
        QCOMPARE(norrel_port_named(*page, "A3").legacy->currentText(), QString("IEEE"));
    }

    void an_edit_writes_its_port_element()
    {
        shown_settings xl(norrel_tree(zar::core::settings_codes::tesknorrel_xl),
                          zar::core::settings_codes::tesknorrel_xl);
        norrel_port_named(*norrel_switch(xl), "B3").mode->setCurrentText("Slave");
        // Switch A fills the first nine elements and B3 is the third port of Switch B, so its
        // index is 9 + 2 = 11.
        QCOMPARE(norrel_element(xl.tree(), "phy_mode", 11), value("Slave"));
        norrel_port_named(*norrel_switch(xl), "B9").speed->setCurrentText("10000Mbps");
        // B9 is the ninth port of Switch B: 9 + 8 = 17, the last element of the XL arrays.
        QCOMPARE(norrel_element(xl.tree(), "phy_speed", 17), value("10000Mbps"));

        shown_settings norrel(norrel_tree(zar::core::settings_codes::tesknorrel),
                              zar::core::settings_codes::tesknorrel);
        tesknorrel_switch* page = norrel_switch(norrel);
        norrel_port_named(*page, "A2").enable->setChecked(false);
        QCOMPARE(norrel_element(norrel.tree(), "phy_enable", 1), value(false));
        norrel_port_named(*page, "A4").legacy->setCurrentText("Legacy");
        // The legacy array is indexed by port like the others, so A4, the fourth port, is element
        // 3.
        QCOMPARE(norrel_element(norrel.tree(), "legacy_mode", 3), value("Legacy"));
    }

    void showing_and_refreshing_write_nothing()
    {
        value tree = norrel_tree(zar::core::settings_codes::tesknorrel_xl);
        // A speed the two-speed port does not offer stays stored and leaves the box as it was.
        norrel_element(tree, "phy_speed", 0) = "10000Mbps";
        shown_settings shown(tree, zar::core::settings_codes::tesknorrel_xl);
        tesknorrel_switch* page = norrel_switch(shown);
        QCOMPARE(norrel_port_named(*page, "A1").speed->currentText(), QString("100Mbps"));
        // Neither call may write back what the box displays. If one did, the stored 10000Mbps of
        // A1 would turn into 100Mbps without any edit.
        page->refresh();
        page->notify();
        QCOMPARE(shown.tree(), tree);
    }

    void a_short_array_or_a_wrong_kind_shows_without_a_crash()
    {
        value tree = norrel_tree(zar::core::settings_codes::tesknorrel);
        // Five elements cover indexes 0 to 4, that is A1 to A5, which makes A6 at index 5 the
        // first port beyond the end.
        tree.at("switch_settings").at("phy_enable").get_array().resize(5);
        // An object stands where a text is expected. The box for A1 then shows "Auto", while its
        // neighbour A2 still shows its own stored value.
        norrel_element(tree, "phy_mode", 0) = value::object_type{};
        norrel_element(tree, "phy_mode", 1) = "Slave";
        // The log is created before the page is shown so that it can catch a warning raised while
        // the page loads.
        const zar::test_support::event_log log;
        shown_settings shown(tree, zar::core::settings_codes::tesknorrel);
        tesknorrel_switch* page = norrel_switch(shown);
        // One warning in all is expected, although the tree holds both a short array and a value
        // of the wrong kind.
        QCOMPARE(log.at(zar::core::event_level::warning).size(), 1);
        QCOMPARE(norrel_port_named(*page, "A1").mode->currentText(), QString("Auto"));
        QCOMPARE(norrel_port_named(*page, "A2").mode->currentText(), QString("Slave"));
        const auto& beyond = norrel_port_named(*page, "A6");
        QVERIFY(!beyond.enable->isEnabled());
        QVERIFY(!beyond.enable->isChecked());
        // Only phy_enable was cut, yet the speed box of A6 has no selection either: one short
        // array blanks the port's other columns too.
        QCOMPARE(beyond.speed->currentIndex(), -1);
        // Choosing a speed on such a port must not reach the tree, which has to stay equal to the
        // damaged input.
        beyond.speed->setCurrentText("100Mbps");
        QCOMPARE(shown.tree(), tree);
    }
};

ZAR_QTEST(norrel_switch_test)
#include "norrel_switch_test.moc"
