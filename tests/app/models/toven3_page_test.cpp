/*
 * Checks the settings page shared by the five codes of the TOVEN 3 family: its sections, its
 * network lists, the switch pages and the CMP form. A device is made either from a settings block
 * with t3_device, or from a ready tree, often with fields erased, with t3_device_over.
 * shown_settings then builds the page, and the tests read the setting objects below shown.root,
 * the widgets of opened pages and the edited tree. The last test goes one step further and encodes
 * the tree back into block bytes.
 */
#include "app/device_view/device_view.hpp"
#include "app/editor/net_enable_setting.hpp"
#include "app/editor/network_settings.hpp"
#include "app/models/toven3_settings.hpp"
#include "app/network_switches/toven3_selectable_network_switch.hpp"
#include "app/sections/cmp_protocol.hpp"
#include "app/sections/time_sync_settings.hpp"
#include "app/terminations/can_terminations.hpp"
#include "app/widgets/collapsible_section.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/settings/settings_code.hpp"
#include "devsim/models/toven3_defaults.hpp"
#include "tests/app/support/block_settings.hpp"
#include "tests/app/support/fake_disk_formatter.hpp"
#include "tests/app/support/network_names.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/settings_device.hpp"
#include "tests/app/support/shown_settings.hpp"
#include "tests/app/support/toven3_family_blocks.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <string>

using zar::core::cm_net;
using zar::core::value;
using zar::test_support::shown_settings;
namespace codes = zar::core::settings_codes;

namespace {

// The tree a factory-fresh device of the family holds, decoded by the real serializer.
value t3_factory_tree(int code)
{
    return zar::test_support::block_settings(code, zar::test_support::toven3_family_block(code)).cache;
}

// A device of the family over its simulator's block, with its disks.
std::unique_ptr<zar::core::device> t3_device(int code)
{
    auto device = zar::test_support::block_device(code, zar::test_support::toven3_family_block(code),
                                                  zar::test_support::toven3_family_serial(code));
    device->add_component(std::make_unique<zar::test_support::fake_disk_formatter>(
        zar::core::disk_details{0, 0, {zar::test_support::ready_disk(zar::test_support::one_tb_sectors)}}));
    return device;
}

// Takes a tree as it is instead of decoding a block, which lets a test erase or change fields
// first. Unlike t3_device it adds no disk component.
std::unique_ptr<zar::core::device> t3_device_over(int code, value tree)
{
    return zar::test_support::settings_device(code, std::move(tree), "X70001");
}

// Starts from the TOVEN 3's own tree whatever the test is about, and erases top-level fields only.
// Callers therefore pair it with codes::toven3.
value factory_tree_without(std::initializer_list<const char*> fields)
{
    value tree = t3_factory_tree(codes::toven3);
    for (const char* field : fields)
        tree.get_object().erase(field);
    return tree;
}

// The K-Line names are kept in two lists because the TOVEN 3, SALK 2 and Tramel pages have two of
// them, while the FlexRay and T1S/LIN pages have four. Where both are used, the further names
// follow directly.
const QStringList kline_names = {"ISO9141/KeyWord 2000/K-Line 01", "ISO9141/KeyWord 2000/K-Line 02"};
const QStringList further_kline_names = {"ISO9141/KeyWord 2000/K-Line 03", "ISO9141/KeyWord 2000/K-Line 04"};

} // namespace

class toven3_page_test : public QObject {
    Q_OBJECT

private slots:
    void the_factory_builds_the_family_page_for_every_code_data()
    {
        QTest::addColumn<int>("code");
        // Qt Test checks the type of each value against its column, so the codes are turned into
        // int to match addColumn<int>.
        QTest::newRow("TOVEN 3") << int(codes::toven3);
        QTest::newRow("SALK 2") << int(codes::salk2);
        QTest::newRow("Tramel") << int(codes::orvix_tramel);
        QTest::newRow("TOVEN3 FlexRay") << int(codes::toven3_flexray);
        QTest::newRow("TOVEN3 T1S/LIN") << int(codes::toven3_t1s_lin);
    }

    void the_factory_builds_the_family_page_for_every_code()
    {
        QFETCH(int, code);
        auto device = t3_device(code);
        const auto made = zar::zel::device_view::make_settings_gui(device.get());
        // This one check covers two failures: dynamic_cast gives null both for a page of another
        // type and when the factory made none.
        QVERIFY(dynamic_cast<zar::zel::toven3_settings*>(made.get()) != nullptr);
    }

    void the_page_holds_its_sections_in_order_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("ids");
        // From the terminations on, the two pages hold the same sections.
        const QStringList tail = {
            "CAN Terminations", "Ethernet gPTP",  "Text API",          "Capture Module Protocol (CMP)",
            "Linux Settings",   "Storage Disk",   "Performance Tests", "Time Sync ZAR Hardware",
            "MISC IO",          "Network Enables"};
        // DW CAN jumps from 13 to 16 and LIN stops at 06, because DW CAN 14 and 15 and LIN 07 and
        // 08 are forms of the two Selectable Network pages. The row comes to 38 sections: 14 DW
        // CAN, 6 LIN, 2 K-Line, 3 Ethernet, 3 named here and the 10 of the tail.
        QTest::newRow("TOVEN 3") << int(codes::toven3)
                                 << zar::test_support::numbered_names("DW CAN ", 1, 13) + QStringList{"DW CAN 16"} +
                                        zar::test_support::numbered_names("LIN ", 1, 6) + kline_names +
                                        zar::test_support::numbered_names("Ethernet ", 1, 3) +
                                        QStringList{"ISO15765-2", "Selectable Network 01", "Selectable Network 02"} +
                                        tail;
        QTest::newRow("SALK 2") << int(codes::salk2)
                                << zar::test_support::numbered_names("DW CAN ", 1, 8) +
                                       zar::test_support::numbered_names("LIN ", 1, 2) + kline_names +
                                       zar::test_support::numbered_names("Ethernet ", 1, 2) +
                                       QStringList{"ISO15765-2"} + tail;
        // The Tramel has no terminations and no CMP.
        QTest::newRow("Tramel") << int(codes::orvix_tramel)
                                << zar::test_support::numbered_names("DW CAN ", 1, 8) +
                                       zar::test_support::numbered_names("LIN ", 1, 2) + kline_names +
                                       QStringList{"Ethernet 01",       "ISO15765-2",
                                                   "Ethernet gPTP",     "Text API",
                                                   "Linux Settings",    "Storage Disk",
                                                   "Performance Tests", "Time Sync ZAR Hardware",
                                                   "MISC IO",           "Network Enables"};
        // There are no Selectable Network pages here, so DW CAN 14 and 15 have sections of their
        // own. FlexRay is a single section, although the network list for this code holds six
        // FlexRay names.
        QTest::newRow("TOVEN3 FlexRay") << int(codes::toven3_flexray)
                                        << zar::test_support::numbered_names("DW CAN ", 1, 15) +
                                               zar::test_support::numbered_names("LIN ", 1, 4) + kline_names +
                                               further_kline_names + QStringList{"FlexRay"} +
                                               zar::test_support::numbered_names("Ethernet ", 1, 3) +
                                               QStringList{"ISO15765-2"} + tail;
        // The AE sections come after Ethernet and before ISO15765-2, and no other row has them.
        QTest::newRow("TOVEN3 T1S/LIN") << int(codes::toven3_t1s_lin)
                                        << zar::test_support::numbered_names("DW CAN ", 1, 8) +
                                               zar::test_support::numbered_names("LIN ", 1, 10) + kline_names +
                                               further_kline_names +
                                               zar::test_support::numbered_names("Ethernet ", 1, 2) +
                                               zar::test_support::numbered_names("AE ", 1, 8) +
                                               QStringList{"ISO15765-2"} + tail;
    }

    void the_page_holds_its_sections_in_order()
    {
        QFETCH(int, code);
        QFETCH(QStringList, ids);
        shown_settings shown(t3_device(code));
        // Comparing the whole list catches a section that is extra, missing or out of place.
        QCOMPARE(zar::test_support::child_ids(*shown.root), ids);
        for (const QString& page : ids)
            QVERIFY2(shown.viewer.pages().contains(page), qPrintable(page));
    }

    void without_the_optional_fields_only_the_forms_and_misc_io_stay()
    {
        // All of these have to go at once, as each would bring back a section or more. "flags" and
        // "enable_performance_blast_test" are both listed because Performance Tests appears with
        // the blast field alone.
        value tree = factory_tree_without({"ethernet_2_1", "ethernet_2_2", "ethernet_2_3", "iso15765_offset",
                                           "selectable_network_1", "selectable_network_2", "can_terminations_1",
                                           "can_terminations_2", "eth_gptp", "text_api", "cmp_global", "linux_settings",
                                           "disk", "enable_performance_blast_test", "flags", "time_sync"});
        shown_settings shown(t3_device_over(codes::toven3, std::move(tree)));
        // What stays is 14 DW CAN, 6 LIN and 2 K-Line forms, 22 in all. DW CAN 14 and 15 and LIN
        // 07 and 08 get no sections even though their switch fields are gone, so they don't move
        // out to the root when their switch page is missing.
        const QStringList forms = zar::test_support::numbered_names("DW CAN ", 1, 13) + QStringList{"DW CAN 16"} +
                                  zar::test_support::numbered_names("LIN ", 1, 6) + kline_names;
        QCOMPARE(zar::test_support::child_ids(*shown.root), forms + QStringList({"MISC IO", "Network Enables"}));
    }

    void the_network_list_follows_the_code_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("names");
        const QStringList klines2 = {"ISO9141/KeyWord 2000/K-Line 01", "ISO9141/KeyWord 2000/K-Line 02"};
        const QStringList klines4 =
            klines2 + QStringList{"ISO9141/KeyWord 2000/K-Line 03", "ISO9141/KeyWord 2000/K-Line 04"};
        const QStringList fault_tolerant = {"LSFT CAN 01", "LSFT CAN 02", "SW CAN 01", "SW CAN 02"};
        // This list is wider than the page's sections: it runs through all 16 DW CAN and 8 LIN
        // networks, switched ones included, and adds the LSFT and SW CAN names. That makes 16 + 8
        // + 2 + 3 + 4 = 33 networks.
        QTest::newRow("1") << int(codes::toven3)
                           << zar::test_support::numbered_names("DW CAN ", 1, 16) +
                                  zar::test_support::numbered_names("LIN ", 1, 8) + klines2 +
                                  zar::test_support::numbered_names("Ethernet ", 1, 3) + fault_tolerant;
        QTest::newRow("2") << int(codes::salk2)
                           << zar::test_support::numbered_names("DW CAN ", 1, 8) +
                                  zar::test_support::numbered_names("LIN ", 1, 2) + klines2 +
                                  zar::test_support::numbered_names("Ethernet ", 1, 2);
        QTest::newRow("20") << int(codes::orvix_tramel)
                            << zar::test_support::numbered_names("DW CAN ", 1, 8) +
                                   zar::test_support::numbered_names("LIN ", 1, 2) + klines2 +
                                   zar::test_support::numbered_names("Ethernet ", 1, 1);
        QTest::newRow("21") << int(codes::toven3_flexray)
                            << zar::test_support::numbered_names("DW CAN ", 1, 15) +
                                   zar::test_support::numbered_names("LIN ", 1, 4) + klines4 +
                                   zar::test_support::numbered_names("Ethernet ", 1, 3) +
                                   QStringList{"FlexRay 01", "FlexRay 02", "FlexRay 1A",
                                               "FlexRay 1B", "FlexRay 2A", "FlexRay 2B"};
        // The LSFT and SW CAN names are in this list too, although the page for this code has no
        // section for them.
        QTest::newRow("22") << int(codes::toven3_t1s_lin)
                            << zar::test_support::numbered_names("DW CAN ", 1, 8) +
                                   zar::test_support::numbered_names("LIN ", 1, 10) + klines4 +
                                   zar::test_support::numbered_names("Ethernet ", 1, 2) +
                                   zar::test_support::numbered_names("AE ", 1, 8) + fault_tolerant;
        // A code from outside the family has to give an empty list and not fall back to that of
        // some member.
        QTest::newRow("other") << int(codes::toven2) << QStringList{};
    }

    void the_network_list_follows_the_code()
    {
        QFETCH(int, code);
        QFETCH(QStringList, names);
        // network_list is called on the class with just a code, so neither a device nor a page is
        // needed.
        QCOMPARE(zar::test_support::network_names(zar::zel::toven3_settings::network_list(code)), names);
    }

    void switched_networks_have_no_forms_of_their_own()
    {
        shown_settings shown(t3_device(codes::toven3));
        const QStringList ids = zar::test_support::child_ids(*shown.root);
        for (const char* inside : {"DW CAN 14", "DW CAN 15", "LIN 07", "LIN 08", "LSFT CAN 01", "SW CAN 02"})
            QVERIFY2(!ids.contains(inside), inside);
        QVERIFY(!ids.contains("ISO9141/KeyWord 2000/K-Line 03"));
        auto* first = static_cast<zar::zel::selectable_network_switch*>(shown.root->find("Selectable Network 01"));
        auto* second = static_cast<zar::zel::selectable_network_switch*>(shown.root->find("Selectable Network 02"));
        // Collects the form names and their net numbers in one pass, so equal positions in the two
        // lists belong to the same form.
        const auto named = [](const zar::zel::selectable_network_switch* page) {
            QStringList found;
            QList<int> bits;
            for (const auto* form : page->containers) {
                found << QString::fromStdString(form->id);
                bits << int(form->net);
            }
            return std::make_pair(found, bits);
        };
        // The numbers on a page don't run alike: the first page has SW CAN 02 and LIN 08, the
        // second SW CAN 01 and LIN 07. Position 3 on the first page is thus LIN 08 with net 71,
        // which the LIN test below relies on.
        QCOMPARE(named(first).first, (QStringList{"DW CAN 14", "LSFT CAN 01", "SW CAN 02", "LIN 08"}));
        QCOMPARE(named(first).second, (QList<int>{67, 6, 27, 71}));
        QCOMPARE(named(second).first, (QStringList{"DW CAN 15", "LSFT CAN 02", "SW CAN 01", "LIN 07"}));
        QCOMPARE(named(second).second, (QList<int>{68, 35, 7, 70}));
        // Compares pointers: the page has to edit the tree's own "lin_8" entry, not a copy, and
        // index 3 has to match the fourth form.
        QCOMPARE(first->network_values[3], &shown.tree().at("lin_8"));
    }

    void the_terminations_count_the_dw_can_networks_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("count");
        // The count takes in DW CAN 14 and 15, which are on the switch pages, so it is 16 and not
        // the 14 sections of the root. The Tramel has no row because its page has no CAN
        // Terminations section.
        QTest::newRow("TOVEN 3") << int(codes::toven3) << 16;
        QTest::newRow("SALK 2") << int(codes::salk2) << 8;
        QTest::newRow("TOVEN3 FlexRay") << int(codes::toven3_flexray) << 15;
        QTest::newRow("TOVEN3 T1S/LIN") << int(codes::toven3_t1s_lin) << 8;
    }

    void the_terminations_count_the_dw_can_networks()
    {
        QFETCH(int, code);
        QFETCH(int, count);
        shown_settings shown(t3_device(code));
        QCOMPARE(static_cast<zar::zel::can_terminations*>(shown.root->find("CAN Terminations"))->count, count);
        // The time sync page keeps to DW CAN 01 to 08 for each of these codes, even where the
        // terminations count 15 or 16.
        QCOMPARE(zar::test_support::network_names(
                     static_cast<zar::zel::time_sync_settings*>(shown.root->find("Time Sync ZAR Hardware"))->networks),
                 zar::test_support::numbered_names("DW CAN ", 1, 8));
    }

    void without_linux_settings_cmp_never_warns()
    {
        shown_settings shown(t3_device_over(codes::toven3, factory_tree_without({"linux_settings"})));
        QVERIFY(!zar::test_support::child_ids(*shown.root).contains("Linux Settings"));
        auto* cmp = static_cast<zar::zel::cmp_protocol*>(shown.show("Capture Module Protocol (CMP)"));
        // CMP and its stream are switched on just as in the next test, so that the Linux settings
        // are what makes the difference between the two.
        static_cast<QCheckBox*>(cmp->cmp_enabled->widget)->setChecked(true);
        static_cast<QCheckBox*>(cmp->stream_enabled->widget)->setChecked(true);
        // Makes sure the stream goes out on Ethernet 01, the port that does raise the warning in
        // the next test. Otherwise the hidden warning could be due to another interface.
        QCOMPARE(static_cast<zar::zel::combo_box*>(cmp->output_interface->widget)->currentText(),
                 QString("Ethernet 01"));
        // isHidden tells whether the label itself was hidden. isVisible would also be false
        // whenever a parent isn't on screen, and so would prove less.
        QVERIFY(cmp->linux_warning->isHidden());
    }

    void with_linux_on_ethernet_01_cmp_warns()
    {
        value tree = t3_factory_tree(codes::toven3);
        // The port is put into the tree before the page is built, so the form finds the clash with
        // its own Ethernet 01 when CMP and the stream are enabled.
        tree.at("linux_settings").at("ethernet_config_port") = value("Ethernet 01");
        shown_settings shown(t3_device_over(codes::toven3, std::move(tree)));
        auto* cmp = static_cast<zar::zel::cmp_protocol*>(shown.show("Capture Module Protocol (CMP)"));
        static_cast<QCheckBox*>(cmp->cmp_enabled->widget)->setChecked(true);
        static_cast<QCheckBox*>(cmp->stream_enabled->widget)->setChecked(true);
        QVERIFY(!cmp->linux_warning->isHidden());
    }

    void performance_tests_come_from_the_blast_field_alone()
    {
        // Without "flags" only the top-level blast field is left to feed this page. It has to open
        // with that single child and not vanish or show settings that have no field.
        shown_settings shown(t3_device_over(codes::toven3, factory_tree_without({"flags"})));
        auto* tests = shown.show("Performance Tests");
        QCOMPARE(zar::test_support::child_ids(*tests), QStringList{"Enable Performance Blast Test"});
    }

    void lin_on_the_first_switch_page_switches_its_networks()
    {
        shown_settings shown(t3_device(codes::toven3));
        auto* page = static_cast<zar::zel::selectable_network_switch*>(shown.show("Selectable Network 01"));
        // This one choice has to reach four places, checked in turn: the text in the tree, the
        // network enable bits, which forms can be edited, and which block is unfolded.
        static_cast<zar::zel::combo_box*>(page->switch_list->widget)->setCurrentText("LIN");
        QCOMPARE(shown.tree().at("selectable_network_1"), value("LIN"));
        const zar::core::net_enables* enables = shown.root->net_enables();
        QVERIFY(enables->get(cm_net::lin_08));
        // Choosing one network has to clear the bits of the other three on the page, since only
        // one of them can be switched through at a time.
        for (cm_net off : {cm_net::dwcan_14, cm_net::lsftcan_01, cm_net::swcan_02})
            QVERIFY(!enables->get(off));
        // The second page's networks keep their bits.
        QVERIFY(enables->get(cm_net::dwcan_15));
        QList<bool> editable;
        for (const auto* form : page->containers)
            editable << form->is_enabled();
        // The order is that of the containers, DW CAN 14, LSFT CAN 01, SW CAN 02, LIN 08, so only
        // the fourth is open to edits.
        QCOMPARE(editable, (QList<bool>{false, false, false, true}));
        QVERIFY(page->blocks[3]->is_expanded());
        QVERIFY(!page->blocks[0]->is_expanded());
    }

    void an_unknown_switch_value_shows_none_and_changes_nothing()
    {
        std::vector<std::uint8_t> block = zar::devsim::toven3_default_settings();
        // Puts a value with no name into the byte that holds the first switch. The decoder turns
        // it into "N/A", as the check on the tree below confirms.
        block[1452] = 7;
        shown_settings shown(zar::test_support::block_device(codes::toven3, block, "X70001"));
        // Copied before the page is opened, to compare with afterwards. Showing a page must not
        // write to the tree; otherwise a look at it would replace a value the program doesn't know
        // with one it does.
        const value before = shown.tree();
        QCOMPARE(before.at("selectable_network_1"), value("N/A"));
        auto* page = static_cast<zar::zel::selectable_network_switch*>(shown.show("Selectable Network 01"));
        // Qt uses index -1 for no selection. Falling back to the first entry would show a network
        // that the device isn't set to.
        QCOMPARE(static_cast<zar::zel::combo_box*>(page->switch_list->widget)->currentIndex(), -1);
        QCOMPARE(shown.tree(), before);
    }

    // The output interface is a 2-bit field of the stream's first byte, above the enable bit.
    void the_second_output_interface_reaches_the_stream_byte()
    {
        shown_settings shown(
            zar::test_support::block_device(codes::toven3, zar::devsim::toven3_default_settings(), "X70001"));
        auto* cmp = static_cast<zar::zel::cmp_protocol*>(shown.show("Capture Module Protocol (CMP)"));
        static_cast<QCheckBox*>(cmp->cmp_enabled->widget)->setChecked(true);
        static_cast<QCheckBox*>(cmp->stream_enabled->widget)->setChecked(true);
        // Index 1 is the second interface. So far only the tree has changed; the block still holds
        // the old bytes.
        static_cast<zar::zel::combo_box*>(cmp->output_interface->widget)->setCurrentIndex(1);
        auto& settings = zar::test_support::block_settings_of(*shown.device);
        // set encodes the edited tree into the block, so the bytes can be checked only after it.
        QVERIFY(settings.set(shown.tree(), false));
        QCOMPARE(settings.block[1474], std::uint8_t{1});
        // Bit 0 is the stream's enable bit, and the interface index sits in bits 1 and 2. Index 1
        // gives 1 << 1 = 2, and with the enable bit that makes 3. Writing the index without the
        // shift would give 1 and lose the interface.
        QCOMPARE(settings.block[1478], std::uint8_t{0b011});
        // Byte 1502 has to stay 0, which shows that the edit of this stream doesn't spill over to
        // that place.
        QCOMPARE(settings.block[1478 + 24], std::uint8_t{0});
    }
};

ZAR_QTEST(toven3_page_test)
#include "toven3_page_test.moc"
