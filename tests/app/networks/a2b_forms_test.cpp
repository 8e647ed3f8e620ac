/*
 * Checks the two A2B forms, monitor and node, which edit the same kind of record and differ in the
 * node's extra role row. An a2b_page holds the record, a 64-bit enable word and the form built on
 * both, and creates and refreshes the page in its constructor. Tests then act on the widgets as a
 * user would and compare the record. Much of the attention goes to values that the form can't
 * offer: they may be shown or left blank, but must stay stored until the user picks something
 * else.
 */
#include "app/editor/net_enable_setting.hpp"
#include "app/editor/spin_box.hpp"
#include "app/forms/form.hpp"
#include "app/networks/a2b_settings.hpp"
#include "app/pages/settings_page.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/network/net_enables.hpp"
#include "tests/app/support/card_rows.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

using zar::core::cm_net;
using zar::core::value;
using zar::test_support::find_setting;
using zar::test_support::object;
using zar::test_support::u;

namespace {

// A subordinate node on TDM8 with 32-bit channels, as the simulated A2B leaves the factory.
value a2b_record(std::uint64_t upstream = 0)
{
    return object({
        {"tdm", "TDM8"},
        {"upstream_channel_offset", u(upstream)},
        {"downstream_channel_offset", u(0)},
        {"node_type", "Subordinate"},
        {"flags", object({{"channel_size", "32-bit"}})},
        {"reserved_0", u(0)},
    });
}

// One A2B form on its own page, with its network's enable bit on.
struct a2b_page {
    a2b_page(bool monitor, value stored) : record(std::move(stored))
    {
        if (monitor)
            form = std::make_unique<zar::zel::a2b_monitor>("A2B Monitor", &record);
        else
            form = std::make_unique<zar::zel::a2b_node>("A2B Node", &record);
        // One word covers bits 0 to 63, so a network's bit number is also its position in the
        // word.
        enables.add(&enable_word, 64);
        // Comes before init(), which builds the page with the Network Enable box as its first row.
        form->add_network_enable(&enables, monitor ? cm_net::a2b_monitor : cm_net::a2b_node);
        page.reset(static_cast<zar::zel::settings_page*>(form->init(nullptr)));
        page->refresh();
    }

    // The cast is unchecked and takes the first section, so it holds only while the form is the
    // page's first card.
    zar::zel::form& card() { return *static_cast<zar::zel::form*>(page->sections().front()->form()); }
    zar::zel::combo_box* list(const char* id)
    {
        // Nothing checks for null here: an id that is not the row's exact label would crash the
        // test instead of failing it.
        return static_cast<zar::zel::combo_box*>(find_setting(form.get(), {id})->widget);
    }
    zar::zel::spin_box<std::uint8_t>* offset(const char* id)
    {
        // The template argument has to match the type the form uses for its offsets, because a
        // static_cast to another spin box type would go unnoticed.
        return static_cast<zar::zel::spin_box<std::uint8_t>*>(find_setting(form.get(), {id})->widget);
    }

    // The members' order matters: the form points into the record and uses the enables, so it is
    // declared after them and destroyed before them, and the page goes first of all.
    value record;
    // 3 << 58 turns on bits 58 and 59, monitor and node together, so a test can see that switching
    // one off leaves the other.
    value enable_word{u(std::uint64_t{3} << 58)};
    zar::core::net_enables enables;
    std::unique_ptr<zar::zel::a2b_settings> form;
    std::unique_ptr<zar::zel::settings_page> page;
};

// These are row labels and lookup ids at once, so they must match the form's text to the letter.
const char* const upstream = "Upstream Channel Offset (0-31)";
const char* const downstream = "Downstream Channel Offset (0-31)";

} // namespace

class a2b_forms_test : public QObject {
    Q_OBJECT

private slots:
    void the_node_form_adds_its_role_first_data()
    {
        QTest::addColumn<bool>("monitor");
        QTest::addColumn<QStringList>("rows");
        const QStringList shared = {"TDM Mode", "Channel Size", upstream, downstream};
        QTest::newRow("monitor") << true << shared;
        QTest::newRow("node") << false << QStringList{"Node"} + shared;
    }

    void the_node_form_adds_its_role_first()
    {
        QFETCH(bool, monitor);
        QFETCH(QStringList, rows);
        a2b_page shown(monitor, a2b_record());
        QCOMPARE(zar::test_support::card_rows(shown.card()), QStringList{"Network Enable"} + rows);
        QCOMPARE(shown.list("TDM Mode")->currentText(), QString("TDM8"));
        QCOMPARE(shown.list("Channel Size")->currentText(), QString("32-bit"));
    }

    void the_lists_offer_their_tables()
    {
        a2b_page shown(false, a2b_record());
        QStringList roles;
        for (int i = 0; i < shown.list("Node")->count(); ++i)
            roles << shown.list("Node")->itemText(i);
        QCOMPARE(roles, QStringList({"Monitor", "Main", "Subordinate"}));
        QCOMPARE(shown.list("TDM Mode")->count(), 8);
        shown.list("Node")->setCurrentText("Main");
        shown.list("TDM Mode")->setCurrentText("TDM16");
        shown.list("Channel Size")->setCurrentText("16-bit");
        // A choice is stored as its label, not as a number or index, and the channel size goes
        // into the nested flags object.
        QCOMPARE(shown.record.at("node_type"), value("Main"));
        QCOMPARE(shown.record.at("tdm"), value("TDM16"));
        QCOMPARE(shown.record.at("flags").at("channel_size"), value("16-bit"));
    }

    void a_stored_tdm_shows_its_label_or_nothing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("5 reads TDM20") << "TDM20" << 5;
        QTest::newRow("outside the table") << "N/A" << -1;
    }

    void a_stored_tdm_shows_its_label_or_nothing()
    {
        QFETCH(QString, stored);
        QFETCH(int, index);
        value record = a2b_record();
        record.at("tdm") = stored.toStdString();
        // The page works on its own copy, so the local record stays as the reference for the
        // comparison below.
        a2b_page shown(true, record);
        QCOMPARE(shown.list("TDM Mode")->currentIndex(), index);
        QCOMPARE(shown.record, record);
    }

    void an_offset_stops_at_31()
    {
        a2b_page shown(true, a2b_record());
        zar::zel::spin_box<std::uint8_t>* box = shown.offset(upstream);
        // 0 + 40 would be 40; the box stops at the top of its range and stores 31.
        box->stepBy(40);
        QCOMPARE(shown.record.at("upstream_channel_offset"), u(31));
        QLineEdit* edit = box->line_edit();
        edit->clear();
        // Typing goes through the box key by key. The 3 is valid and gets stored; the 2 makes 32,
        // which is refused, so the record keeps 3 while the box is marked.
        QTest::keyClicks(edit, "32");
        QCOMPARE(shown.record.at("upstream_channel_offset"), u(3));
        QCOMPARE(box->toolTip(), QString("32 is outside 0 to 31"));
        QVERIFY(box->property("outside_range").toBool());
        // The setting itself has to refuse 32 as well, not only the box, and must still accept the
        // limit 31.
        QVERIFY(zar::test_support::refusal(*find_setting(shown.form.get(), {upstream}), u(32)).has_value());
        QVERIFY(!zar::test_support::refusal(*find_setting(shown.form.get(), {upstream}), u(31)).has_value());
    }

    // The layout takes any byte; showing it changes nothing until the user picks a number.
    void a_stored_offset_beyond_the_bus_shows_marked_and_stays_data()
    {
        QTest::addColumn<quint64>("stored");
        QTest::newRow("40") << quint64{40};
        QTest::newRow("200") << quint64{200};
        QTest::newRow("255") << quint64{255};
    }

    void a_stored_offset_beyond_the_bus_shows_marked_and_stays()
    {
        QFETCH(quint64, stored);
        const value record = a2b_record(stored);
        a2b_page shown(false, record);
        zar::zel::spin_box<std::uint8_t>* box = shown.offset(upstream);
        QCOMPARE(box->line_edit()->text(), QString::number(stored));
        QVERIFY(box->property("outside_range").toBool());
        QCOMPARE(box->toolTip(), QString::number(stored) + " is outside 0 to 31");
        // A refresh must not write a clamped number back over the stored one.
        shown.page->refresh();
        QCOMPARE(shown.record, record);
        // One step down from 40 gives 39, still too high, so the box lands on 31. The same holds
        // from 200 and 255.
        box->stepBy(-1);
        QCOMPARE(shown.record.at("upstream_channel_offset"), u(31));
        QVERIFY(!box->property("outside_range").toBool());
    }

    void each_form_follows_its_network_enable_data()
    {
        QTest::addColumn<bool>("monitor");
        QTest::addColumn<int>("bit");
        QTest::newRow("monitor") << true << 58;
        QTest::newRow("node") << false << 59;
    }

    void each_form_follows_its_network_enable()
    {
        QFETCH(bool, monitor);
        QFETCH(int, bit);
        a2b_page shown(monitor, a2b_record());
        QVERIFY(find_setting(shown.form.get(), {"TDM Mode"})->is_enabled());
        static_cast<QCheckBox*>(shown.form->network_enable->widget)->setChecked(false);
        // For the monitor this clears bit 58 and leaves 1 << 59; for the node it clears bit 59 and
        // leaves 1 << 58.
        QCOMPARE(shown.enable_word, u((std::uint64_t{3} << 58) & ~(std::uint64_t{1} << bit)));
        // Only rows that both forms have are listed; asking the monitor for "Node" would find
        // nothing.
        for (const char* row : {"TDM Mode", "Channel Size", upstream, downstream})
            QVERIFY2(!find_setting(shown.form.get(), {row})->is_enabled(), row);
    }

    void a_record_without_flags_opens_neutral()
    {
        value record = a2b_record();
        record.get_object().erase("flags");
        a2b_page shown(true, record);
        QCOMPARE(shown.list("Channel Size")->currentIndex(), -1);
        shown.list("Channel Size")->setCurrentText("16-bit");
        // The choice goes to a private value: the form must not add a flags object that the record
        // didn't have.
        QVERIFY(shown.record.find("flags") == nullptr);
    }
};

ZAR_QTEST(a2b_forms_test)
#include "a2b_forms_test.moc"
