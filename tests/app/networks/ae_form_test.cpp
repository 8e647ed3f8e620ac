/*
 * Checks the form for one automotive Ethernet port: which rows its options leave out, which rows
 * depend on the spoofing box or on the network's enable bit, and how edits reach the record. An
 * ae_page owns the record, the enable word and the form, and its constructor leaves a refreshed
 * page ready for use. Tests find rows by label, change their widgets and compare the record, whose
 * speed, PHY mode and spoofing fields sit in a nested flags object. Where the record has no place
 * for a value, the rows must still work without changing it.
 */
#include "app/editor/net_enable_setting.hpp"
#include "app/forms/form.hpp"
#include "app/networks/ae_settings.hpp"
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

using zar::core::value;
using zar::test_support::find_setting;
using zar::test_support::object;
using zar::zel::ae_settings;

namespace {

// An automotive port as a Kelder leaves the factory: master, 100 Mbit/s, spoofing off.
value ae_record()
{
    // The texts must be labels the lists offer, or a list starts with nothing selected. Tests copy
    // this record and change single fields.
    return object({
        {"mode", "Master"},
        {"preemption_en", false},
        {"original_addr", "00:00:00:00:00:00"},
        {"spoof_addr", "00:00:00:00:00:00"},
        {"flags", object({{"mac_spoofing_enabled", false},
                          {"spoofing_direction", "Dest"},
                          {"link_speed", "100Mbps"},
                          {"phy_mode", "IEEE"},
                          {"mac_sec_enabled", false},
                          {"tc10_fwd", false}})},
    });
}

// One AE form on its own page with its network enabled.
struct ae_page {
    // The form receives the record's address while the members are being initialised. That works
    // because record is declared before form and so already exists.
    explicit ae_page(int options, value port = ae_record()) : record(std::move(port)), form("AE 01", &record, options)
    {
        enables.add(&enable_word, 64);
        // The enable is attached before init() so that the page is built with its box in place.
        form.add_network_enable(&enables, zar::core::cm_net::ae_01);
        page.reset(static_cast<zar::zel::settings_page*>(form.init(nullptr)));
        page->refresh();
    }

    zar::zel::form& card() { return *static_cast<zar::zel::form*>(page->sections().front()->form()); }
    // Looks the row up by label. The helpers below use the result unchecked, so they need a label
    // that exists under the page's options.
    zar::zel::generic_setting* setting(const char* id) { return find_setting(&form, {id}); }
    bool enabled(const char* id) { return setting(id)->is_enabled(); }
    QCheckBox* box(const char* id) { return static_cast<QCheckBox*>(setting(id)->widget); }
    zar::zel::combo_box* list(const char* id) { return static_cast<zar::zel::combo_box*>(setting(id)->widget); }
    QStringList items(const char* id)
    {
        QStringList found;
        for (int i = 0; i < list(id)->count(); ++i)
            found << list(id)->itemText(i);
        return found;
    }

    value record;
    // Only bit 36, the bit of ae_01, is on, so switching the network off leaves the whole word at
    // 0.
    value enable_word{zar::test_support::u(std::uint64_t{1} << 36)};
    zar::core::net_enables enables;
    ae_settings form;
    std::unique_ptr<zar::zel::settings_page> page;
};

// With options 0 these three rows exist and are usable only while spoofing is on.
const QStringList spoofing_rows = {"Spoofing Direction", "Original MAC Address", "Spoof MAC Address"};

} // namespace

class ae_form_test : public QObject {
    Q_OBJECT

private slots:
    void options_leave_rows_out_data()
    {
        // Options 0 keeps all six rows. 2 drops PHY Mode, 3 drops Link Speed as well, and 4 drops
        // Spoofing Direction and Original MAC Address but keeps the spoof address.
        QTest::addColumn<int>("options");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("0") << 0
                           << QStringList({"Link Mode", "Link Speed", "PHY Mode", "Spoofing Direction",
                                           "Original MAC Address", "Spoof MAC Address"});
        QTest::newRow("3") << 3
                           << QStringList(
                                  {"Link Mode", "Spoofing Direction", "Original MAC Address", "Spoof MAC Address"});
        QTest::newRow("2") << 2
                           << QStringList({"Link Mode", "Link Speed", "Spoofing Direction", "Original MAC Address",
                                           "Spoof MAC Address"});
        QTest::newRow("4") << 4 << QStringList({"Link Mode", "Link Speed", "PHY Mode", "Spoof MAC Address"});
    }

    void options_leave_rows_out()
    {
        QFETCH(int, options);
        QFETCH(QStringList, rows);
        ae_page port(options);
        QCOMPARE(zar::test_support::card_rows(port.card()), QStringList{"Network Enable"} + rows);
        // The two check boxes sit in the card's header, not among its rows, and stay there
        // whatever the options are.
        QCOMPARE(zar::test_support::header_labels(port.card()),
                 QStringList({"Preemption Support (IEEE802.3br)", "Enable MAC Spoofing"}));
        QCOMPARE(port.page->title(), std::string("AE 01"));
    }

    void spoofing_rows_follow_the_spoofing_box()
    {
        ae_page port(0);
        // The factory record has spoofing off, so the three rows start out disabled while the
        // others are usable.
        for (const QString& row : spoofing_rows)
            QVERIFY2(!port.enabled(qPrintable(row)), qPrintable(row));
        for (const char* row : {"Link Mode", "Link Speed", "PHY Mode", "Preemption Support (IEEE802.3br)"})
            QVERIFY2(port.enabled(row), row);
        // The rows have to react to the click itself; no refresh is called in between.
        port.box("Enable MAC Spoofing")->setChecked(true);
        QCOMPARE(port.record.at("flags").at("mac_spoofing_enabled"), value(true));
        for (const QString& row : spoofing_rows)
            QVERIFY2(port.enabled(qPrintable(row)), qPrintable(row));
    }

    void the_lists_offer_their_labels_in_order()
    {
        ae_page port(0);
        QCOMPARE(port.items("Link Speed"), QStringList({"100Mbps", "1Gbps", "Auto Negotiate"}));
        QCOMPARE(port.items("Spoofing Direction"), QStringList({"Source", "Dest"}));
        // The order counts as well as the texts, since it is what the user sees in the open list.
        QCOMPARE(port.items("Link Mode"), QStringList({"Auto", "Master", "Slave"}));
        QCOMPARE(port.list("Link Mode")->currentText(), QString("Master"));
        QCOMPARE(port.list("Spoofing Direction")->currentText(), QString("Dest"));
    }

    void a_stored_10_mbps_shows_no_speed_and_stays_until_chosen()
    {
        value record = ae_record();
        record.at("flags").at("link_speed") = "10Mbps";
        const value before = record;
        ae_page port(0, record);
        // The list doesn't offer 10Mbps, so no entry is selected, but the stored text has to
        // survive both the first showing and another refresh.
        QCOMPARE(port.list("Link Speed")->currentIndex(), -1);
        port.page->refresh();
        QCOMPARE(port.record, before);
        // Only a real choice replaces the stored speed.
        port.list("Link Speed")->setCurrentText("1Gbps");
        QCOMPARE(port.record.at("flags").at("link_speed"), value("1Gbps"));
    }

    void edits_reach_the_port_record()
    {
        ae_page port(0);
        // Spoofing goes on first, as a user would have to do it, because the direction and address
        // rows are disabled until then.
        port.box("Enable MAC Spoofing")->setChecked(true);
        port.list("Spoofing Direction")->setCurrentText("Source");
        port.list("PHY Mode")->setCurrentText("Legacy");
        port.box("Preemption Support (IEEE802.3br)")->setChecked(true);
        // The address is typed without leading zeros and stored with two digits per byte: 2
        // becomes 02 and 0 becomes 00.
        static_cast<QLineEdit*>(port.setting("Spoof MAC Address")->widget)->setText("2:0:5a:1:2:3");
        const value& flags = port.record.at("flags");
        QCOMPARE(flags.at("spoofing_direction"), value("Source"));
        QCOMPARE(flags.at("phy_mode"), value("Legacy"));
        QCOMPARE(port.record.at("preemption_en"), value(true));
        QCOMPARE(port.record.at("spoof_addr"), value("02:00:5a:01:02:03"));
        // No row edits tc10_fwd, so it has to come through the edits to its neighbours in flags
        // unchanged.
        QCOMPARE(flags.at("tc10_fwd"), value(false));
    }

    // As on a model whose layout has no record for the port: the rows edit private values.
    void a_record_without_flags_opens_with_neutral_rows()
    {
        value record = ae_record();
        // Takes away the home of six fields at once, among them the link speed and the spoofing
        // switch.
        record.get_object().erase("flags");
        const value before = record;
        ae_page port(0, record);
        QCOMPARE(port.list("Link Speed")->currentIndex(), -1);
        QCOMPARE(port.list("PHY Mode")->currentIndex(), -1);
        QVERIFY(!port.box("Enable MAC Spoofing")->isChecked());
        QCOMPARE(port.record, before);
        // The rows still depend on each other: the private spoofing value frees the address row
        // although nothing is stored.
        port.box("Enable MAC Spoofing")->setChecked(true);
        QVERIFY(port.enabled("Spoof MAC Address"));
        port.list("Link Speed")->setCurrentText("1Gbps");
        // Neither the check box nor the list may create a flags object in the record.
        QCOMPARE(port.record, before);

        // With no record at all, building the page must still work and give the full set of rows,
        // here for a second port without any enable.
        ae_settings unbound("AE 02", nullptr, 0);
        std::unique_ptr<QWidget> shown(unbound.init(nullptr));
        QVERIFY(find_setting(&unbound, {"Spoof MAC Address"}) != nullptr);
    }

    void the_form_follows_its_network_enable()
    {
        ae_page port(0);
        QVERIFY(port.form.network_enable != nullptr);
        QVERIFY(port.form.network_enable->is_enabled());
        QVERIFY(port.enabled("Link Mode"));
        // Clearing the box has to reach both the word and the rows: the bit goes off, and Link
        // Mode becomes unusable without a refresh.
        static_cast<QCheckBox*>(port.form.network_enable->widget)->setChecked(false);
        QCOMPARE(port.enable_word, zar::test_support::u(0));
        QVERIFY(!port.enabled("Link Mode"));
    }
};

ZAR_QTEST(ae_form_test)
#include "ae_form_test.moc"
