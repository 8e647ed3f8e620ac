/*
 * Checks the page that picks a master and a slave network for time sync, each with its own enable
 * box. The record stores a network as a fixed index that doesn't depend on which networks the page
 * offers or in what order. Tests build the page over a record, or over none, change the widgets
 * and compare the record. Opening and refreshing must leave the record as it is, even when its
 * index can't be shown.
 */
#include "app/editor/list_setting.hpp"
#include "app/pages/settings_page.hpp"
#include "app/sections/time_sync_settings.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QCheckBox>
#include <QTest>
#include <memory>
#include <vector>

using zar::core::cm_net;
using zar::core::value;
using zar::test_support::find_setting;
using zar::test_support::object;
using zar::test_support::u;

namespace {

const std::vector<cm_net> toven2_networks = {cm_net::dwcan_01, cm_net::dwcan_02, cm_net::dwcan_03, cm_net::dwcan_04,
                                             cm_net::dwcan_05, cm_net::dwcan_06, cm_net::dwcan_07, cm_net::dwcan_08};
// A short list with gaps, where position and stored index differ: AE 02 is at position 3 but has
// index 9.
const std::vector<cm_net> ulver_networks = {cm_net::dwcan_01, cm_net::dwcan_08, cm_net::ae_01, cm_net::ae_02};

// Both roles are enabled, so both lists start usable and a test only names the indexes it cares
// about.
value time_sync_record(std::uint64_t master = 0, std::uint64_t slave = 0)
{
    return object(
        {{"master_enable", true}, {"slave_enable", true}, {"master_network", u(master)}, {"slave_network", u(slave)}});
}

struct time_sync_page {
    // The record is filled before the section receives its address, which the member order below
    // guarantees. For the same reason the widget is destroyed first and the record last.
    time_sync_page(value stored, const std::vector<cm_net>& networks)
        : record(std::move(stored)), page(networks, &record)
    {
        shown.reset(static_cast<zar::zel::settings_page*>(page.init(nullptr)));
        shown->refresh();
    }
    // Opens the page without any record; the record member stays unused in that case.
    time_sync_page(std::nullptr_t, const std::vector<cm_net>& networks) : page(networks, nullptr)
    {
        shown.reset(static_cast<zar::zel::settings_page*>(page.init(nullptr)));
        shown->refresh();
    }

    // The cast is unchecked, so the id must name a network row here and an enable row in box().
    zar::zel::combo_box* list(const char* id)
    {
        return static_cast<zar::zel::combo_box*>(find_setting(&page, {id})->widget);
    }
    QCheckBox* box(const char* id) { return static_cast<QCheckBox*>(find_setting(&page, {id})->widget); }

    value record;
    zar::zel::time_sync_settings page;
    std::unique_ptr<zar::zel::settings_page> shown;
};

} // namespace

class time_sync_page_test : public QObject {
    Q_OBJECT

private slots:
    void the_page_lists_its_networks_in_order()
    {
        time_sync_page sync(time_sync_record(), ulver_networks);
        QCOMPARE(sync.shown->title(), std::string("Time Sync ZAR Hardware"));
        QStringList items;
        for (int i = 0; i < sync.list("Slave Network")->count(); ++i)
            items << sync.list("Slave Network")->itemText(i);
        QCOMPARE(items, QStringList({"DW CAN 01", "DW CAN 08", "AE 01", "AE 02"}));
        // Twenty entries make 19 the last index, which is why 20 serves below as the first number
        // without a network.
        QCOMPARE(zar::zel::time_sync_network_index.size(), std::size_t{20});
    }

    void a_chosen_network_stores_its_index_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<quint64>("index");
        QTest::newRow("AE 02") << "AE 02" << quint64{9};
        // DW CAN 08 has index 1 and DW CAN 02 has index 2, so the number in the label can't be
        // used as the index.
        QTest::newRow("DW CAN 08") << "DW CAN 08" << quint64{1};
        QTest::newRow("AE 01") << "AE 01" << quint64{8};
    }

    void a_chosen_network_stores_its_index()
    {
        QFETCH(QString, chosen);
        QFETCH(quint64, index);
        time_sync_page sync(time_sync_record(), ulver_networks);
        sync.list("Master Network")->setCurrentText(chosen);
        QCOMPARE(sync.record.at("master_network"), u(index));
        sync.list("Slave Network")->setCurrentText(chosen);
        QCOMPARE(sync.record.at("slave_network"), u(index));
    }

    void a_stored_index_shows_its_network_if_offered_data()
    {
        QTest::addColumn<quint64>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("2 is DW CAN 02") << quint64{2} << "DW CAN 02";
        QTest::newRow("0 is DW CAN 01") << quint64{0} << "DW CAN 01";
        // The index lies inside the table, but the page is built with DW CAN 01 and 02 only, so
        // nothing is selected.
        QTest::newRow("4 is not offered") << quint64{4} << "";
        QTest::newRow("20 is no network") << quint64{20} << "";
        QTest::newRow("255") << quint64{255} << "";
    }

    void a_stored_index_shows_its_network_if_offered()
    {
        QFETCH(quint64, stored);
        QFETCH(QString, shown);
        const std::vector<cm_net> two = {cm_net::dwcan_01, cm_net::dwcan_02};
        time_sync_page sync(time_sync_record(0, stored), two);
        QCOMPARE(sync.list("Slave Network")->currentText(), shown);
        // An empty selection must not be written back, neither on opening nor on the refresh that
        // follows.
        QCOMPARE(sync.record, time_sync_record(0, stored));
        sync.shown->refresh();
        QCOMPARE(sync.record, time_sync_record(0, stored));
    }

    void an_unchecked_role_disables_its_list_and_keeps_the_index()
    {
        // Different indexes for the two roles, so that mixing them up would show.
        time_sync_page sync(time_sync_record(6, 3), toven2_networks);
        QCOMPARE(sync.list("Master Network")->currentText(), QString("DW CAN 06"));
        QVERIFY(sync.list("Master Network")->isEnabled());
        sync.box("Master Enabled")->setChecked(false);
        QCOMPARE(sync.record.at("master_enable"), value(false));
        QVERIFY(!sync.list("Master Network")->isEnabled());
        // Each box governs only its own list.
        QVERIFY(sync.list("Slave Network")->isEnabled());
        // Switching a role off keeps its network, so the index is still 6.
        QCOMPARE(sync.record.at("master_network"), u(6));
    }

    void a_missing_record_opens_with_neutral_values()
    {
        time_sync_page sync(nullptr, toven2_networks);
        QVERIFY(!sync.box("Master Enabled")->isChecked());
        QVERIFY(!sync.box("Slave Enabled")->isChecked());
        QCOMPARE(sync.list("Master Network")->currentIndex(), -1);
        QVERIFY(!sync.list("Master Network")->isEnabled());
        sync.box("Master Enabled")->setChecked(true);
        // With nowhere to store it, the choice still has to stay on screen and not jump back to
        // empty.
        sync.list("Master Network")->setCurrentText("DW CAN 03");
        QCOMPARE(sync.list("Master Network")->currentText(), QString("DW CAN 03"));
    }

    void a_record_without_the_network_fields_stores_nothing()
    {
        // Only the master's enable flag exists, so its list has no index to show and opens without
        // a selection.
        time_sync_page sync(object({{"master_enable", true}}), toven2_networks);
        QCOMPARE(sync.list("Master Network")->currentIndex(), -1);
        sync.list("Master Network")->setCurrentText("DW CAN 02");
        // Compares the whole record, so a network field added by the choice would fail the test.
        QCOMPARE(sync.record, object({{"master_enable", true}}));
    }
};

ZAR_QTEST(time_sync_page_test)
#include "time_sync_page_test.moc"
