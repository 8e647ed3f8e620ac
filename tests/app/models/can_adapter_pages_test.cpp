// The pages of the Brelo 4 CAN adapters, the Marlo and the wBMS gateway, built by the page factory
// over the simulators' factory blocks and over trees without their optional fields.

#include "app/device_view/device_view.hpp"
#include "app/editor/device_settings.hpp"
#include "app/editor/net_enable_setting.hpp"
#include "app/editor/net_enables_settings.hpp"
#include "app/network_switches/marlo_selectable_network_switch.hpp"
#include "app/networks/ethernet2_settings.hpp"
#include "app/sections/text_api.hpp"
#include "app/shell/main_window.hpp"
#include "app/terminations/can_terminations.hpp"
#include "app/terminations/dual_set_terminations.hpp"
#include "app/transfers/settings_files.hpp"
#include "app/widgets/collapsible_section.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/settings/serializer_factory.hpp"
#include "core/settings/settings_code.hpp"
#include "core/value/value_conversions.hpp"
#include "tests/app/support/adapter_trees.hpp"
#include "tests/app/support/block_settings.hpp"
#include "tests/app/support/network_names.hpp"
#include "tests/app/support/no_devices.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/shown_settings.hpp"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <vector>

using zar::core::cm_net;
using zar::core::value;
using zar::test_support::find_setting;
using zar::test_support::find_widget;
using zar::test_support::shown_settings;
namespace codes = zar::core::settings_codes;

namespace {

// The simulator's factory tree of the model, less `missing`.
value factory_tree(int code, const QStringList& missing = {})
{
    // Works on its own local tree, so fields can be removed without touching what another test
    // gets. The names are top-level keys; a field inside a record cannot be removed this way.
    value tree = zar::test_support::adapter_factory_tree(code);
    for (const QString& field : missing)
        tree.get_object().erase(field.toStdString());
    return tree;
}

// Used both as an expected page id and as the key for looking up the page, so it must match the id
// character for character.
const QString kline_01 = "ISO9141/KeyWord 2000/K-Line 01";

// Shifts the wanted bit down to position 0 and masks the rest: for 0x21 and bit 5 the shift gives
// 1, so the result is true. The bit must lie between 0 and 63.
bool bit_of(const value& word, int bit)
{
    return ((zar::core::to_uint64(word) >> bit) & 1u) != 0;
}

} // namespace

// The tests go through shown_settings, which holds the tree and the page root for one device code.
// Calling show() opens a page and returns it, while find() on the root only looks it up. Edits are
// made on the widgets and then checked in the tree.
class can_adapter_pages_test : public QObject {
    Q_OBJECT

private slots:
    void each_page_holds_its_sections_in_order_data()
    {
        // The ids are the pages directly under the root, the networks what the root itself
        // reports. They are separate columns because a network may be reported without having a
        // page of its own.
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("networks");
        const QStringList two_cans = {"DW CAN 01", "DW CAN 02"};
        const QStringList four_cans = two_cans + QStringList{"DW CAN 03", "DW CAN 04"};
        const QStringList mixed = two_cans + QStringList{"LIN 01", kline_01, "Ethernet 01"};
        // One list serves the whole Brelo family. Rows for models with an Ethernet port add
        // ethernet_2 to it.
        const QStringList brelo_optional = {"iso15765_offset", "can_terminations", "text_api",
                                            "enable_performance_blast_test", "flags"};

        // The braces make the code an int, because Qt Test needs the streamed type to match the
        // column type. With a single CAN network there is no CAN Terminations page here.
        QTest::newRow("Brelo 4-1") << int{codes::brelo4_1} << QStringList{}
                                   << QStringList{"DW CAN 01", "ISO15765-2", "Text API", "Performance Tests",
                                                  "Network Enables"}
                                   << QStringList{"DW CAN 01"};
        // Pages bound to an optional field disappear together with it, which leaves the network
        // and its enables.
        QTest::newRow("Brelo 4-1 without optional fields")
            << int{codes::brelo4_1} << brelo_optional << QStringList{"DW CAN 01", "Network Enables"}
            << QStringList{"DW CAN 01"};
        QTest::newRow("Brelo 4-2") << int{codes::brelo4_2} << QStringList{}
                                   << two_cans + QStringList{"ISO15765-2", "CAN Terminations", "Text API",
                                                             "Performance Tests", "Network Enables"}
                                   << two_cans;
        QTest::newRow("Brelo 4-2 without optional fields")
            << int{codes::brelo4_2} << brelo_optional << two_cans + QStringList{"Network Enables"} << two_cans;
        // Expects no Text API page although the tree is complete, unlike the two smaller models.
        QTest::newRow("Brelo 4-4") << int{codes::brelo4_4} << QStringList{}
                                   << four_cans + QStringList{"ISO15765-2", "CAN Terminations", "Performance Tests",
                                                              "Network Enables"}
                                   << four_cans;
        QTest::newRow("Brelo 4-4 without optional fields")
            << int{codes::brelo4_4} << brelo_optional << four_cans + QStringList{"Network Enables"} << four_cans;
        QTest::newRow("Brelo 4-2EL") << int{codes::brelo4_2el} << QStringList{}
                                     << mixed + QStringList{"ISO15765-2", "CAN Terminations", "Performance Tests",
                                                            "Communication Settings", "Network Enables"}
                                     << mixed;
        // Without ethernet_2 the Ethernet 01 page is gone, but the network is still reported, so
        // the two expected lists differ here.
        QTest::newRow("Brelo 4-2EL without optional fields")
            << int{codes::brelo4_2el} << brelo_optional + QStringList{"ethernet_2"}
            << two_cans + QStringList{"LIN 01", kline_01, "Network Enables"} << mixed;
        // The order differs from the Brelo 4-2EL: CAN Terminations comes before ISO15765-2, and
        // there is no Communication Settings page.
        QTest::newRow("Brelo 4 Industrial")
            << int{codes::brelo4_industrial} << QStringList{}
            << mixed + QStringList{"CAN Terminations", "ISO15765-2", "Performance Tests", "Network Enables"} << mixed;
        // Ethernet 01 and Performance Tests stay although their fields are erased. What their
        // widgets then edit is covered by the test of the private values below.
        QTest::newRow("Brelo 4 Industrial without optional fields")
            << int{codes::brelo4_industrial} << brelo_optional + QStringList{"ethernet_2"}
            << mixed + QStringList{"Performance Tests", "Network Enables"} << mixed;
        const QStringList marlo_networks = {"DW CAN 01", "LSFT CAN 01", "SW CAN 01"};
        // The three networks are reported by the root but have no pages of their own. They are
        // forms inside the Selectable Network page.
        QTest::newRow("Marlo") << int{codes::marlo} << QStringList{}
                               << QStringList{"CAN Terminations", "Selectable Network", "Sleep Mode"} << marlo_networks;
        // Even with the fields of the switch, its networks and the sleep mode erased, both pages
        // remain and must still build. Only CAN Terminations goes.
        QTest::newRow("Marlo without optional fields")
            << int{codes::marlo}
            << QStringList{"can_terminations", "selectable_network", "dwcan_1",         "lsftcan_1",
                           "swcan_1",          "pwr_man_enable",     "pwr_man_timeout", "net_enables"}
            << QStringList{"Selectable Network", "Sleep Mode"} << marlo_networks;
        const QStringList wbms_networks = two_cans + QStringList{"Ethernet 01"};
        const QStringList wbms_pages = {"SPI Configuration", "Manager Configuration", "wBMS ACL",
                                        "wBMS Network Settings", "Network Enables"};
        QTest::newRow("Tesk-wBMS") << int{codes::teskwbms} << QStringList{}
                                   << wbms_networks + QStringList{"ISO15765-2", "CAN Terminations", "Logger Settings"} +
                                          wbms_pages
                                   << wbms_networks;
        // Of the pages in the full list, only ISO15765-2 and CAN Terminations depend on their
        // fields. The wBMS pages must open even without the records erased here.
        QTest::newRow("Tesk-wBMS without optional fields")
            << int{codes::teskwbms} << QStringList{"ethernet_2", "flags", "iso15765_offset", "can_terminations",
                                                   "spi_config", "wil_1", "wil_2",           "gateway"}
            << wbms_networks + QStringList{"Logger Settings"} + wbms_pages << wbms_networks;
    }

    void each_page_holds_its_sections_in_order()
    {
        QFETCH(int, code);
        QFETCH(QStringList, missing);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, networks);
        shown_settings shown(factory_tree(code, missing), code);
        // Compared before a page is opened, so the order is that of the tree of settings and not
        // of the widgets.
        QCOMPARE(zar::test_support::child_ids(*shown.root), ids);
        QCOMPARE(zar::test_support::network_names(shown.root->networks()), networks);
        // Opening the pages one after another proves that each can build its widget from the
        // reduced tree too. The page name is passed as the message, since a failure in a loop
        // would not tell which page it was.
        for (const QString& page : ids)
            QVERIFY2(shown.show(qPrintable(page))->widget != nullptr, qPrintable(page));
        // The Marlo has no such page, in which case the cast of the null result is null and the
        // check is skipped. Elsewhere the enables must cover the same networks as the root, in the
        // same order.
        if (auto* enables = dynamic_cast<zar::zel::net_enables_settings*>(shown.root->find("Network Enables")))
            QCOMPARE(zar::test_support::network_names(enables->networks), networks);
    }

    void the_brelo4_1_offers_no_second_network_anywhere()
    {
        value tree = factory_tree(codes::brelo4_1);
        // 0x21 sets bits 0 and 5, the places of DW CAN 01 and DW CAN 02. A stored bit for the
        // second network must not bring the page back on a model that lacks this network.
        tree.at("can_terminations") = std::uint64_t{0x21};
        tree.at("text_api").at("net_enables") = std::uint64_t{1} << 5;
        // The tree is moved into the fixture, so from here on the state is read through
        // shown.tree().
        shown_settings shown(std::move(tree), codes::brelo4_1);
        QVERIFY(shown.root->find("CAN Terminations") == nullptr);
        auto* api = static_cast<zar::zel::text_api*>(shown.show("Text API"));
        QCOMPARE(api->networks, std::vector<cm_net>({cm_net::uart_01, cm_net::uart_02, cm_net::dwcan_01}));
        // A stored DW CAN 02 shows no choice and stays until the user picks a network.
        auto* list = find_widget<zar::zel::combo_box>(api, {"Network"});
        QVERIFY(list != nullptr);
        // Index -1 is a combo box with no selection. The stored bit 5 matches none of the three
        // networks on offer.
        QCOMPARE(list->currentIndex(), -1);
        // Opening the page must not write anything, so the value it cannot show survives.
        QCOMPARE(shown.tree().at("text_api").at("net_enables"), value(std::uint64_t{1} << 5));
        list->setCurrentText("DW CAN 01");
        // The choice replaces the whole word: bit 5 is gone and only bit 0, DW CAN 01, is set.
        QCOMPARE(shown.tree().at("text_api").at("net_enables"), value(std::uint64_t{1}));
    }

    void the_brelo4_2_terminates_two_networks_and_offers_dwcan_02_to_the_text_api()
    {
        shown_settings shown(factory_tree(codes::brelo4_2), codes::brelo4_2);
        auto* terminations = static_cast<zar::zel::can_terminations*>(shown.show("CAN Terminations"));
        QCOMPARE(terminations->count, 2);
        // The second box stands for DW CAN 02, and its click must arrive at bit 5. The position of
        // a box is not its bit number.
        terminations->boxes[1]->click();
        QVERIFY(bit_of(shown.tree().at("can_terminations"), 5));
        // The page is looked up but not opened, as its list of networks does not need a widget.
        auto* api = static_cast<zar::zel::text_api*>(shown.root->find("Text API"));
        QCOMPARE(api->networks,
                 std::vector<cm_net>({cm_net::uart_01, cm_net::uart_02, cm_net::dwcan_01, cm_net::dwcan_02}));
    }

    void the_brelo4_4_terminates_one_network_of_each_pair()
    {
        value tree = factory_tree(codes::brelo4_4);
        // Starts with bit 0, the termination of DW CAN 01, so that the click below has something
        // to replace in the same pair.
        tree.at("can_terminations") = std::uint64_t{1};
        shown_settings shown(std::move(tree), codes::brelo4_4);
        auto* page = static_cast<zar::zel::dual_set_terminations*>(shown.show("CAN Terminations"));
        // The pairs are odd with odd and even with even: 01 with 03, and 02 with 04. Within a pair
        // one choice excludes the other.
        QCOMPARE(page->set_1, std::vector<cm_net>({cm_net::dwcan_01, cm_net::dwcan_03}));
        QCOMPARE(page->set_2, std::vector<cm_net>({cm_net::dwcan_02, cm_net::dwcan_04}));
        // The button ids are the cm_net values, so the button is found by network. The word then
        // goes from bit 0 to bit 8: the old partner is cleared as the new one is set.
        page->group_1->button(static_cast<int>(cm_net::dwcan_03))->click();
        QCOMPARE(shown.tree().at("can_terminations"), value(std::uint64_t{1} << 8));
    }

    void the_brelo4_2el_edits_its_second_ethernet_record_and_its_interface()
    {
        shown_settings shown(factory_tree(codes::brelo4_2el), codes::brelo4_2el);
        // Kept for comparison, as the tree has two Ethernet records and the page named Ethernet 01
        // must edit the second.
        const value first_record = shown.tree().at("ethernet_1");
        auto* port = static_cast<zar::zel::ethernet2_settings*>(shown.show("Ethernet 01"));
        // Compares addresses, not contents: the page must be bound to the record in the tree
        // itself, or two records with equal contents would hide a wrong binding.
        QCOMPARE(port->generic_setting::value.get(), &shown.tree().at("ethernet_2"));
        auto* ip = find_widget<QLineEdit>(port, {"IP Address"});
        QVERIFY(ip != nullptr);
        ip->setText("10.1.2.3");
        // QLineEdit::setText does not emit editingFinished, so the signal is raised by hand to
        // stand for the user leaving the field.
        ip->editingFinished();
        QCOMPARE(shown.tree().at("ethernet_2").at("ip"), value("10.1.2.3"));
        QCOMPARE(shown.tree().at("ethernet_1"), first_record);

        // The page has to be opened before its combo box can be searched for among the widgets.
        shown.show("Communication Settings");
        auto* interface =
            find_widget<zar::zel::combo_box>(shown.root.get(), {"Communication Settings", "Device Interface"});
        QVERIFY(interface != nullptr);
        QCOMPARE(interface->currentText(), QString("USB"));
        // The box starts on USB, so Ethernet comes first. In this order both steps are real
        // changes, while choosing the current entry again would signal nothing.
        for (const char* choice : {"Ethernet", "USB"}) {
            interface->setCurrentText(choice);
            QCOMPARE(shown.tree().at("flags").at("interface_type"), value(choice));
        }
    }

    void lin_01_and_kline_01_share_a_pin_data()
    {
        // The models with both a LIN and a K-Line network are listed; the test needs both pages to
        // exist, because it uses the lookups without a null check.
        QTest::addColumn<int>("code");
        QTest::newRow("Brelo 4-2EL") << int{codes::brelo4_2el};
        QTest::newRow("Brelo 4 Industrial") << int{codes::brelo4_industrial};
    }

    void lin_01_and_kline_01_share_a_pin()
    {
        QFETCH(int, code);
        shown_settings shown(factory_tree(code), code);
        auto* kline = static_cast<zar::zel::network_settings*>(shown.root->find(kline_01.toStdString()));
        auto* lin = static_cast<zar::zel::network_settings*>(shown.root->find("LIN 01"));
        // Each network points at the enable of the other, not at its own. Both directions are
        // checked because a link in one direction only would let the other side be switched
        // without its partner knowing.
        QVERIFY(kline->shared_pin_partner == lin->network_enable);
        QVERIFY(lin->shared_pin_partner == kline->network_enable);
    }

    void the_always_sections_edit_private_values_without_their_fields_data()
    {
        QTest::addColumn<int>("code");
        // The pages listed here are those that must stay usable although the fields behind them
        // are erased.
        QTest::addColumn<QStringList>("pages");
        QTest::newRow("Brelo 4 Industrial")
            << int{codes::brelo4_industrial} << QStringList{"Ethernet 01", "Performance Tests"};
        QTest::newRow("Tesk-wBMS") << int{codes::teskwbms} << QStringList{"Ethernet 01", "Logger Settings"};
    }

    void the_always_sections_edit_private_values_without_their_fields()
    {
        QFETCH(int, code);
        QFETCH(QStringList, pages);
        // Both models lose the same three fields. Any edit on the affected pages then has no place
        // in the tree to go to.
        shown_settings shown(factory_tree(code, {"ethernet_2", "flags", "enable_performance_blast_test"}), code);
        // Taken before the pages are opened, so the final comparison also catches a field created
        // merely by showing a page.
        const value before = shown.tree();
        for (const QString& page : pages)
            QVERIFY(shown.show(qPrintable(page))->widget != nullptr);
        auto* ip = find_widget<QLineEdit>(shown.root.get(), {"Ethernet 01", "IP Address"});
        QVERIFY(ip != nullptr);
        ip->setText("10.1.2.3");
        ip->editingFinished();
        // Only the gateway has Logger Settings. For the Industrial the lookup gives null and this
        // block is skipped, so the Ethernet edit is the whole test there.
        if (auto* script = find_widget<QCheckBox>(
                shown.root.get(), {"Logger Settings", "Load script on boot even if USB is connected"})) {
            // The box starts cleared and keeps the click, which shows that the page has a working
            // value even though flags is missing from the tree.
            QVERIFY(!script->isChecked());
            script->click();
            QVERIFY(script->isChecked());
        }
        // The edits must leave the tree exactly as it was, without adding the erased records
        // again.
        QCOMPARE(shown.tree(), before);
    }

    void the_gateway_logger_row_writes_only_its_flag()
    {
        shown_settings shown(factory_tree(codes::teskwbms), codes::teskwbms);
        shown.show("Logger Settings");
        // The page is expected to hold a single row, so the one click below covers everything it
        // can write.
        QCOMPARE(shown.root->find("Logger Settings")->children.size(), std::size_t{1});
        value expected = shown.tree();
        auto* script = find_widget<QCheckBox>(shown.root.get(),
                                              {"Logger Settings", "Load script on boot even if USB is connected"});
        QVERIFY(script != nullptr);
        script->click();
        // Only this flag is changed in the expected tree and then the whole trees are compared, so
        // a write to a neighbouring field would fail the test as well.
        expected.at("flags").at("disable_usb_check_on_boot") = true;
        QCOMPARE(shown.tree(), expected);
    }

    void the_marlo_switch_names_its_forms_and_gives_them_their_own_enables()
    {
        shown_settings shown(factory_tree(codes::marlo), codes::marlo);
        // The root offers no common enables for this model, yet the forms below must still have an
        // enable of their own.
        QVERIFY(shown.root->net_enables() == nullptr);
        auto* page = static_cast<zar::zel::marlo_selectable_network_switch*>(shown.show("Selectable Network"));
        // Names and bits are parallel lists in the order of the page's forms and blocks, so index
        // i must mean the same network in all of them.
        const QStringList names = {"DW CAN 01", "LSFT CAN 01", "SW CAN 01"};
        const std::vector<cm_net> bits = {cm_net::dwcan_01, cm_net::lsftcan_01, cm_net::swcan_01};
        QCOMPARE(page->containers.size(), std::size_t{3});
        QCOMPARE(page->blocks.size(), std::size_t{3});
        for (std::size_t i = 0; i < 3; ++i) {
            const auto* form = page->containers[i];
            // The lists are indexed by different types, std::size_t for the vectors and the signed
            // qsizetype for QStringList, hence the cast.
            QCOMPARE(QString::fromStdString(form->id), names[static_cast<qsizetype>(i)]);
            QVERIFY(form->network_enable != nullptr);
            QCOMPARE(form->net, bits[i]);
            QCOMPARE(page->blocks[i]->toggle_button()->text(), names[static_cast<qsizetype>(i)]);
        }
        // The factory choice is DW CAN, whose form is the first, so its block is the open one.
        QVERIFY(page->blocks[0]->is_expanded());
    }

    void the_marlo_switch_moves_the_enables_with_the_users_choice_data()
    {
        // An empty stored text stands for a kind that cannot be named. Otherwise the column is not
        // written anywhere and just states the factory choice the test starts from.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<quint64>("bits");
        // The bits are the state after the choice: 0x80 is bit 7 for SW CAN 01, 0x40 is bit 6 for
        // LSFT CAN 01, and 0x01 is bit 0 for DW CAN 01.
        QTest::newRow("SW CAN") << "DW CAN"
                                << "SW CAN" << quint64{0x80};
        QTest::newRow("LSFT CAN") << "DW CAN"
                                  << "LSFT CAN" << quint64{0x40};
        QTest::newRow("an unknown kind changes nothing") << ""
                                                         << "" << quint64{0x01};
    }

    void the_marlo_switch_moves_the_enables_with_the_users_choice()
    {
        QFETCH(QString, stored);
        QFETCH(QString, chosen);
        QFETCH(quint64, bits);
        value tree = factory_tree(codes::marlo);
        if (stored.isEmpty()) {
            // The number 3 names no kind.
            zar::core::event_manager events;
            // The unknown kind is put into the raw block and read by the serializer, so the tree
            // holds what a device with such a block would give. The check further down shows that
            // this is "N/A".
            auto block = zar::test_support::adapter_factory_block(codes::marlo);
            block[56] = 3;
            tree = zar::core::create_settings_serializer(codes::marlo, &events)
                       ->get(block.data(), static_cast<std::uint32_t>(block.size()));
        }
        shown_settings shown(std::move(tree), codes::marlo);
        shown.show("Selectable Network");
        auto* list = find_widget<zar::zel::combo_box>(shown.root.get(), {"Selectable Network", "Network Switch"});
        QVERIFY(list != nullptr);
        if (stored.isEmpty()) {
            QCOMPARE(shown.tree().at("selectable_network"), value("N/A"));
            // With an unknown kind the list shows no selection and no form is opened, and merely
            // showing the page leaves the stored text alone.
            QCOMPARE(list->currentIndex(), -1);
            auto* page =
                static_cast<zar::zel::marlo_selectable_network_switch*>(shown.root->find("Selectable Network"));
            for (const auto* block : page->blocks)
                QVERIFY(!block->is_expanded());
        } else {
            // Setting the text changes the selection, and the page must follow with two writes:
            // the chosen kind and the moved enable bit.
            list->setCurrentText(chosen);
            QCOMPARE(shown.tree().at("selectable_network"), value(chosen.toStdString()));
        }
        // DW CAN 01, LSFT CAN 01 and SW CAN 01 are bits 0, 6 and 7.
        QCOMPARE(quint64{zar::core::to_uint64(shown.tree().at("net_enables")) & 0xC1}, bits);
    }

    void an_import_is_refused_with_the_field_named_data()
    {
        // Each text is a small settings file with one unacceptable value, and the refusal is the
        // message expected for it. Fields inside a record are named with their path, such as
        // dwcan_2.baud_rate.
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("Brelo 4-2") << int{codes::brelo4_2} << QByteArray("dwcan_2:\n  baud_rate: banana\n")
                                   << "dwcan_2.baud_rate: Invalid option: banana";
        QTest::newRow("Brelo 4-2EL") << int{codes::brelo4_2el} << QByteArray("flags:\n  interface_type: Wi-Fi\n")
                                     << "flags.interface_type: Invalid option: Wi-Fi";
        QTest::newRow("Brelo 4 Industrial") << int{codes::brelo4_industrial} << QByteArray("kline_1:\n  parity: Mark\n")
                                            << "kline_1.parity: Invalid option: Mark";
        QTest::newRow("Marlo") << int{codes::marlo} << QByteArray("selectable_network: LIN\n")
                               << "selectable_network: Invalid option: LIN";
        // The value lies one step below the lower limit of -1563, so this row pins the boundary as
        // well as the wording for a number out of range.
        QTest::newRow("Tesk-wBMS") << int{codes::teskwbms} << QByteArray("iso15765_offset: -1564\n")
                                   << "iso15765_offset: -1564 is outside -1563 to 1563";
    }

    // The import tries the file on a copy of the block first: nothing changes and the box names the field.
    void an_import_is_refused_with_the_field_named()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, text);
        QFETCH(QString, refusal);
        // Kept for the last check, which compares the device's block byte for byte after the
        // refused import.
        const auto block = zar::test_support::adapter_factory_block(code);
        shown_settings shown(zar::test_support::block_device(code, block));
        const value before = shown.tree();
        QTemporaryDir folder;
        const QString path = folder.filePath("bad.yml");
        QFile file(path);
        // The size check catches a partial write, which would otherwise make the import fail for a
        // reason other than the bad value.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        // Closing flushes the buffered text to disk, so the import reads the complete file.
        file.close();
        zar::test_support::scripted_dialogs dialogs;
        zar::zel::main_window window(nullptr, zar::test_support::without_devices());
        // The answer for the file dialog has to be queued before the import runs, since the import
        // asks for the file itself.
        dialogs.file_names.push_back(path);
        zar::zel::import_settings(&window, window, *shown.device, *shown.root->settings, shown.tree(), *shown.root);
        // Checked first because last() must not be called on an empty list.
        QVERIFY(!dialogs.seen.isEmpty());
        QCOMPARE(dialogs.seen.last().text, "Failed to import settings, invalid value\n" + refusal);
        // Both sides are checked: the tree the pages show and, below, the block held by the
        // device. A half-applied import could change one and not the other.
        QVERIFY(shown.tree() == before);
        QCOMPARE(zar::test_support::block_settings_of(*shown.device).block, block);
    }

    void the_marlo_sleep_timeout_is_editable_only_with_sleep_on()
    {
        shown_settings shown(factory_tree(codes::marlo), codes::marlo);
        shown.show("Sleep Mode");
        // The page is shown first, because both lookups need its widgets: the combo box here and
        // the timeout's widget further down.
        auto* mode = find_widget<QComboBox>(shown.root.get(), {"Sleep Mode", "Mode"});
        auto* timeout = find_setting(shown.root.get(), {"Sleep Mode", "Sleep Mode Timeout (ms)"});
        QVERIFY(mode != nullptr && timeout != nullptr);
        QCOMPARE(mode->currentText(), QString("Disabled"));
        // With the mode on Disabled the timeout is visible but locked.
        QVERIFY(!timeout->widget->isEnabled());
        mode->setCurrentText("Instant Wakeup");
        QCOMPARE(shown.tree().at("pwr_man_enable"), value("Instant Wakeup"));
        // The field must unlock as a direct result of the mode change, without the page being
        // opened again.
        QVERIFY(timeout->widget->isEnabled());
    }
};

// The registration and the moc include follow the class definition, which the generated code needs
// to see in full.
ZAR_QTEST(can_adapter_pages_test)
#include "can_adapter_pages_test.moc"
