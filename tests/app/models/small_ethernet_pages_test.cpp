/*
 * Builds the settings pages of seven Tesk settings codes from the simulator's default settings and
 * checks which page class, sections and networks each code gets, then what single rows store. The
 * helpers turn a code into a decoded tree, can drop fields from it and can wrap it in a device;
 * the slots pass the result to shown_settings and compare its root, viewer and tree. A slot whose
 * name ends in _data fills the rows that QFETCH reads in the slot of the same name without that
 * ending, so column names and types have to agree between the two. Each test makes its own tree
 * and device, so the tests can run in any order.
 */
#include "app/device_view/device_view.hpp"
#include "app/editor/list_setting.hpp"
#include "app/editor/net_enable_setting.hpp"
#include "app/models/teskhadrel_settings.hpp"
#include "app/models/tesklusk2_settings.hpp"
#include "app/models/tesklusk3_settings.hpp"
#include "app/models/teskluskt1s_settings.hpp"
#include "app/models/tesknorrel_settings.hpp"
#include "app/models/teskulver2_settings.hpp"
#include "app/networks/iso15765.hpp"
#include "app/pages/settings_page.hpp"
#include "app/sections/time_sync_settings.hpp"
#include "app/terminations/can_terminations.hpp"
#include "core/network/cm_net.hpp"
#include "core/settings/settings_code.hpp"
#include "devsim/models/lusk_defaults.hpp"
#include "devsim/models/tesk_switch_defaults.hpp"
#include "devsim/models/ulver2_defaults.hpp"
#include "tests/app/support/block_settings.hpp"
#include "tests/app/support/fake_disk_formatter.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/shown_settings.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <string>

using zar::core::value;
using zar::test_support::find_setting;
using zar::test_support::shown_settings;
namespace codes = zar::core::settings_codes;

namespace {

// Stands in the expected lists both as a section id and as a network name, so the page title and
// the text from cm_net_name have to match exactly.
constexpr const char* small_kline_page = "ISO9141/KeyWord 2000/K-Line 01";

// Picks the simulator's defaults by code and decodes them under that same code. A code with no
// case of its own, teskhadrel among them, falls to the Hadrel defaults without an error, so a new
// model needs a case here or its tests would run over Hadrel's data.
value small_tree(int code)
{
    switch (code) {
    case codes::tesklusk2:
        return zar::test_support::decoded_tree(code, zar::devsim::lusk2_default_settings());
    case codes::tesklusk3:
        return zar::test_support::decoded_tree(code, zar::devsim::lusk3_default_settings());
    case codes::teskluskt1s:
        return zar::test_support::decoded_tree(code, zar::devsim::lusk_t1s_default_settings());
    case codes::teskulver2:
        return zar::test_support::decoded_tree(code, zar::devsim::ulver2_default_settings());
    case codes::tesknorrel:
        return zar::test_support::decoded_tree(code, zar::devsim::norrel_default_settings());
    case codes::tesknorrel_xl:
        return zar::test_support::decoded_tree(code, zar::devsim::norrel_xl_default_settings());
    default:
        return zar::test_support::decoded_tree(code, zar::devsim::hadrel_default_settings());
    }
}

// Erases by name at the top level of the tree, so a field inside a record can't be taken out this
// way. The tree is decoded afresh on each call, and a removal therefore never carries over to
// another test row.
value small_tree_without(int code, const QStringList& fields)
{
    value tree = small_tree(code);
    for (const QString& field : fields)
        tree.get_object().erase(field.toStdString());
    return tree;
}

// A device of the code over `tree`, with a disk formatter when `disks` is set.
std::unique_ptr<zar::core::device> small_device(int code, value tree, bool disks)
{
    auto device = zar::test_support::settings_device(code, std::move(tree));
    // The formatter reports one ready disk. It has to be on the device before the page is built
    // over it, because the Norrel rows expect a Storage Disk section with a formatter and none
    // without.
    if (disks)
        device->add_component(std::make_unique<zar::test_support::fake_disk_formatter>(
            zar::core::disk_details{0, 0, {zar::test_support::ready_disk(zar::test_support::one_tb_sectors)}}));
    return device;
}

// Takes the direct children in their stored order and does not go deeper. Comparing the result
// with a full list therefore catches a section that is missing, extra or out of place.
QStringList small_section_ids(const zar::zel::generic_setting& root)
{
    QStringList ids;
    for (const auto& child : root.children)
        ids << QString::fromStdString(child->id);
    return ids;
}

// Keeps the order in which networks() returns them, so a comparison checks the order as well as
// the names.
QStringList small_network_names(zar::zel::device_settings& root)
{
    QStringList names;
    for (const zar::core::cm_net net : root.networks())
        names << zar::core::cm_net_name(net);
    return names;
}

// Tries one dynamic_cast after another and names the first class that fits. Both Norrel codes
// share tesknorrel_settings, so both give "Norrel". A null pointer or a class not tried here ends
// as "another", which no test row expects.
QString small_page_kind(zar::zel::device_settings* made)
{
    if (dynamic_cast<zar::zel::tesklusk2_settings*>(made) != nullptr)
        return "Lusk 2";
    if (dynamic_cast<zar::zel::tesklusk3_settings*>(made) != nullptr)
        return "Lusk 3";
    if (dynamic_cast<zar::zel::teskluskt1s_settings*>(made) != nullptr)
        return "Lusk T1S";
    if (dynamic_cast<zar::zel::teskulver2_settings*>(made) != nullptr)
        return "Ulver 2";
    if (dynamic_cast<zar::zel::tesknorrel_settings*>(made) != nullptr)
        return "Norrel";
    if (dynamic_cast<zar::zel::teskhadrel_settings*>(made) != nullptr)
        return "Hadrel";
    return "another";
}

// The sections that open every Norrel and Hadrel list below. No row removes a field meant for
// them, so they stay in front even when the optional sections are gone.
const QStringList small_can_forms = {"DW CAN 01", "DW CAN 02", "LIN 01"};
// Norrel, NorrelXL and Hadrel are expected to list exactly these networks, in this order.
const QStringList small_prefix_networks = {"DW CAN 01", "DW CAN 02", "LIN 01", small_kline_page, "Ethernet 01"};

} // namespace

// Qt Test finds the private slots through the meta-object and runs them as tests, apart from those
// ending in _data, which it calls first to get the rows.
class small_ethernet_pages_test : public QObject {
    Q_OBJECT

private slots:
    void the_factory_gives_each_code_its_page_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("page");
        // Qt Test matches streamed values to the columns by position and exact type, so int{}
        // makes sure an int arrives whatever integer type the constant has.
        QTest::newRow("Lusk 2") << int{codes::tesklusk2} << "Lusk 2";
        QTest::newRow("Lusk 3") << int{codes::tesklusk3} << "Lusk 3";
        QTest::newRow("Lusk T1S") << int{codes::teskluskt1s} << "Lusk T1S";
        QTest::newRow("Ulver 2") << int{codes::teskulver2} << "Ulver 2";
        QTest::newRow("Norrel") << int{codes::tesknorrel} << "Norrel";
        QTest::newRow("NorrelXL") << int{codes::tesknorrel_xl} << "Norrel";
        QTest::newRow("Hadrel") << int{codes::teskhadrel} << "Hadrel";
    }

    // Goes through make_settings_gui as the factory for the page, so it checks the choice by
    // settings code and not just that the classes can be built.
    void the_factory_gives_each_code_its_page()
    {
        QFETCH(int, code);
        QFETCH(QString, page);
        auto device = zar::test_support::settings_device(code, small_tree(code));
        const auto made = zar::zel::device_view::make_settings_gui(device.get());
        QVERIFY(made != nullptr);
        QCOMPARE(small_page_kind(made.get()), page);
        // Compares addresses, not contents. The page has to edit the device's own cache; one bound
        // to an equal copy would look right, but its edits would never reach the device.
        QCOMPARE(made->generic_setting::value.get(), &zar::test_support::settings_of(*device).cache);
    }

    // Each row gives the top-level fields to remove, whether the device gets a disk formatter, and
    // the full ordered list of sections that should be left.
    void each_page_holds_its_sections_in_order_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<bool>("disks");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("Lusk 2") << int{codes::tesklusk2} << QStringList{} << false
                                << QStringList{"Ethernet Port Settings", "Network Enables"};
        QTest::newRow("Lusk 2 without its port")
            << int{codes::tesklusk2} << QStringList{"ae_1"} << false << QStringList{"Network Enables"};
        QTest::newRow("Lusk 3") << int{codes::tesklusk3} << QStringList{} << false
                                << QStringList{"Ethernet Port Settings", "Performance Tests", "Network Enables"};
        // Taking out auto_eth alone, or eth10g alone as in the next row, is enough to lose
        // Ethernet Port Settings, so that section needs both fields.
        QTest::newRow("Lusk 3 without auto_eth") << int{codes::tesklusk3} << QStringList{"auto_eth"} << false
                                                 << QStringList{"Performance Tests", "Network Enables"};
        QTest::newRow("Lusk 3 without eth10g") << int{codes::tesklusk3} << QStringList{"eth10g"} << false
                                               << QStringList{"Performance Tests", "Network Enables"};
        // On Lusk 3 the Performance Tests section goes with this field. The Lusk T1S and Ulver 2
        // rows below remove the same field and still expect the section.
        QTest::newRow("Lusk 3 without the blast test")
            << int{codes::tesklusk3} << QStringList{"enable_performance_blast_test"} << false
            << QStringList{"Ethernet Port Settings", "Network Enables"};
        QTest::newRow("Lusk T1S") << int{codes::teskluskt1s} << QStringList{} << false
                                  << QStringList{
                                         "Ethernet 01",       "AE 01",           "Ethernet gPTP", "Reporting",
                                         "Performance Tests", "Logger Settings", "Ethernet Tap",  "Network Enables"};
        // Seven fields are removed but Ethernet 01 is the one section that goes. The others, such
        // as Reporting, are expected to stay even though their field is missing.
        QTest::newRow("Lusk T1S without its optional fields")
            << int{codes::teskluskt1s} << QStringList{"ethernet",
                                                      "eth_t1s",
                                                      "t1s",
                                                      "reporting",
                                                      "eth_gptp",
                                                      "flags",
                                                      "enable_performance_blast_test"}
            << false << QStringList{"AE 01",           "Ethernet gPTP", "Reporting",      "Performance Tests",
                                    "Logger Settings", "Ethernet Tap",  "Network Enables"};
        QTest::newRow("Ulver 2") << int{codes::teskulver2} << QStringList{} << false
                                 << QStringList{"DW CAN 01",      "DW CAN 08",
                                                "Ethernet 01",    "AE 01",
                                                "AE 02",          "Ethernet Tap",
                                                "Ethernet gPTP",  "Time Sync ZAR Hardware",
                                                "Reporting",      "Performance Tests",
                                                "ISO15765-2",     "Logger Settings",
                                                "Network Enables"};
        // Twelve fields are removed and four of the thirteen sections go: DW CAN 01, DW CAN 08,
        // Ethernet 01 and ISO15765-2. AE 01 and AE 02 stay without ae_1 and ae_2, so on this model
        // a missing record does not always hide its section.
        QTest::newRow("Ulver 2 without its optional fields")
            << int{codes::teskulver2}
            << QStringList{"dwcan_1",   "dwcan_2",    "eth",      "ae_1",
                           "ae_2",      "ae_general", "eth_gptp", "iso15765_offset",
                           "time_sync", "reporting",  "flags",    "enable_performance_blast_test"}
            << false
            << QStringList{"AE 01",
                           "AE 02",
                           "Ethernet Tap",
                           "Ethernet gPTP",
                           "Time Sync ZAR Hardware",
                           "Reporting",
                           "Performance Tests",
                           "Logger Settings",
                           "Network Enables"};
        // The list for a device that has all its fields and a disk formatter. NorrelXL shares it,
        // since both codes get the same page class.
        const QStringList norrel_full =
            small_can_forms +
            QStringList{small_kline_page, "ISO15765-2",   "CAN Terminations",      "Performance Tests",
                        "Text API",       "Storage Disk", "Orientation Reporting", "Norrel Ethernet Switch",
                        "Network Enables"};
        QTest::newRow("Norrel") << int{codes::tesknorrel} << QStringList{} << true << norrel_full;
        QTest::newRow("NorrelXL") << int{codes::tesknorrel_xl} << QStringList{} << true << norrel_full;
        // The formatter is present here, so Storage Disk is missing because the disk field is
        // gone. Together with the next row this shows that the section needs both the field and
        // the formatter.
        QTest::newRow("Norrel without its optional fields")
            << int{codes::tesknorrel} << QStringList{"kline_1",
                                                     "iso15765_offset",
                                                     "can_terminations_1",
                                                     "enable_performance_blast_test",
                                                     "flags",
                                                     "text_api",
                                                     "disk",
                                                     "misc_io_on_report_events",
                                                     "switch_settings"}
            << true << (small_can_forms + QStringList{"Network Enables"});
        // The reverse case: the disk field is there but the device has no formatter, and Storage
        // Disk is the one section that drops out.
        QTest::newRow("Norrel without a disk formatter")
            << int{codes::tesknorrel} << QStringList{} << false
            << (small_can_forms + QStringList{small_kline_page, "ISO15765-2", "CAN Terminations", "Performance Tests",
                                              "Text API", "Orientation Reporting", "Norrel Ethernet Switch",
                                              "Network Enables"});
        // Performance Tests stays when the blast field goes but flags is kept, while the row that
        // removes both loses the section. Storage Disk is absent because this device has no
        // formatter, and the switch section because its settings are removed.
        QTest::newRow("Norrel with only the latency test")
            << int{codes::tesknorrel} << QStringList{"enable_performance_blast_test", "switch_settings"} << false
            << (small_can_forms + QStringList{small_kline_page, "ISO15765-2", "CAN Terminations", "Performance Tests",
                                              "Text API", "Orientation Reporting", "Network Enables"});
        const QStringList hadrel_full =
            small_can_forms + QStringList{small_kline_page, "Ethernet 01",       "ISO15765-2",     "CAN Terminations",
                                          "Text API",       "Performance Tests", "Network Enables"};
        QTest::newRow("Hadrel") << int{codes::teskhadrel} << QStringList{} << false << hadrel_full;
        // Ethernet 01 stays without ethernet_2, and Performance Tests stays without both the blast
        // field and flags. The second differs from Norrel, where losing both removes the section.
        QTest::newRow("Hadrel without its optional fields")
            << int{codes::teskhadrel} << QStringList{"kline_1",
                                                     "ethernet_2",
                                                     "iso15765_offset",
                                                     "can_terminations_1",
                                                     "text_api",
                                                     "enable_performance_blast_test",
                                                     "flags"}
            << false << (small_can_forms + QStringList{"Ethernet 01", "Performance Tests", "Network Enables"});
    }

    void each_page_holds_its_sections_in_order()
    {
        QFETCH(int, code);
        QFETCH(QStringList, removed);
        QFETCH(bool, disks);
        QFETCH(QStringList, ids);
        shown_settings shown(small_device(code, small_tree_without(code, removed), disks));
        QCOMPARE(small_section_ids(*shown.root), ids);
        // A right list of ids says nothing about the forms behind it, so each page is also opened
        // over the trimmed tree. The check before show() makes a failure name the page that the
        // viewer lacks.
        for (const QString& page : ids) {
            QVERIFY2(shown.viewer.pages().contains(page), qPrintable(page));
            shown.show(qPrintable(page));
        }
    }

    void each_page_lists_its_networks_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("networks");
        // Networks are not the same as sections: Lusk 2 has no MDIO 01 section, yet its page has
        // to list the network.
        const QStringList lusk = {"Ethernet 01", "AE 01", "MDIO 01"};
        QTest::newRow("Lusk 2") << int{codes::tesklusk2} << lusk;
        QTest::newRow("Lusk 3") << int{codes::tesklusk3} << lusk;
        QTest::newRow("Lusk T1S") << int{codes::teskluskt1s}
                                  << QStringList{"Ethernet 01", "AE 01", "MDIO 01", "SPI 01"};
        QTest::newRow("Ulver 2") << int{codes::teskulver2}
                                 << QStringList{"DW CAN 01", "DW CAN 08", "Ethernet 01", "AE 01",
                                                "AE 02",     "MDIO 01",   "MDIO 02"};
        QTest::newRow("Norrel") << int{codes::tesknorrel} << small_prefix_networks;
        QTest::newRow("NorrelXL") << int{codes::tesknorrel_xl} << small_prefix_networks;
        QTest::newRow("Hadrel") << int{codes::teskhadrel} << small_prefix_networks;
    }

    void each_page_lists_its_networks()
    {
        QFETCH(int, code);
        QFETCH(QStringList, networks);
        shown_settings shown(small_tree(code), code);
        QCOMPARE(small_network_names(*shown.root), networks);
        // The names alone don't prove that there are enable words behind them, so the word count
        // is checked as well.
        QVERIFY(shown.root->net_enables()->word_count() > 0);
    }

    // Both keep the K-line's parity and tester resistor beside its record, not in it.
    void the_kline_form_binds_the_top_level_fields_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("Norrel") << int{codes::tesknorrel};
        QTest::newRow("Hadrel") << int{codes::teskhadrel};
    }

    void the_kline_form_binds_the_top_level_fields()
    {
        QFETCH(int, code);
        shown_settings shown(small_tree(code), code);
        shown.show(small_kline_page);
        auto* tester = find_setting(shown.root.get(), {small_kline_page, "Enable Tester Resistor (510 Ohms)"});
        auto* parity = find_setting(shown.root.get(), {small_kline_page, "Parity"});
        // A failed QVERIFY leaves the slot, which keeps the lines below from following a null
        // pointer when a label or the page title changes.
        QVERIFY(tester != nullptr && parity != nullptr);
        // Compares addresses, so each row must be bound to the field at the top of the tree
        // itself. An equal value in the K-line record would not pass.
        QCOMPARE(tester->value.get(), &shown.tree().at("iso_enable_tester_resistor"));
        QCOMPARE(parity->value.get(), &shown.tree().at("iso_parity"));
        // The combo box must also show the stored default as text, which proves that the row reads
        // the field and is not merely bound to it.
        QCOMPARE(qobject_cast<QComboBox*>(parity->widget)->currentText(), QString("None"));
    }

    void the_hadrel_port_has_no_link_speed_and_opens_without_its_record()
    {
        shown_settings shown(small_tree(codes::teskhadrel), codes::teskhadrel);
        shown.show("Ethernet 01");
        QVERIFY(find_setting(shown.root.get(), {"Ethernet 01", "IP Address"}) != nullptr);
        // The IP Address lookup above succeeds on the same page, so a null here means that the row
        // is absent and not that the page title is wrong.
        QVERIFY(find_setting(shown.root.get(), {"Ethernet 01", "Link Speed"}) == nullptr);

        // Kept in a const so that the tree can be compared with it after the page has been opened.
        const value bare = small_tree_without(codes::teskhadrel, {"ethernet_2"});
        shown_settings without(bare, codes::teskhadrel);
        QVERIFY(without.show("Ethernet 01") != nullptr);
        // Opening the page must not put an empty or default ethernet_2 record back, since merely
        // looking at a page would then change the settings.
        QCOMPARE(without.tree(), bare);
    }

    void the_ulver2_dw_can_08_form_follows_enable_bit_1()
    {
        shown_settings shown(small_tree(codes::teskulver2), codes::teskulver2);
        shown.show("DW CAN 08");
        // static_cast checks nothing, so this relies on the widget of the DW CAN 08 section being
        // a settings_page.
        auto* page = static_cast<zar::zel::settings_page*>(shown.root->find("DW CAN 08")->widget);
        QVERIFY(page->net_enable() != nullptr);
        QCOMPARE(page->net_enable()->net, zar::core::cm_net::dwcan_08);
        // The box has to start ticked. Unticking a box that is already clear sends no change, and
        // the last check would then not test the write.
        QVERIFY(page->net_enable()->get());
        qobject_cast<QCheckBox*>(page->net_enable()->widget)->setChecked(false);
        // Bit 1 is 0x0002. A word of 0x0003 with that bit cleared leaves 0x0001, so the edit must
        // also leave bit 0 set.
        QCOMPARE(shown.tree().at("net_enables_1"), value(std::uint64_t{0x0001}));
    }

    void the_ulver2_time_sync_offers_its_four_networks()
    {
        shown_settings shown(small_tree(codes::teskulver2), codes::teskulver2);
        auto* page = static_cast<zar::zel::time_sync_settings*>(shown.show("Time Sync ZAR Hardware"));
        const std::vector<std::string> offered = {"DW CAN 01", "DW CAN 08", "AE 01", "AE 02"};
        QCOMPARE(page->master_network->options, offered);
        page->master_network->set_value(value("AE 02"));
        // AE 02 stands at position 3 in the offered list, counting from 0, but the tree must hold
        // 9. The stored number is therefore not the position, and reordering the options must not
        // change what is written.
        QCOMPARE(shown.tree().at("time_sync").at("master_network"), value(std::uint64_t{9}));
    }

    void the_ulver2_offset_takes_no_negative_number_and_writes_1563()
    {
        // Uses a device over the encoded block instead of a bare decoded tree, because the end of
        // the test checks what apply() writes into the block.
        auto device = zar::test_support::block_device(codes::teskulver2, zar::devsim::ulver2_default_settings());
        shown_settings shown(std::move(device));
        shown.show("ISO15765-2");
        auto* row = static_cast<zar::zel::iso15765_offset*>(
            find_setting(shown.root.get(), {"ISO15765-2", "IFS Shift Register (μs)"}));
        // Typed keys would otherwise be added to the number already in the box.
        row->edit->clear();
        // The keys arrive one by one, as from a user: the minus sign is refused and the 5 after it
        // is accepted, which leaves "5" and not an empty box.
        QTest::keyClicks(row->edit, "-5");
        QCOMPARE(row->edit->text(), QString("5"));
        row->edit->setText("1563");
        auto& settings = zar::test_support::block_settings_of(*shown.device);
        QVERIFY(settings.apply(false));
        // Decodes the block again, so the check covers the written bytes and not just the edited
        // tree. 1563 is 0x061B and needs two bytes, so a write of the low byte alone would come
        // back as 27.
        QCOMPARE(zar::test_support::decoded_tree(codes::teskulver2, settings.block).at("iso15765_offset"),
                 value(std::uint64_t{1563}));
    }

    void the_hadrel_terminations_write_their_word()
    {
        shown_settings shown(small_tree(codes::teskhadrel), codes::teskhadrel);
        auto* page = static_cast<zar::zel::can_terminations*>(shown.show("CAN Terminations"));
        // A failed compare leaves the slot, so boxes[1] below is not reached when there are fewer
        // boxes.
        QCOMPARE(static_cast<int>(page->boxes.size()), 2);
        page->boxes[1]->setChecked(true);
        // The box index is not the bit number: ticking the second box sets bit 5, so the word
        // becomes 32. The whole word is compared, so the first box's bit and the rest must be
        // clear.
        QCOMPARE(shown.tree().at("can_terminations_1"), value(std::uint64_t{1} << 5));
    }
};

// The class is defined in this .cpp file, so its moc output has to be included here for the
// meta-object code of Q_OBJECT to be built.
ZAR_QTEST(small_ethernet_pages_test)
#include "small_ethernet_pages_test.moc"
