/*
 * Checks the gPTP section, which edits one record holding a profile, a role, a port, intervals and
 * a flag for each port. The gptp_page helper builds the section over its own stored record and
 * refreshes it once. Tests then change lists, boxes or typed numbers and compare widgets with that
 * record. The profile decides which of two groups of settings is editable, and having no port
 * locks both. A master allowed on several ports gets a grid of check boxes in place of the port
 * list. Showing the section writes nothing; only edits do.
 */
#include "app/editor/spin_box.hpp"
#include "app/pages/settings_page.hpp"
#include "app/sections/gptp_port_keys.hpp"
#include "app/sections/tesk_gptp.hpp"
#include "app/sections/tesk_gptp_interval.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QTest>
#include <QValidator>
#include <memory>

using zar::core::cm_net;
using zar::core::value;
using zar::test_support::object_of;
using zar::test_support::s;
using zar::test_support::u;
using zar::zel::generic_setting;

namespace {

// Serves as the default for a gptp_page. The grid test takes its first entries, so the order
// decides which networks a shorter list holds.
const std::vector<cm_net> gptp_all_ae = {cm_net::ae_01, cm_net::ae_02, cm_net::ae_03, cm_net::ae_04,
                                         cm_net::ae_05, cm_net::ae_06, cm_net::ae_07, cm_net::ae_08,
                                         cm_net::ae_09, cm_net::ae_10, cm_net::ae_11, cm_net::ae_12,
                                         cm_net::ae_13, cm_net::ae_14, cm_net::ae_15, cm_net::ae_16};
const std::vector<cm_net> gptp_all_ethernet = {cm_net::ethernet_01, cm_net::ethernet_02, cm_net::ethernet_03};
const std::vector<cm_net> gptp_two_ethernet = {cm_net::ethernet_01, cm_net::ethernet_02};

// Makes one false flag for every entry of gptp_port_keys, named by the stored key such as "ae_3"
// rather than the shown name "AE 03".
value master_flags()
{
    std::vector<std::pair<std::string, value>> flags;
    for (const auto& entry : zar::zel::gptp_port_keys)
        flags.emplace_back(entry.second, value(false));
    return object_of(flags);
}

// Profile, role and port are left to the caller because they decide which widgets are shown and
// editable. The intervals are signed powers of two in seconds: a sync_interval of -3 is 1/8 s, or
// 125 ms.
value gptp_record(const char* profile, const char* role, const char* port)
{
    return object_of({
        {"profile", value(profile)},
        {"role", value(role)},
        {"port", value(port)},
        {"enable_clock_syntonization", value(false)},
        {"delay_request_interval", s(0)},
        {"sync_interval", s(-3)},
        {"announce_interval", s(0)},
        {"neighbor_prop_delay", u(800)},
        {"priority_1", u(246)},
        {"clock_class", u(248)},
        {"clock_accuracy", u(254)},
        {"offset_scaled_log_variance", u(16640)},
        {"priority_2", u(248)},
        {"master_multi_ports_enables", master_flags()},
    });
}

// Holds the record and the section that points at it, so the object must stay where it was built.
struct gptp_page {
    gptp_page(value record, bool multi_master, const std::vector<cm_net>& ae = gptp_all_ae,
              const std::vector<cm_net>& ethernet = gptp_all_ethernet)
        : stored(std::move(record)), gptp(ae, ethernet, &stored)
    {
        // Must be set before init, which builds the port check boxes and the placeholder only when
        // several master ports are allowed.
        gptp.multi_master_allowed = multi_master;
        shown.reset(static_cast<zar::zel::settings_page*>(gptp.init(nullptr)));
        shown->refresh();
    }

    static zar::zel::combo_box* list(generic_setting* setting)
    {
        return static_cast<zar::zel::combo_box*>(setting->widget);
    }
    // Box i belongs to port i of the parallel list. Call this only on a page built with several
    // masters allowed, since port_boxes is otherwise empty while ports is not. A name not on the
    // page gives null, which the tests do not check for.
    QCheckBox* port_box(const std::string& name) const
    {
        for (std::size_t i = 0; i < gptp.ports.size(); ++i) {
            if (gptp.ports[i] == name)
                return static_cast<QCheckBox*>(gptp.port_boxes[i]->widget);
        }
        return nullptr;
    }
    bool flag(const char* key) const { return stored.at("master_multi_ports_enables").at(key).get_bool(); }
    // Counts over all known ports, not just those a test touched, so a flag set on the wrong port
    // shows up in the number.
    int set_flags() const
    {
        int count = 0;
        for (const auto& entry : zar::zel::gptp_port_keys)
            count += flag(entry.second.c_str()) ? 1 : 0;
        return count;
    }
    // True only if every setting is enabled. An empty list also gives true.
    static bool editable(const std::vector<generic_setting*>& settings)
    {
        bool all = true;
        for (const generic_setting* setting : settings)
            all = all && setting->is_enabled();
        return all;
    }
    // Not the opposite of editable: a list with some settings enabled and some disabled makes both
    // functions false. Tests that check both thus catch a half-locked list.
    static bool locked(const std::vector<generic_setting*>& settings)
    {
        bool none = true;
        for (const generic_setting* setting : settings)
            none = none && !setting->is_enabled();
        return none;
    }

    // Declared before the section, which takes its address while being built. The page comes last
    // and is therefore destroyed first.
    value stored;
    zar::zel::tesk_gptp gptp;
    std::unique_ptr<zar::zel::settings_page> shown;
};

// An unchecked cast, good only for settings that really are intervals. The tests use it on the
// first two entries of the automotive list, the delay request and the sync interval.
zar::zel::tesk_gptp_interval* interval(generic_setting* setting)
{
    return static_cast<zar::zel::tesk_gptp_interval*>(setting);
}

} // namespace

class tesk_gptp_test : public QObject {
    Q_OBJECT

private slots:
    void the_port_keys_name_every_port_once()
    {
        // Sixteen AE and three Ethernet ports make 19. The stored keys drop the leading zero of
        // the shown names, so "AE 01" becomes "ae_1".
        QCOMPARE(zar::zel::gptp_port_keys.size(), std::size_t{19});
        QCOMPARE(zar::zel::gptp_port_keys.at("AE 13"), std::string("ae_13"));
        QCOMPARE(zar::zel::gptp_port_keys.at("Ethernet 03"), std::string("eth_3"));
        QCOMPARE(zar::zel::gptp_port_keys.at("AE 01"), std::string("ae_1"));
    }

    // The milliseconds are 1000 times two to the stored power, with the fraction cut off. For -5
    // that is 31.25, shown as 31 ms; for -9 it is 1.95, shown as 1 ms; for -100 nothing is left
    // but 0 ms.
    void an_interval_shows_its_milliseconds_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("spin");
        QTest::addColumn<QString>("shown");
        // Empty for an interval within the range.
        QTest::addColumn<QString>("mark");
        QTest::newRow("-3") << qint64{-3} << "-3"
                            << "125 ms"
                            << "";
        QTest::newRow("-5") << qint64{-5} << "-5"
                            << "31 ms"
                            << "";
        QTest::newRow("0") << qint64{0} << "0"
                           << "1000 ms"
                           << "";
        QTest::newRow("22") << qint64{22} << "22"
                            << "4194304000 ms"
                            << "";
        // Numbers outside -5 to 22 are shown as they are and marked, not pulled into the range.
        QTest::newRow("above, marked") << qint64{40} << "40"
                                       << "1099511627776000 ms"
                                       << "40 is outside -5 to 22";
        QTest::newRow("below, marked") << qint64{-9} << "-9"
                                       << "1 ms"
                                       << "-9 is outside -5 to 22";
        QTest::newRow("far below, marked") << qint64{-100} << "-100"
                                           << "0 ms"
                                           << "-100 is outside -5 to 22";
    }

    void an_interval_shows_its_milliseconds()
    {
        QFETCH(qint64, stored);
        QFETCH(QString, spin);
        QFETCH(QString, shown);
        QFETCH(QString, mark);
        value record = gptp_record("Automotive", "Slave", "AE 01");
        record.at("sync_interval") = s(stored);
        gptp_page page(std::move(record), false);
        auto* sync = interval(page.gptp.automotive[1]);
        QCOMPARE(sync->box->line_edit()->text(), spin);
        QCOMPARE(sync->milliseconds->text(), shown);
        // An empty mark means two things here: the property is not set and the box has no tool
        // tip.
        QCOMPARE(sync->box->property("outside_range").toBool(), !mark.isEmpty());
        QCOMPARE(sync->box->toolTip(), mark);
        // Displaying a marked number must leave it in the record unchanged.
        QCOMPARE(page.stored.at("sync_interval"), s(stored));
    }

    void a_typed_interval_stores_a_signed_number()
    {
        gptp_page page(gptp_record("Automotive", "Slave", "AE 01"), false);
        auto* sync = interval(page.gptp.automotive[1]);
        sync->box->line_edit()->setText("-4");
        QCOMPARE(page.stored.at("sync_interval"), s(-4));
        // Two to the power -4 is 1/16 s, or 62.5 ms, cut to 62. The label follows the typed text
        // without a refresh.
        QCOMPARE(sync->milliseconds->text(), QString("62 ms"));
        // validate takes its text and position by non-const reference, so both need to be
        // variables. 23 is just above the range and comes back as Invalid, which keeps it from
        // being typed.
        QString above = "23";
        int position = 0;
        QCOMPARE(sync->box->line_edit()->validator()->validate(above, position), QValidator::Invalid);
    }

    void an_interval_without_a_number_shows_zero_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << false;
        QTest::newRow("text") << true;
    }

    // A missing member and one holding text must both read as 0, and two to the power 0 is one
    // second, shown as 1000 ms.
    void an_interval_without_a_number_shows_zero()
    {
        QFETCH(bool, present);
        value record = gptp_record("Automotive", "Slave", "AE 01");
        if (present)
            record.at("delay_request_interval") = value("soon");
        else
            record.get_object().erase("delay_request_interval");
        gptp_page page(std::move(record), false);
        QCOMPARE(interval(page.gptp.automotive[0])->current_value(), std::int64_t{0});
        QCOMPARE(interval(page.gptp.automotive[0])->milliseconds->text(), QString("1000 ms"));
    }

    void the_profile_chooses_the_role_or_bmca_and_the_editable_list_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("role_shown");
        QTest::addColumn<bool>("automotive_editable");
        QTest::newRow("Standard") << "Standard" << false << false;
        QTest::newRow("Automotive") << "Automotive" << true << true;
    }

    void the_profile_chooses_the_role_or_bmca_and_the_editable_list()
    {
        QFETCH(QString, profile);
        QFETCH(bool, role_shown);
        QFETCH(bool, automotive_editable);
        gptp_page page(gptp_record("Standard", "Slave", "AE 01"), false);
        // The record starts as Standard, so the first row selects what is already selected and
        // checks the state after loading. The second row checks a real change.
        gptp_page::list(page.gptp.profile)->setCurrentText(profile);
        QCOMPARE(page.stored.at("profile"), value(profile.toStdString()));
        // isHidden tells whether the widget itself was hidden. isVisible would not do, as it also
        // needs visible parents and the test does not show the page on screen.
        QCOMPARE(!page.gptp.role->widget->isHidden(), role_shown);
        QCOMPARE(!page.gptp.bmca->isHidden(), !role_shown);
        // The BMCA widget takes the place of the role in the Standard profile but is disabled
        // under both profiles.
        QVERIFY(!page.gptp.bmca->isEnabled());
        // Both groups are tested with both functions, so each must be wholly enabled or wholly
        // disabled, and exactly one of them enabled.
        QCOMPARE(gptp_page::editable(page.gptp.automotive), automotive_editable);
        QCOMPARE(gptp_page::locked(page.gptp.automotive), !automotive_editable);
        QCOMPARE(gptp_page::editable(page.gptp.standard), !automotive_editable);
        QCOMPARE(gptp_page::locked(page.gptp.standard), automotive_editable);
    }

    void a_disabled_port_locks_syntonization_and_both_lists()
    {
        // Several masters are not allowed here, so even a master picks its port from the list and
        // can choose "Disabled".
        gptp_page page(gptp_record("Automotive", "Master", "AE 02"), false);
        QVERIFY(page.gptp.syntonization->is_enabled());
        gptp_page::list(page.gptp.port)->setCurrentText("Disabled");
        QVERIFY(!page.gptp.syntonization->is_enabled());
        QVERIFY(gptp_page::locked(page.gptp.automotive));
        QVERIFY(gptp_page::locked(page.gptp.standard));
        gptp_page::list(page.gptp.port)->setCurrentText("Ethernet 01");
        QVERIFY(page.gptp.syntonization->is_enabled());
        // Choosing a port again brings back only the group of the current profile, here the
        // automotive one.
        QVERIFY(gptp_page::editable(page.gptp.automotive));
    }

    void a_passive_role_shows_no_selection_and_stays()
    {
        gptp_page page(gptp_record("Automotive", "Passive", "AE 01"), false);
        // "Passive" selects no entry of the role list, so the list stands at -1. The stored text
        // must not be replaced by one the list does offer.
        QCOMPARE(gptp_page::list(page.gptp.role)->currentIndex(), -1);
        QCOMPARE(page.stored.at("role"), value("Passive"));
    }

    void the_port_list_puts_ethernet_before_ae()
    {
        gptp_page page(gptp_record("Standard", "Slave", "Disabled"), false, {cm_net::ae_01, cm_net::ae_02},
                       gptp_two_ethernet);
        // "Disabled" comes first, then the Ethernet ports, then the AE ports, although the
        // constructor takes the AE list first.
        QCOMPARE(page.gptp.ports,
                 (std::vector<std::string>{"Disabled", "Ethernet 01", "Ethernet 02", "AE 01", "AE 02"}));
        // Without several masters there are no check boxes and the placeholder is null, so code
        // using either must expect that.
        QVERIFY(page.gptp.port_boxes.empty());
        QCOMPARE(page.gptp.multi_placeholder, nullptr);
    }

    void showing_the_section_changes_no_field_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("multi_master");
        QTest::addColumn<bool>("flags");
        QTest::newRow("single master") << "Master" << false << false;
        // A master on several ports keeps the port it names, and a single one the flags it holds.
        QTest::newRow("master on several ports") << "Master" << true << false;
        QTest::newRow("slave holding flags") << "Slave" << true << true;
        QTest::newRow("master holding flags") << "Master" << true << true;
    }

    void showing_the_section_changes_no_field()
    {
        QFETCH(QString, role);
        QFETCH(bool, multi_master);
        QFETCH(bool, flags);
        value record = gptp_record("Automotive", qPrintable(role), "AE 03");
        // Sets every flag, which does not match a record naming the single port AE 03. Viewing
        // must not tidy up such a mismatch.
        if (flags) {
            for (const auto& entry : zar::zel::gptp_port_keys)
                record.at("master_multi_ports_enables").at(entry.second) = value(true);
        }
        // The page works on its own stored value, so record keeps the state from before and can be
        // compared after the refreshes.
        gptp_page page(record, multi_master);
        for (int i = 0; i < 5; ++i)
            page.shown->refresh();
        QCOMPARE(page.stored, record);
    }

    void a_record_without_members_builds_and_shows()
    {
        gptp_page page(object_of({}), true);
        page.shown->refresh();
        QCOMPARE(gptp_page::list(page.gptp.profile)->currentIndex(), -1);
        // Several masters are allowed here, but with no role in the record the section is not in
        // that mode.
        QVERIFY(!page.gptp.multi_master_mode());
    }

    void the_grid_holds_up_to_five_ports_a_row_data()
    {
        QTest::addColumn<int>("ae");
        QTest::addColumn<int>("ethernet");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        // "Disabled" counts as a port too: 1 + 0 + 2 gives one row of three, and 1 + 16 + 3 gives
        // 20, or four full rows of five.
        QTest::newRow("3 ports") << 0 << 2 << 1 << 3;
        QTest::newRow("20 ports") << 16 << 3 << 4 << 5;
    }

    void the_grid_holds_up_to_five_ports_a_row()
    {
        QFETCH(int, ae);
        QFETCH(int, ethernet);
        QFETCH(int, rows);
        QFETCH(int, columns);
        const std::vector<cm_net> ae_nets(gptp_all_ae.begin(), gptp_all_ae.begin() + ae);
        const std::vector<cm_net> eth_nets(gptp_all_ethernet.begin(), gptp_all_ethernet.begin() + ethernet);
        gptp_page page(gptp_record("Automotive", "Master", "Disabled"), true, ae_nets, eth_nets);
        auto* cells = static_cast<QGridLayout*>(page.gptp.grid->layout());
        QCOMPARE(cells->rowCount(), rows);
        QCOMPARE(cells->columnCount(), columns);
        QCOMPARE(page.gptp.port_boxes.size(), static_cast<std::size_t>(1 + ae + ethernet));
        // "Disabled" has position 0, so the last port has position ae + ethernet. With 20 ports
        // that is 19, and 19 % 5 is column 4 of the last row; with 3 ports it is 2 % 3, column 2.
        // The formula suits these cases because their last row is full.
        const QLabel* last = cells->itemAtPosition(rows - 1, (ae + ethernet) % columns)->widget()->findChild<QLabel*>();
        QCOMPARE(last->text(), QString::fromStdString(page.gptp.ports.back()));
    }

    void a_master_on_several_ports_edits_the_flags()
    {
        gptp_page page(gptp_record("Automotive", "Master", "AE 05"), true);
        // The mode needs both the permission given to the page and the role "Master".
        QVERIFY(page.gptp.multi_master_mode());
        // Shown, not stored: the port stays until an edit.
        QCOMPARE(page.stored.at("port"), value("AE 05"));
        QVERIFY(page.gptp.port->widget->isHidden());
        QVERIFY(!page.gptp.multi_placeholder->isHidden());
        QVERIFY(!page.gptp.grid->isHidden());
        // Nothing checked: only "Disabled", and it cannot be unticked.
        QVERIFY(page.port_box("Disabled")->isChecked());
        QVERIFY(!page.port_box("Disabled")->isEnabled());
        // With no port ticked the section counts as disabled, just as when the port list says
        // "Disabled".
        QVERIFY(!page.gptp.syntonization->is_enabled());

        // Ticks add up: the second port must leave the first one's flag set, so two flags are
        // expected.
        page.port_box("AE 03")->setChecked(true);
        page.port_box("Ethernet 02")->setChecked(true);
        QVERIFY(page.flag("ae_3"));
        QVERIFY(page.flag("eth_2"));
        QCOMPARE(page.set_flags(), 2);
        QVERIFY(!page.port_box("Disabled")->isChecked());
        // Once a port is ticked, "Disabled" can be chosen again as the way to clear them all.
        QVERIFY(page.port_box("Disabled")->isEnabled());
        QVERIFY(page.gptp.syntonization->is_enabled());
        QVERIFY(gptp_page::editable(page.gptp.automotive));

        // Ticking "Disabled" clears every flag and every other box, then locks itself as at the
        // start.
        page.port_box("Disabled")->setChecked(true);
        QCOMPARE(page.set_flags(), 0);
        QVERIFY(!page.port_box("AE 03")->isChecked());
        QVERIFY(!page.port_box("Ethernet 02")->isChecked());
        QVERIFY(page.port_box("Disabled")->isChecked());
        QVERIFY(!page.port_box("Disabled")->isEnabled());
    }

    // A slave uses the port list even where several masters are allowed, but each choice is also
    // copied to the flags. The chosen port's flag becomes the only one set, and "Disabled" clears
    // them all.
    void a_single_port_names_only_its_flag()
    {
        gptp_page page(gptp_record("Automotive", "Slave", "Disabled"), true);
        QVERIFY(!page.gptp.multi_master_mode());
        QVERIFY(page.gptp.grid->isHidden());
        QVERIFY(!page.gptp.port->widget->isHidden());
        gptp_page::list(page.gptp.port)->setCurrentText("AE 05");
        QVERIFY(page.flag("ae_5"));
        QCOMPARE(page.set_flags(), 1);
        gptp_page::list(page.gptp.port)->setCurrentText("Disabled");
        QCOMPARE(page.set_flags(), 0);
    }

    void becoming_master_shows_the_grid()
    {
        // The record names AE 02 as its port while every flag is still false.
        gptp_page page(gptp_record("Automotive", "Slave", "AE 02"), true);
        QVERIFY(page.gptp.grid->isHidden());
        gptp_page::list(page.gptp.role)->setCurrentText("Master");
        QVERIFY(!page.gptp.grid->isHidden());
        QVERIFY(page.gptp.port->widget->isHidden());
        // On becoming master the single port is carried over to the grid, so the choice is not
        // lost with the list.
        QVERIFY(page.port_box("AE 02")->isChecked());
        QVERIFY(!page.port_box("Disabled")->isChecked());
        // The change of role is an edit, so here the port field is rewritten to "Disabled", unlike
        // when a master's record is merely shown.
        QCOMPARE(page.stored.at("port"), value("Disabled"));
    }
};

ZAR_QTEST(tesk_gptp_test)
#include "tesk_gptp_test.moc"
