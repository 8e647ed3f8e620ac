/*
 * Builds the A2B, Kelder 2 and Kelder 3 settings pages from the simulator's factory blocks and
 * checks their sections, networks and rows, what an edit stores in the tree, and which imported
 * files are refused. The helpers decode a model's block into a tree and can drop top-level fields
 * before shown_settings builds the page over it. The import test starts from a device over the raw
 * block instead. Slots ending in _data supply the rows for the slot of the same name without that
 * ending. Each test builds its own settings, so edits in one can't affect another.
 */
#include "app/device_view/device_view.hpp"
#include "app/editor/device_settings.hpp"
#include "app/editor/net_enables_settings.hpp"
#include "app/forms/form.hpp"
#include "app/forms/form_row.hpp"
#include "app/models/teska2b_settings.hpp"
#include "app/models/teskkelder2_settings.hpp"
#include "app/models/teskkelder3_settings.hpp"
#include "app/networks/ethernet2_settings.hpp"
#include "app/pages/settings_page.hpp"
#include "app/shell/main_window.hpp"
#include "app/terminations/can_terminations.hpp"
#include "app/transfers/settings_files.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/settings/settings_code.hpp"
#include "tests/app/models/tesk_media_blocks.hpp"
#include "tests/app/support/block_settings.hpp"
#include "tests/app/support/card_rows.hpp"
#include "tests/app/support/no_devices.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/shown_settings.hpp"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <string>

using zar::core::value;
using zar::test_support::find_setting;
using zar::test_support::shown_settings;

namespace {

namespace codes = zar::core::settings_codes;

// The tree a fresh simulated device of the model holds, as the host decodes it.
value media_factory_tree(int code)
{
    // The cache belongs to a temporary that ends with this statement, so the tree has to be
    // returned by value and not by reference.
    return zar::test_support::block_settings(code, zar::test_support::tesk_media_block(code)).cache;
}

// Removes fields by their top-level names from a newly decoded tree, to stand for a device whose
// settings lack them. A name inside a record can't be reached this way.
value tree_without(int code, const QStringList& fields)
{
    value tree = media_factory_tree(code);
    for (const QString& field : fields)
        tree.get_object().erase(field.toStdString());
    return tree;
}

// Lists direct children in order. It is used on the root to get the sections and on a single
// section to get its rows.
QStringList tesk_child_ids(const zar::zel::generic_setting& root)
{
    QStringList ids;
    for (const auto& child : root.children)
        ids << QString::fromStdString(child->id);
    return ids;
}

// Reads the visible texts in the order the user sees them, so comparing the list checks both the
// wording and the order.
QStringList items_of(const zar::zel::combo_box* list)
{
    QStringList found;
    for (int i = 0; i < list->count(); ++i)
        found << list->itemText(i);
    return found;
}

// Opens the Kelder 2 and Kelder 3 section lists. A2B needs a list of its own because there
// ISO15765-2 comes after the K-line and Logger Settings stands much further down. These are
// section ids, not networks.
const QStringList front_networks = {
    "DW CAN 01", "DW CAN 02", "ISO15765-2", "LIN 01", "ISO9141/KeyWord 2000/K-Line 01", "Logger Settings"};
// Closes the Kelder section lists when all of these sections are present, with Network Enables
// last.
const QStringList back_sections = {"Ethernet gPTP", "Performance Tests", "Reporting", "Capture Module Protocol (CMP)",
                                   "Network Enables"};
// Used for the Kelder 3 sections and for its networks, so the port pages and the networks must
// carry the same names.
const QStringList kelder3_t1s = {"AE 02", "AE 03", "AE 04", "AE 05", "AE 06", "AE 07"};

} // namespace

class tesk_media_pages_test : public QObject {
    Q_OBJECT

private slots:
    void the_factory_gives_each_model_its_page()
    {
        for (const int code : {codes::teska2b, codes::teskkelder2, codes::teskkelder3}) {
            auto device = zar::test_support::settings_device(code, media_factory_tree(code));
            const auto made = zar::zel::device_view::make_settings_gui(device.get());
            QVERIFY(made != nullptr);
            // Casts to the one class that the code should give. A page of another class makes the
            // cast null and the check fail.
            const bool right = code == codes::teska2b ? dynamic_cast<zar::zel::teska2b_settings*>(made.get()) != nullptr
                               : code == codes::teskkelder2
                                   ? dynamic_cast<zar::zel::teskkelder2_settings*>(made.get()) != nullptr
                                   : dynamic_cast<zar::zel::teskkelder3_settings*>(made.get()) != nullptr;
            // The codes run in a plain loop without named rows, so the message has to say which
            // code failed.
            QVERIFY2(right, qPrintable(QString::number(code)));
        }
    }

    // The missing column names the fields to take out of the tree, and ids is the whole section
    // list expected afterwards, in order.
    void each_page_holds_its_sections_in_order_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QStringList>("ids");
        const QStringList kelder2_ports = {"Ethernet 01", "Ethernet Tap", "AE 01",
                                           "AE 02",       "AE 03",        "CAN Terminations"};
        QTest::newRow("Kelder 2") << codes::teskkelder2 << QStringList()
                                  << front_networks + QStringList{"Time Sync ZAR Hardware"} + kelder2_ports +
                                         back_sections;
        // Kelder 2 must keep Ethernet 01 when eth is missing, while the Kelder 3 row below must
        // lose it. The two models handle the same missing field differently, so code shared
        // between them must not level this out.
        QTest::newRow("Kelder 2 without eth keeps Ethernet 01")
            << codes::teskkelder2 << QStringList{"eth"}
            << front_networks + QStringList{"Time Sync ZAR Hardware"} + kelder2_ports + back_sections;
        // Nine fields are removed and eight of the eighteen sections go. Without eth_t1 and
        // eth_t1s_1, AE 01 and AE 02 disappear but AE 03 keeps its number: the ports are not
        // renumbered to close the gap. Logger Settings stays although flags is gone.
        QTest::newRow("Kelder 2 without the optional fields")
            << codes::teskkelder2
            << QStringList{"dwcan_2",   "iso15765_offset",  "kline_1",   "eth_t1",
                           "eth_t1s_1", "can_terminations", "reporting", "enable_performance_blast_test",
                           "flags"}
            << QStringList{
                   "DW CAN 01",    "LIN 01", "Logger Settings", "Time Sync ZAR Hardware",        "Ethernet 01",
                   "Ethernet Tap", "AE 03",  "Ethernet gPTP",   "Capture Module Protocol (CMP)", "Network Enables"};
        // Time Sync ZAR Hardware comes after CAN Terminations here, whereas Kelder 2 has it before
        // Ethernet 01, so the two models can't share one middle part.
        const QStringList kelder3_back = QStringList{"AE 01"} + kelder3_t1s +
                                         QStringList{"CAN Terminations", "Time Sync ZAR Hardware"} + back_sections;
        QTest::newRow("Kelder 3") << codes::teskkelder3 << QStringList()
                                  << front_networks + QStringList{"Ethernet 01", "Ethernet Tap"} + kelder3_back;
        QTest::newRow("Kelder 3 without eth has no Ethernet 01")
            << codes::teskkelder3 << QStringList{"eth"} << front_networks + QStringList{"Ethernet Tap"} + kelder3_back;
        // The AE number is one higher than the T1S number: eth_t1s_1 is AE 02, and removing
        // eth_t1s_3 to eth_t1s_6 takes away AE 04 to AE 07. AE 01 goes with eth_t1.
        QTest::newRow("Kelder 3 with only the first two T1S ports")
            << codes::teskkelder3 << QStringList{"eth", "eth_t1", "eth_t1s_3", "eth_t1s_4", "eth_t1s_5", "eth_t1s_6"}
            << front_networks +
                   QStringList{"Ethernet Tap", "AE 02", "AE 03", "CAN Terminations", "Time Sync ZAR Hardware"} +
                   back_sections;
        const QStringList a2b_front = {"DW CAN 01", "DW CAN 02", "LIN 01", "ISO9141/KeyWord 2000/K-Line 01"};
        const QStringList a2b_back = {"ISO15765-2",
                                      "Ethernet 01",
                                      "CAN Terminations",
                                      "Time Sync ZAR Hardware",
                                      "Ethernet gPTP",
                                      "Logger Settings",
                                      "Performance Tests",
                                      "Reporting",
                                      "Capture Module Protocol (CMP)",
                                      "Network Enables"};
        QTest::newRow("A2B") << codes::teska2b << QStringList()
                             << a2b_front + QStringList{"A2B Monitor", "A2B Node"} + a2b_back;
        // The monitor and node fields each bring a section between the K-line and ISO15765-2.
        // Without them the other sections close up in the same order.
        QTest::newRow("A2B without monitor and node")
            << codes::teska2b << QStringList{"monitor", "node"} << a2b_front + a2b_back;
    }

    void each_page_holds_its_sections_in_order()
    {
        QFETCH(int, code);
        QFETCH(QStringList, missing);
        QFETCH(QStringList, ids);
        shown_settings shown(tree_without(code, missing), code);
        QCOMPARE(tesk_child_ids(*shown.root), ids);
        // Being a child of the root is not enough: each section must also be offered as a page by
        // the viewer. The pages are not opened here.
        for (const QString& page : ids)
            QVERIFY2(shown.viewer.pages().contains(page), qPrintable(page));
    }

    void network_enables_list_the_models_networks_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QStringList>("networks");
        // Shared by both Kelder models. It differs from front_networks, which lists sections and
        // so holds ISO15765-2 and Logger Settings, neither of which is a network here.
        const QStringList kelder_front = {"DW CAN 01",   "DW CAN 02", "LIN 01", "ISO9141/KeyWord 2000/K-Line 01",
                                          "Ethernet 01", "AE 01"};
        QTest::newRow("Kelder 2") << codes::teskkelder2 << QStringList()
                                  << kelder_front +
                                         QStringList{"AE 02", "AE 03", "MDIO 01", "MDIO 02", "MDIO 03", "MDIO 04"};
        // Six shared networks, six T1S ports, two MDIO and six SPI networks make twenty. The MDIO
        // and SPI ones have no section of their own, so the list can't be derived from the
        // sections.
        QTest::newRow("Kelder 3") << codes::teskkelder3 << QStringList()
                                  << kelder_front + kelder3_t1s + QStringList{"MDIO 01", "MDIO 02", "SPI 01", "SPI 02",
                                                                              "SPI 03",  "SPI 04",  "SPI 05", "SPI 06"};
        // The monitor and node fields are gone, and with them their sections, yet A2B Monitor and
        // A2B Node must still be listed. The networks follow the model and not the forms that
        // happen to be shown.
        QTest::newRow("A2B without its forms")
            << codes::teska2b << QStringList{"monitor", "node"}
            << QStringList{"DW CAN 01",   "DW CAN 02",   "LIN 01",   "ISO9141/KeyWord 2000/K-Line 01",
                           "Ethernet 01", "A2B Monitor", "A2B Node", "I2C 01",
                           "I2C 02",      "MDIO 01"};
    }

    void network_enables_list_the_models_networks()
    {
        QFETCH(int, code);
        QFETCH(QStringList, missing);
        QFETCH(QStringList, networks);
        shown_settings shown(tree_without(code, missing), code);
        // Reads the list from the setting itself and not from its widget, so the page does not
        // have to be shown first.
        auto* page = static_cast<zar::zel::net_enables_settings*>(shown.root->find("Network Enables"));
        QStringList names;
        for (const zar::core::cm_net net : page->networks)
            names << zar::core::cm_net_name(net);
        QCOMPARE(names, networks);
    }

    void the_ports_offer_their_link_speeds_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QStringList>("speeds");
        QTest::addColumn<bool>("link_mode");
        const QStringList ethernet = {"Auto Negotiation", "10Mbps, Full Duplex", "100Mbps, Full Duplex",
                                      "1Gbps, Full Duplex"};
        // The speeds of AE 01 on both Kelder models. Unlike Ethernet 01 it offers no 10Mbps, and
        // it is the port expected to have a Link Mode row.
        const QStringList automotive = {"Auto Negotiation", "100Mbps, Full Duplex", "1Gbps, Full Duplex"};
        QTest::newRow("Kelder 2 Ethernet 01") << codes::teskkelder2 << "Ethernet 01" << ethernet << false;
        QTest::newRow("Kelder 2 AE 01") << codes::teskkelder2 << "AE 01" << automotive << true;
        // A T1S port has one fixed choice and no Auto Negotiation. AE 07 on Kelder 3 is expected
        // to be the same.
        QTest::newRow("Kelder 2 AE 02") << codes::teskkelder2 << "AE 02" << QStringList{"10Mbps, Half Duplex"} << false;
        QTest::newRow("Kelder 3 Ethernet 01") << codes::teskkelder3 << "Ethernet 01" << ethernet << false;
        QTest::newRow("Kelder 3 AE 01") << codes::teskkelder3 << "AE 01" << automotive << true;
        QTest::newRow("Kelder 3 AE 07") << codes::teskkelder3 << "AE 07" << QStringList{"10Mbps, Half Duplex"} << false;
        // A2B offers half duplex at 10 and 100Mbps but not at 1Gbps, so its list can't be shared
        // with the Kelder Ethernet 01 port.
        QTest::newRow("A2B Ethernet 01") << codes::teska2b << "Ethernet 01"
                                         << QStringList{"Auto Negotiation",     "10Mbps, Full Duplex",
                                                        "10Mbps, Half Duplex",  "100Mbps, Full Duplex",
                                                        "100Mbps, Half Duplex", "1Gbps, Full Duplex"}
                                         << false;
    }

    void the_ports_offer_their_link_speeds()
    {
        QFETCH(int, code);
        QFETCH(QString, port);
        QFETCH(QStringList, speeds);
        QFETCH(bool, link_mode);
        shown_settings shown(media_factory_tree(code), code);
        shown.show(qPrintable(port));
        QCOMPARE(items_of(zar::test_support::find_widget<zar::zel::combo_box>(shown.root.get(),
                                                                              {port.toStdString(), "Link Speed"})),
                 speeds);
        // Compares presence with the expected flag, so the row fails both when Link Mode is
        // missing and when it appears on a port that should not have it.
        QCOMPARE(find_setting(shown.root.get(), {port.toStdString(), "Link Mode"}) != nullptr, link_mode);
    }

    // The numbers in the row names are labels that the test never reads. As masks, 31 is binary
    // 0011111 and 123 is 1111011: the second lacks bit 2 and adds bits 5 and 6. The rows agree,
    // since Kelder 3 loses the third option, Enable Termination, and gains Disable T1S Decoder and
    // Frame Priority.
    void the_t1s_groups_follow_the_models_mask_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("rows");
        // These five number rows are expected on both models, whatever options stand before them.
        const QStringList numbers = {"Local ID", "Max Nodes", "TX Opp Timer", "Max Burst", "Burst Timer"};
        QTest::newRow("Kelder 2: 31") << codes::teskkelder2
                                      << QStringList{"Enable PLCA", "Enable CSMA/CD Fallback", "Enable Termination",
                                                     "Show Special Symbols", "Show Beacons"} +
                                             numbers;
        QTest::newRow("Kelder 3: 123") << codes::teskkelder3
                                       << QStringList{"Enable PLCA", "Enable CSMA/CD Fallback", "Show Special Symbols",
                                                      "Show Beacons"} +
                                              numbers + QStringList{"Disable T1S Decoder", "Frame Priority"};
    }

    void the_t1s_groups_follow_the_models_mask()
    {
        QFETCH(int, code);
        QFETCH(QStringList, rows);
        shown_settings shown(media_factory_tree(code), code);
        auto* port = static_cast<zar::zel::ethernet2_settings*>(shown.show("AE 03"));
        // The group below is reached through this row, so a port without a T1S group has to stop
        // the test here.
        QVERIFY(port->t1s_row != nullptr);
        auto* group = static_cast<zar::zel::form*>(static_cast<zar::zel::form_row*>(port->t1s_row)->widget);
        QStringList shown_rows = zar::test_support::card_rows(*group);
        // Frame Priority is held by the port in a pointer of its own and is not among the card's
        // rows, so it is added at the end. That is why the expected list has it last.
        if (port->frame_priority_row != nullptr)
            shown_rows << "Frame Priority";
        QCOMPARE(shown_rows, rows);
        auto* local_id = zar::test_support::find_widget<QLineEdit>(port, {"Local ID"});
        // Both models' factory settings are expected to give AE 03 a Local ID of 2, so the box has
        // to be filled from the tree and not just be present.
        QCOMPARE(local_id->text(), QString("2"));
    }

    void can_terminations_show_the_two_dw_cans()
    {
        for (const int code : {codes::teska2b, codes::teskkelder2, codes::teskkelder3}) {
            shown_settings shown(media_factory_tree(code), code);
            auto* page = static_cast<zar::zel::can_terminations*>(shown.show("CAN Terminations"));
            QCOMPARE(page->boxes.size(), std::size_t{2});
            QStringList names;
            // Gathers all labels below the page, which may include others than the network names.
            // The check therefore looks for the two names, and for the absence of a third, instead
            // of comparing the whole list.
            for (const QLabel* label : page->widget->findChildren<QLabel*>())
                names << label->text();
            QVERIFY2(names.contains("DW CAN 01") && names.contains("DW CAN 02") && !names.contains("DW CAN 03"),
                     qPrintable(names.join(", ")));
        }
    }

    void the_logger_section_has_only_the_load_script_row()
    {
        for (const int code : {codes::teska2b, codes::teskkelder2, codes::teskkelder3}) {
            shown_settings shown(media_factory_tree(code), code);
            zar::zel::generic_setting* logger = shown.show("Logger Settings");
            QCOMPARE(tesk_child_ids(*logger), QStringList{"Load script on boot even if USB is connected"});
            // The compare above has shown that there is exactly one child, so front() is the load
            // script row.
            static_cast<QCheckBox*>(logger->children.front()->widget)->setChecked(true);
            // The stored name speaks of disabling a check, but the sense is not inverted: a ticked
            // box must store true.
            QCOMPARE(shown.tree().at("flags").at("disable_usb_check_on_boot"), value(true));
        }
    }

    void time_sync_stores_the_two_dw_cans_indices()
    {
        shown_settings shown(media_factory_tree(codes::teskkelder3), codes::teskkelder3);
        zar::zel::generic_setting* sync = shown.show("Time Sync ZAR Hardware");
        zar::test_support::find_widget<QCheckBox>(sync, {"Master Enabled"})->setChecked(true);
        auto* master = zar::test_support::find_widget<zar::zel::combo_box>(sync, {"Master Network"});
        QCOMPARE(items_of(master), QStringList({"DW CAN 01", "DW CAN 02"}));
        // DW CAN 02 is the second item in the list but must be stored as 2, not as its position 1.
        master->setCurrentText("DW CAN 02");
        QCOMPARE(shown.tree().at("time_sync").at("master_network"), value(std::uint64_t{2}));
        // Going to DW CAN 02 first matters here. A stored 0 might have been there from the start,
        // but after the 2 above it can only come from this choice.
        master->setCurrentText("DW CAN 01");
        QCOMPARE(shown.tree().at("time_sync").at("master_network"), value(std::uint64_t{0}));
    }

    // Each file sets one field, and a refusal must name it by its full path, such as
    // node.upstream_channel_offset, so the user can find the bad line.
    void an_import_is_checked_against_the_forms_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("text");
        // Empty when the file is taken.
        QTest::addColumn<QString>("refusal");
        // 40 lies outside the range 0 to 31. The next row imports 31 itself, so the upper limit
        // has to count as valid.
        QTest::newRow("an A2B offset beyond the bus")
            << codes::teska2b << QByteArray("node:\n  upstream_channel_offset: 40\n")
            << "node.upstream_channel_offset: 40 is outside 0 to 31";
        QTest::newRow("the last A2B slot")
            << codes::teska2b << QByteArray("monitor:\n  downstream_channel_offset: 31\n") << "";
        // 65536 is 2 to the power of 16, one more than the largest value that 16 bits can hold, so
        // it tests the limit exactly.
        QTest::newRow("an interval beyond 16 bits")
            << codes::teskkelder3 << QByteArray("reporting:\n  temperature_interval_ms: 65536\n")
            << "reporting.temperature_interval_ms: 65536 is outside 0 to 65535";
        // A word that is not among the options gets a message of its own instead of a range.
        QTest::newRow("an unknown link speed") << codes::teskkelder2 << QByteArray("eth_t1s_1:\n  link_speed: banana\n")
                                               << "eth_t1s_1.link_speed: Invalid option: banana";
    }

    void an_import_is_checked_against_the_forms()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, text);
        QFETCH(QString, refusal);
        QTemporaryDir folder;
        const QString path = folder.filePath("media.yml");
        QFile file(path);
        // write() returns the number of bytes taken, so a failed or short write stops the test
        // here and is not mistaken for a refused import.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        // Closing flushes the text to disk before the import opens the same path.
        file.close();
        // Has to exist before the import runs, since it answers the dialogs that would otherwise
        // wait for a user.
        zar::test_support::scripted_dialogs dialogs;
        zar::zel::main_window window{nullptr, zar::test_support::without_devices()};
        shown_settings shown(zar::test_support::block_device(code, zar::test_support::tesk_media_block(code)));
        // A copy taken before the import, so that it keeps the old values whatever happens to the
        // tree.
        const value before = shown.tree();
        // Queues the answer to the file dialog, so the import picks the file written above.
        dialogs.file_names.push_back(path);
        zar::zel::import_settings(&window, window, *shown.device, *shown.root->settings, shown.tree(), *shown.root);
        if (refusal.isEmpty()) {
            // An accepted file shows one dialog, the choice of the file. A second one would be an
            // error message.
            QCOMPARE(dialogs.seen.size(), 1);
            // The value in an accepted row must differ from the factory value, or the tree would
            // stay equal and this check would fail.
            QVERIFY(shown.tree() != before);
            return;
        }
        QCOMPARE(dialogs.seen.size(), 2);
        // Entry 0 is the file choice, so the refusal is entry 1. The count is compared first so
        // that this index exists.
        QCOMPARE(dialogs.seen[1].text, "Failed to import settings, invalid value\n" + refusal);
        // A refused file must leave the whole tree as it was, with no part of it written before
        // the bad value was found.
        QVERIFY(shown.tree() == before);
    }

    void the_reporting_page_offers_temperature_only()
    {
        shown_settings shown(media_factory_tree(codes::teska2b), codes::teska2b);
        zar::zel::generic_setting* reporting = shown.show("Reporting");
        // The card is the form of the page's first section. It is reached from the section's
        // widget, so the page has to be shown before this.
        auto* card = static_cast<zar::zel::form*>(
            static_cast<zar::zel::settings_page*>(reporting->widget)->sections().front()->form());
        // Comparing the complete list also proves that no other kind of report is offered on this
        // model.
        QCOMPARE(zar::test_support::card_rows(*card), QStringList{"Temperature Reporting"});
        auto* interval =
            zar::test_support::find_widget<QLineEdit>(reporting, {"Temperature Reporting", "Interval (ms)"});
        // The factory interval of 1000 ms must reach the box, which shows that the nested row
        // reads the reporting settings.
        QCOMPARE(interval->text(), QString("1000"));
    }
};

ZAR_QTEST(tesk_media_pages_test)
#include "tesk_media_pages_test.moc"
