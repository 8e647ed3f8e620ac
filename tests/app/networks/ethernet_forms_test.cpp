/*
 * Checks the Ethernet settings form, from the plain port to the variants that add a frame packer,
 * MAC spoofing, T1S rows or 10G speeds. An ethernet_page owns the record and the form; a test
 * first calls the setters for the extras it wants, then show builds and refreshes the page. Edits
 * go through the widgets, and results are read from the record or from values the test passed in
 * by pointer. Many tests follow chains of dependency, where one check box decides whether other
 * rows can be used.
 */
#include "app/editor/net_enable_setting.hpp"
#include "app/editor/spin_box_setting.hpp"
#include "app/forms/form.hpp"
#include "app/forms/form_header.hpp"
#include "app/networks/ethernet10g_settings.hpp"
#include "app/networks/ethernet2_settings.hpp"
#include "app/networks/ethernet_link_speed_setting.hpp"
#include "app/pages/settings_page.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/network/net_enables.hpp"
#include "tests/app/editor/editor_fixtures.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/settings_device.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QValidator>
#include <memory>

using zar::core::value;
using zar::test_support::find_setting;
using zar::test_support::object;
using zar::test_support::u;
using zar::zel::ethernet2_settings;
using zar::zel::generic_setting;

namespace {

// Compared with whole label texts, so it must equal the wording in the form to the last character.
const char* const in_use_note = "Connect over a different interface to change link settings.";

// A factory-fresh TOVEN 2 Ethernet record: 100 Mbps, full duplex, auto-negotiation and TCP/IP on.
value ethernet_record()
{
    return zar::test_support::toven2_default_tree().at("ethernet_2");
}

// Every flag starts false, so checking a box in a test is a change that shows in the record. The
// numbers are built as unsigned values, and comparisons need the same kind, as in u(12).
value t1s_record()
{
    return object({
        {"flags", object({{"enable_plca", false},
                          {"enable_termination", false},
                          {"show_beacons", false},
                          {"show_special_symbols", false},
                          {"enable_plca_col_det", false},
                          {"enable_csma", false},
                          {"disable_all_decoding", false}})},
        {"local_id", u(3)},
        {"max_num_nodes", u(8)},
        {"to_timer", u(32)},
        {"max_burst_count", u(0)},
        {"burst_timer", u(64)},
        {"vlan_cos", object({{"pcp_threshold", u(0)}, {"high_priority_enable", false}})},
    });
}

// One Ethernet form on its own page, with its network's enable bit on unless told otherwise.
struct ethernet_page {
    // The form is given the address of the record member, so an ethernet_page must stay where it
    // was created; copying or moving one would leave the form pointing at the old record.
    explicit ethernet_page(value port, const char* id = "Ethernet 01", int options = 0)
        : record(std::move(port)), form(id, &record, options)
    {}

    // Draws the page once the setters ran.
    void show(bool with_enable = true)
    {
        // The word is registered before the form asks for its network's bit. A test that passes
        // false skips the network enable, which keeps it out of the rows being compared.
        enables.add(&enable_word, 64);
        if (with_enable)
            form.add_network_enable(&enables, zar::core::cm_net::ethernet_01);
        page.reset(static_cast<zar::zel::settings_page*>(form.init(nullptr)));
        page->refresh();
    }

    generic_setting* setting(const char* id) { return find_setting(&form, {id}); }
    // The lookup gives null for an id the form does not have, and this follows the pointer
    // unchecked, so ask only for rows known to exist.
    bool enabled(const char* id) { return setting(id)->is_enabled(); }
    QCheckBox* box(const char* id) { return static_cast<QCheckBox*>(setting(id)->widget); }
    zar::zel::combo_box* list(const char* id) { return static_cast<zar::zel::combo_box*>(setting(id)->widget); }
    // Collects labels at any depth of the page, which lets a test look for a note without knowing
    // where it is placed.
    QStringList labels() const
    {
        QStringList found;
        for (const QLabel* label : page->findChildren<QLabel*>())
            found << label->text();
        return found;
    }
    // Reads only the header of the first card on the page. The labels come in the order they were
    // added as children, so the expected lists depend on the order in which the header is filled.
    QStringList header_labels() const
    {
        auto* card = static_cast<zar::zel::form*>(page->sections().front()->form());
        QStringList found;
        for (const QLabel* label : card->header()->findChildren<QLabel*>())
            found << label->text();
        return found;
    }
    QStringList card_titles() const
    {
        QStringList found;
        for (const QGroupBox* box : page->findChildren<QGroupBox*>())
            found << box->title();
        return found;
    }
    // Lists the ids in the order of the form's children, so a comparison checks which rows exist
    // as well as their sequence.
    QStringList child_ids() const
    {
        QStringList found;
        for (const auto& child : form.children)
            found << QString::fromStdString(child->id);
        return found;
    }

    // Everything the form points to is declared before it, and the page after it, so the page is
    // destroyed first and the pointed-to values last.
    value record;
    value enable_word{u(std::uint64_t{1} << 29)};
    zar::core::net_enables enables;
    ethernet2_settings form;
    std::unique_ptr<zar::zel::settings_page> page;
};

// Returns a pointer because the page cannot be moved once its form knows the address of the
// record. The default argument is evaluated on each call, so every test gets its own fresh record.
std::unique_ptr<ethernet_page> shown_form(int options = 0, value port = ethernet_record())
{
    auto made = std::make_unique<ethernet_page>(std::move(port), "Ethernet 01", options);
    made->show();
    return made;
}

// A port form whose settings may not be edited, as a derived form may decide.
class locked_port : public ethernet2_settings {
public:
    using ethernet2_settings::ethernet2_settings;
    // Overriding this one answer is enough to lock the form; the last but one test checks which
    // rows it reaches.
    bool configurable() const override { return false; }
};

// Returns a reference, so the same helper serves for setting a flag and for comparing it.
value& flag(value& record, const char* name)
{
    return record.at("flags").at(name);
}

} // namespace

class ethernet_forms_test : public QObject {
    Q_OBJECT

private slots:
    void a_link_speed_stores_speed_duplex_and_negotiation_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<bool>("full");
        // One entry of the list stands for three stored fields: this one gives link_speed
        // "100Mbps", full_duplex false and auto_negotiate false.
        QTest::newRow("100 half") << "100Mbps, Half Duplex"
                                  << "100Mbps" << false;
        QTest::newRow("10 full") << "10Mbps, Full Duplex"
                                 << "10Mbps" << true;
        QTest::newRow("1G full") << "1Gbps, Full Duplex"
                                 << "1Gbps" << true;
    }

    void a_link_speed_stores_speed_duplex_and_negotiation()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, speed);
        QFETCH(bool, full);
        auto port = shown_form();
        port->list("Link Speed")->setCurrentText(chosen);
        QCOMPARE(port->record.at("link_speed"), value(speed.toStdString()));
        QCOMPARE(flag(port->record, "full_duplex"), value(full));
        QCOMPARE(flag(port->record, "auto_negotiate"), value(false));
        // Going back to negotiation sets its flag and leaves speed and duplex as they were, so the
        // earlier choice is not lost from the record.
        port->list("Link Speed")->setCurrentText("Auto Negotiation");
        QCOMPARE(flag(port->record, "auto_negotiate"), value(true));
        QCOMPARE(port->record.at("link_speed"), value(speed.toStdString()));
        QCOMPARE(flag(port->record, "full_duplex"), value(full));
    }

    void the_link_speed_shows_what_the_fields_stand_for_data()
    {
        QTest::addColumn<bool>("negotiate");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("shown");
        // Negotiation hides the other two fields: 1Gbps at half duplex has no entry of its own,
        // but it does not matter here.
        QTest::newRow("negotiating") << true << "1Gbps" << false << "Auto Negotiation";
        QTest::newRow("100 half") << false << "100Mbps" << false << "100Mbps, Half Duplex";
        QTest::newRow("1G full") << false << "1Gbps" << true << "1Gbps, Full Duplex";
        QTest::newRow("1G half is not offered") << false << "1Gbps" << false << "";
        // An unknown speed leaves the list blank even with negotiation on, so the speed is looked
        // at as well as the flag.
        QTest::newRow("unknown speed") << true << "N/A" << true << "";
    }

    void the_link_speed_shows_what_the_fields_stand_for()
    {
        QFETCH(bool, negotiate);
        QFETCH(QString, speed);
        QFETCH(bool, full);
        QFETCH(QString, shown);
        value record = ethernet_record();
        flag(record, "auto_negotiate") = negotiate;
        flag(record, "full_duplex") = full;
        record.at("link_speed") = speed.toStdString();
        const value before = record;
        auto port = shown_form(0, record);
        QCOMPARE(port->list("Link Speed")->currentText(), shown);
        // Showing the form must not write, above all when the list is blank and has nothing valid
        // to store.
        QCOMPARE(port->record, before);
    }

    void a_port_in_use_locks_its_link_settings_data()
    {
        QTest::addColumn<bool>("in_use");
        QTest::newRow("in use") << true;
        QTest::newRow("free") << false;
    }

    void a_port_in_use_locks_its_link_settings()
    {
        QFETCH(bool, in_use);
        value record = ethernet_record();
        flag(record, "comm_in_use") = in_use;
        // The link_mode option is needed for the Link Mode row to exist at all.
        auto port = shown_form(ethernet2_settings::link_mode, record);
        QVERIFY(port->form.network_enable != nullptr);
        // The network enable is locked together with the link rows, since it too could cut the
        // connection in use.
        QCOMPARE(port->form.network_enable->is_enabled(), !in_use);
        QCOMPARE(port->enabled("Link Speed"), !in_use);
        QCOMPARE(port->enabled("Link Mode"), !in_use);
        QCOMPARE(port->labels().contains(in_use_note), in_use);
        // Only the link is locked. The address rows and the TCP/IP switch stay usable, and the
        // edit below must still reach the record.
        for (const char* id : {"IP Address", "Net Mask", "Gateway", "Enable TCP/IP"})
            QVERIFY2(port->enabled(id), id);
        static_cast<QLineEdit*>(port->setting("IP Address")->widget)->setText("10.1.2.3");
        QCOMPARE(port->record.at("ip"), value("10.1.2.3"));
    }

    void a_port_taken_into_use_later_locks_at_the_next_check()
    {
        auto port = shown_form();
        QVERIFY(port->enabled("Link Speed"));
        flag(port->record, "comm_in_use") = true;
        // The flag was changed directly in the record, so the form learns of it only through this
        // refresh.
        port->page->refresh();
        QVERIFY(!port->enabled("Link Speed"));
        QVERIFY(!port->form.network_enable->is_enabled());
        // A refresh locks the rows but adds no note; the note appears only if the port was in use
        // when the page was built.
        QVERIFY(!port->labels().contains(in_use_note));
    }

    void ip_rows_need_tcp_ip()
    {
        auto port = shown_form();
        QVERIFY(port->box("Enable TCP/IP")->isChecked());
        // The default record has TCP/IP on, so this is a real change and the address rows must
        // close at once, with no refresh in between.
        port->box("Enable TCP/IP")->setChecked(false);
        QCOMPARE(flag(port->record, "enable_tcp_ip"), value(false));
        for (const char* id : {"IP Address", "Net Mask", "Gateway"})
            QVERIFY2(!port->enabled(id), id);
        port->box("Enable TCP/IP")->setChecked(true);
        for (const char* id : {"IP Address", "Net Mask", "Gateway"})
            QVERIFY2(port->enabled(id), id);
    }

    void tcp_ip_and_the_frame_packer_exclude_each_other()
    {
        // The form receives pointers to these three values, so they are declared before port and
        // outlive it.
        value packer(false);
        value streaming(false);
        value stream_mac("00:00:00:00:00:00");
        ethernet_page port(ethernet_record(), "Ethernet 10G 01");
        port.form.set_frame_packer(&packer);
        port.form.set_frame_packer_stream(&streaming, &stream_mac);
        port.show(false);
        // TCP/IP is on at the start, which locks the packer and with it both streaming rows.
        QVERIFY(port.enabled("Enable TCP/IP"));
        QVERIFY(!port.enabled("Enable Hardware Frame Packer"));
        QVERIFY(!port.enabled("Enable Streaming"));
        QVERIFY(!port.enabled("Streaming MAC Address"));
        port.box("Enable TCP/IP")->setChecked(false);
        // With both switches off either one may be turned on; the first to be checked locks the
        // other.
        QVERIFY(port.enabled("Enable Hardware Frame Packer"));
        port.box("Enable Hardware Frame Packer")->setChecked(true);
        QCOMPARE(packer, value(true));
        QVERIFY(!port.enabled("Enable TCP/IP"));
        QVERIFY(port.enabled("Enable Streaming"));
        // The stream address needs two switches, the packer and streaming, so opening the first is
        // not enough.
        QVERIFY(!port.enabled("Streaming MAC Address"));
        port.box("Enable Streaming")->setChecked(true);
        QVERIFY(port.enabled("Streaming MAC Address"));
        // A partial address is completed before it is stored: "1" and "a" are padded to "01" and
        // "0a", and the four missing parts become "00".
        static_cast<QLineEdit*>(port.setting("Streaming MAC Address")->widget)->setText("1:a");
        QCOMPARE(stream_mac, value("01:0a:00:00:00:00"));
    }

    void mac_spoofing_joins_header_and_body()
    {
        value address("00:00:00:00:00:00");
        value spoofing(false);
        ethernet_page port(ethernet_record(), "AE 01");
        port.form.set_mac_spoofing(&address, &spoofing);
        port.show(false);
        // The spoofing switch goes to the header, while the address it controls is a row found
        // through the form.
        QCOMPARE(port.header_labels(), QStringList({"Enable TCP/IP", "Enable MAC Spoofing"}));
        QVERIFY(!port.enabled("Spoof MAC Address"));
        port.box("Enable MAC Spoofing")->setChecked(true);
        QVERIFY(port.enabled("Spoof MAC Address"));
    }

    // The mask decides which check boxes are built; the five number rows appear with every mask,
    // even 0.
    void t1s_options_choose_the_rows_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("priority");
        const QStringList numbers = {"Local ID", "Max Nodes", "TX Opp Timer", "Max Burst", "Burst Timer"};
        const QStringList boxes = {"Enable PLCA", "Enable CSMA/CD Fallback", "Enable Termination",
                                   "Show Special Symbols", "Show Beacons"};
        QTest::newRow("31") << 31 << boxes + numbers << false;
        // 123 is 127 less 4, and the row that drops out is Enable Termination. Compared with 31,
        // the two higher bits, 32 and 64, bring the decoder switch and the frame priority rows;
        // these cases set them together and do not tell them apart.
        QTest::newRow("123") << 123
                             << QStringList{"Enable PLCA", "Enable CSMA/CD Fallback", "Show Special Symbols",
                                            "Show Beacons"} +
                                    numbers + QStringList{"Disable T1S Decoder"}
                             << true;
        QTest::newRow("127") << 127 << boxes + numbers + QStringList{"Disable T1S Decoder"} << true;
        QTest::newRow("0") << 0 << numbers << false;
    }

    void t1s_options_choose_the_rows()
    {
        QFETCH(int, mask);
        QFETCH(QStringList, rows);
        QFETCH(bool, priority);
        value t1s = t1s_record();
        ethernet_page port(ethernet_record(), "AE 01");
        port.form.set_t1s(&t1s, mask);
        port.show(false);
        // The rows of the plain port come first, then the T1S rows, and the priority rows last.
        QStringList expected = QStringList{"Link Speed", "IP Address", "Net Mask", "Gateway", "Enable TCP/IP"} + rows;
        if (priority)
            expected << "Enable 802.1Q PCP High Priority"
                     << "PCP Threshold";
        QCOMPARE(port.child_ids(), expected);
        // The T1S card is there for each mask, including 0, while the Frame Priority card depends
        // on the mask.
        QVERIFY(port.card_titles().contains("10BASE-T1S"));
        QCOMPARE(port.card_titles().contains("Frame Priority"), priority);
        QVERIFY(port.form.t1s_row != nullptr);
    }

    void frame_priority_waits_for_the_decoder_switch()
    {
        value t1s = t1s_record();
        ethernet_page port(ethernet_record(), "AE 01");
        port.form.set_t1s(&t1s, 127);
        port.show(false);
        // PLCA is off in the record, and the CSMA/CD fallback can be chosen only once it is on.
        QVERIFY(!port.enabled("Enable CSMA/CD Fallback"));
        port.box("Enable PLCA")->setChecked(true);
        QVERIFY(port.enabled("Enable CSMA/CD Fallback"));
        QCOMPARE(t1s.at("flags").at("enable_plca"), value(true));
        QVERIFY(!port.enabled("Enable 802.1Q PCP High Priority"));
        QVERIFY(!port.enabled("PCP Threshold"));
        // The priority rows form a chain: turning the decoder off opens the high priority box, and
        // checking that box opens the threshold.
        port.box("Disable T1S Decoder")->setChecked(true);
        QVERIFY(port.enabled("Enable 802.1Q PCP High Priority"));
        QVERIFY(!port.enabled("PCP Threshold"));
        port.box("Enable 802.1Q PCP High Priority")->setChecked(true);
        QVERIFY(port.enabled("PCP Threshold"));
        auto* threshold = static_cast<zar::zel::spin_box_setting<std::uint8_t>*>(port.setting("PCP Threshold"));
        // A PCP value in 802.1Q has three bits, so 0 to 7 fit. "8" must be Invalid and not merely
        // Intermediate, which keeps it from being typed at all.
        for (const auto& [text, accepted] : {std::pair{"7", true}, std::pair{"8", false}, std::pair{"0", true}}) {
            QString input(text);
            int position = 0;
            QCOMPARE(threshold->box->line_edit()->validator()->validate(input, position) != QValidator::Invalid,
                     accepted);
        }
        // Typing the text "12" must store the number 12 in the T1S value passed in by the test,
        // not a string.
        static_cast<QLineEdit*>(port.setting("Local ID")->widget)->setText("12");
        QCOMPARE(t1s.at("local_id"), u(12));
    }

    void options_shape_the_form_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<bool>("link_speed");
        QTest::addColumn<int>("status_rows");
        // The options are bits that add up: 1 device hosting, 2 link mode, 4 the status rows, 8 no
        // link speed. The "sfp port" case is 5, which is 4 + 1, and gets both the hosting switch
        // and the status rows.
        QTest::newRow("0") << 0 << QStringList{"Enable TCP/IP"} << true << 0;
        QTest::newRow("hosting") << 1 << QStringList{"Enable TCP/IP", "Enable Device Hosting"} << true << 0;
        QTest::newRow("link mode") << 2 << QStringList{"Enable TCP/IP", "Link Mode"} << true << 0;
        QTest::newRow("status") << 4 << QStringList{"Enable TCP/IP"} << true << 2;
        QTest::newRow("no link speed") << 8 << QStringList{"Enable TCP/IP"} << false << 0;
        QTest::newRow("sfp port") << 5 << QStringList{"Enable TCP/IP", "Enable Device Hosting"} << true << 2;
    }

    void options_shape_the_form()
    {
        QFETCH(int, options);
        QFETCH(QStringList, header);
        QFETCH(bool, link_speed);
        QFETCH(int, status_rows);
        auto port = shown_form(options);
        QCOMPARE(port->header_labels(), header);
        // Without the link speed both the lookup and the form's own pointer must be null, so code
        // using link_speed has to check it first.
        QCOMPARE(port->setting("Link Speed") != nullptr, link_speed);
        QCOMPARE(port->form.link_speed != nullptr, link_speed);
        // The two status labels are made together or not at all; an unbuilt one is null.
        QCOMPARE(port->form.status_labels[0] != nullptr, status_rows == 2);
        QCOMPARE(port->form.status_labels[1] != nullptr, status_rows == 2);
    }

    void the_link_mode_edits_two_flags()
    {
        value record = ethernet_record();
        // Both flags are set to show which one wins: auto_mode does, and link_mode counts only
        // when it is false.
        record.at("extended_flags").at("auto_mode") = true;
        record.at("extended_flags").at("link_mode") = true;
        auto port = shown_form(ethernet2_settings::link_mode, record);
        QCOMPARE(port->list("Link Mode")->currentText(), QString("Auto"));
        // Master clears both flags. Slave then sets link_mode, and Auto sets auto_mode without
        // touching link_mode, which is why it is still true at the end.
        port->list("Link Mode")->setCurrentText("Master");
        QCOMPARE(port->record.at("extended_flags").at("link_mode"), value(false));
        QCOMPARE(port->record.at("extended_flags").at("auto_mode"), value(false));
        port->list("Link Mode")->setCurrentText("Slave");
        QCOMPARE(port->record.at("extended_flags").at("link_mode"), value(true));
        port->list("Link Mode")->setCurrentText("Auto");
        QCOMPARE(port->record.at("extended_flags").at("auto_mode"), value(true));
        QCOMPARE(port->record.at("extended_flags").at("link_mode"), value(true));
    }

    void a_record_without_flags_opens_with_neutral_values()
    {
        // Neither flags nor extended_flags exists here, so each row that edits a flag has nothing
        // to read.
        const value bare = object({{"link_speed", "1Gbps"}, {"ip", "10.0.0.2"}});
        auto port = shown_form(ethernet2_settings::device_hosting | ethernet2_settings::link_mode, bare);
        // Missing flags read as false, so 1Gbps counts as half duplex, a combination the list does
        // not offer, and the text stays blank.
        QCOMPARE(port->list("Link Speed")->currentText(), QString());
        // Both link flags read as false, which is what Master stands for.
        QCOMPARE(port->list("Link Mode")->currentText(), QString("Master"));
        QVERIFY(!port->box("Enable TCP/IP")->isChecked());
        QVERIFY(!port->box("Enable Device Hosting")->isChecked());
        // A missing comm_in_use counts as a free port, so the link speed is open; the address rows
        // are closed because TCP/IP reads as off.
        QVERIFY(port->enabled("Link Speed"));
        QVERIFY(!port->enabled("IP Address"));
        QVERIFY(!port->labels().contains(in_use_note));
        port->box("Enable TCP/IP")->setChecked(true);
        port->list("Link Speed")->setCurrentText("10Mbps, Half Duplex");
        port->list("Link Mode")->setCurrentText("Slave");
        // An edit writes only to members that exist: link_speed changes, but no flags object is
        // created for the other choices.
        QCOMPARE(port->record, object({{"link_speed", "10Mbps"}, {"ip", "10.0.0.2"}}));
    }

    // This goes further than a port in use, which leaves the address rows and the TCP/IP switch
    // open: here each of these rows is locked, and so is the network enable.
    void a_port_that_is_not_configurable_locks_its_rows()
    {
        value record = ethernet_record();
        value enable_word = u(std::uint64_t{1} << 29);
        zar::core::net_enables enables;
        enables.add(&enable_word, 64);
        // Put together by hand because ethernet_page always holds a plain ethernet2_settings. The
        // values it points to are declared above it, so they outlive it.
        locked_port form("Ethernet 01", &record, ethernet2_settings::device_hosting | ethernet2_settings::link_mode);
        form.add_network_enable(&enables, zar::core::cm_net::ethernet_01);
        std::unique_ptr<zar::zel::settings_page> page(static_cast<zar::zel::settings_page*>(form.init(nullptr)));
        page->refresh();
        QVERIFY(!form.network_enable->is_enabled());
        for (const char* id :
             {"Link Speed", "IP Address", "Net Mask", "Gateway", "Enable TCP/IP", "Enable Device Hosting", "Link Mode"})
            QVERIFY2(!find_setting(&form, {id})->is_enabled(), id);
    }

    void a_10g_port_offers_the_10g_speeds()
    {
        value record = ethernet_record();
        zar::zel::ethernet10g_settings form("Ethernet 10G 01", &record);
        // Nine entries against six for the ordinary port, which is checked at the end of this
        // test.
        QCOMPARE(form.link_speeds.size(), qsizetype{9});
        QCOMPARE(form.link_speeds.last(), QString("10Gbps, Full Duplex"));
        QCOMPARE(form.options, 0);
        std::unique_ptr<QWidget> page(form.init(nullptr));
        form.refresh();
        auto* speeds = static_cast<zar::zel::combo_box*>(find_setting(&form, {"Link Speed"})->widget);
        // The entry is split when stored: the part before the comma becomes link_speed, and the
        // rest decides the duplex flag.
        speeds->setCurrentText("2.5Gbps, Full Duplex");
        QCOMPARE(record.at("link_speed"), value("2.5Gbps"));
        QVERIFY(form.configurable());
        // The list of speeds is filled by the constructor, so it can be checked on a form that is
        // never drawn.
        QCOMPARE(ethernet2_settings("Ethernet 01", &record, 0).link_speeds.size(), qsizetype{6});
    }
};

ZAR_QTEST(ethernet_forms_test)
#include "ethernet_forms_test.moc"
