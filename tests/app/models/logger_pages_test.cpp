/*
 * Checks which sections, networks, ports and optional rows the settings pages of four loggers show
 * for a given settings tree. A test takes the tree decoded from a block of zeros, erases fields
 * from it where it needs to, wraps it in a device and builds the page through shown_settings, or
 * through morvane2_page when it has to choose the variant. It then looks sections up by id and
 * compares their lists and pointers with literal expectations. Where a pointer is compared with an
 * address in the tree, the test proves that the section works on the device's own record and not
 * on a copy.
 */
#include "app/editor/device_settings.hpp"
#include "app/editor/net_enables_settings.hpp"
#include "app/models/teskmorvane2_settings.hpp"
#include "app/networks/ethernet2_settings.hpp"
#include "app/networks/iso15765.hpp"
#include "app/networks/sfp_port_settings.hpp"
#include "app/sections/cmp_protocol.hpp"
#include "app/sections/tesk_gptp.hpp"
#include "app/sections/time_sync_settings.hpp"
#include "app/taps/multitap_settings.hpp"
#include "app/terminations/can_terminations.hpp"
#include "core/settings/settings_code.hpp"
#include "tests/app/support/block_settings.hpp"
#include "tests/app/support/fake_disk_formatter.hpp"
#include "tests/app/support/network_names.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/settings_device.hpp"
#include "tests/app/support/shown_settings.hpp"

#include <QLabel>
#include <QTest>
#include <map>
#include <memory>
#include <string>

using zar::core::value;
namespace codes = zar::core::settings_codes;

namespace {

// The tree each logger's layout decodes from a block of zeros: every field of the layout.
value layout_tree(int code)
{
    // The block length in bytes for each logger. The lookup uses at(), so a code without an entry
    // throws instead of decoding a block of the wrong length.
    static const std::map<int, std::size_t> sizes = {
        {codes::tesksennet, 776}, {codes::tesksennet2, 1210}, {codes::teskmorvane, 1026}, {codes::teskmorvane2, 2400}};
    return zar::test_support::block_settings(code, std::vector<std::uint8_t>(sizes.at(code), 0)).cache;
}

// Erases top-level fields only. A field inside a record, such as frame_packer_stream_enabled in
// flags, has to be erased by hand, as the_sennet_2_without_the_stream_flag_has_no_stream_rows
// does.
value logger_tree_without(int code, const QStringList& fields)
{
    value tree = layout_tree(code);
    for (const QString& field : fields)
        tree.get_object().erase(field.toStdString());
    return tree;
}

// A logger over `tree`, with its disk when `disks` is set.
std::unique_ptr<zar::core::device> logger(int code, value tree, bool disks)
{
    // The tree is moved into the device, so a test that compares addresses has to take them from
    // the device's page and not from the tree it passed in. The disk comes from a separate
    // component and not from the tree: Storage Disk is expected where both the formatter and the
    // disk field are there, and the rows that erase disk lose the section although the formatter
    // is still attached.
    auto device = zar::test_support::settings_device(code, std::move(tree));
    if (disks)
        device->add_component(std::make_unique<zar::test_support::fake_disk_formatter>(
            zar::core::disk_details{0, 0, {zar::test_support::ready_disk(1953525168)}}));
    return device;
}

// Lists the direct children only, in the order the page holds them, so that comparing the result
// checks order as well as presence. Settings nested inside a section do not appear.
QStringList logger_child_ids(const zar::zel::generic_setting& root)
{
    QStringList ids;
    for (const auto& child : root.children)
        ids << QString::fromStdString(child->id);
    return ids;
}

const QString logger_kline = "ISO9141/KeyWord 2000/K-Line ";

// The Morvane 2's sections after its variant's networks.
QStringList logger_morvane2_tail()
{
    // Both variants end with the same 17 sections: two SFP ports, four K-lines and eleven general
    // ones. Keeping them in one place means that a section added to the end of the page is entered
    // once for the two tests that use this list.
    return QStringList{"SFP Ethernet 01", "SFP Ethernet 02"} + zar::test_support::numbered_names(logger_kline, 1, 4) +
           QStringList{"ISO15765-2",       "Time Sync ZAR Hardware",
                       "CAN Terminations", "Ethernet gPTP",
                       "Storage Disk",     "Performance Tests",
                       "Logger Settings",  "Reporting",
                       "Ethernet Tap",     "Capture Module Protocol (CMP)",
                       "Network Enables"};
}

// The Morvane 2 page of either variant over a full tree, drawn as the device view draws it.
struct morvane2_page {
    // Builds the page class directly, since the variant is an argument of its constructor. The
    // default tree is decoded anew for each page, so one test's page cannot change the tree of
    // another. The device gets a disk, so that the list of sections includes Storage Disk.
    explicit morvane2_page(std::uint32_t variant, value tree = layout_tree(codes::teskmorvane2))
        : device(logger(codes::teskmorvane2, std::move(tree), true)), page(device.get(), variant)
    {
        page.init_ui(nullptr);
    }

    // The page holds a raw pointer to the device. Members are built in the order of their
    // declaration and destroyed in reverse, so the device has to stay above the page to exist
    // before it and outlive it.
    std::unique_ptr<zar::core::device> device;
    zar::zel::teskmorvane2_settings page;
};

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each row
// added there. Each run builds its own device and page, so rows share no settings and can run
// alone or in any order.
class logger_pages_test : public QObject {
    Q_OBJECT

private slots:
    // Each logger has a row over its full tree and one with optional fields erased. Comparing the
    // two shows which sections depend on a field and which are shown regardless. The network count
    // is the same in both rows of a logger: a section that disappears does not take its network
    // off the page's list.
    void each_page_holds_its_sections_in_order_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("networks");
        const QStringList sennet_can = {"DW CAN 01", "DW CAN 02", "DW CAN 03", "DW CAN 04", "DW CAN 05", "DW CAN 08"};
        // The braces turn the code into an int, the type of its column. Qt Test checks the type of
        // every value streamed into a row against the type given to addColumn.
        QTest::newRow("Sennet") << int{codes::tesksennet} << QStringList{}
                                << sennet_can +
                                       QStringList{"Selectable Network", "Ethernet 01", "Ethernet 02", "LIN 01",
                                                   logger_kline + "01"} +
                                       zar::test_support::numbered_names("AE ", 1, 12) +
                                       QStringList{
                                           "ISO15765-2",   "Ethernet gPTP",   "Performance Tests",      "Reporting",
                                           "Storage Disk", "Logger Settings", "Time Sync ZAR Hardware", "MISC IO",
                                           "Ethernet Tap", "Network Enables"}
                                << 32;
        // Of 33 sections 26 remain. Both Ethernet ports, LIN 01, the K-line, ISO15765-2, Ethernet
        // gPTP and Storage Disk go with their fields. Selectable Network, Performance Tests,
        // Reporting, Logger Settings, Time Sync and MISC IO stay although fields of theirs are
        // erased too, and AE 05 stays without ae_5.
        QTest::newRow("Sennet without its optional fields")
            << int{codes::tesksennet}
            << QStringList{"ethernet_1",
                           "ethernet_2",
                           "lin_1",
                           "kline_1",
                           "iso15765_offset",
                           "disk",
                           "ae_general",
                           "logger",
                           "time_sync",
                           "enable_latency_test",
                           "enable_performance_blast_test",
                           "can_switch_mode",
                           "dwcan_6",
                           "swcan_1",
                           "reporting",
                           "ae_5",
                           "eth_gptp",
                           "misc_io_initial_latch"}
            << sennet_can + QStringList{"Selectable Network"} + zar::test_support::numbered_names("AE ", 1, 12) +
                   QStringList{"Performance Tests", "Reporting",    "Logger Settings", "Time Sync ZAR Hardware",
                               "MISC IO",           "Ethernet Tap", "Network Enables"}
            << 32;
        const QStringList sennet2_networks =
            zar::test_support::numbered_names("DW CAN ", 1, 8) + QStringList{"LIN 01", "LIN 02"};
        // There is no Storage Disk here even though the device has a disk, and no Logger Settings
        // or Time Sync either: these are not sections of this page.
        QTest::newRow("Sennet 2") << int{codes::tesksennet2} << QStringList{}
                                  << sennet2_networks +
                                         QStringList{"Ethernet 10G 01", "Ethernet 10G 02", "Ethernet 10G 03",
                                                     "Ethernet Tap"} +
                                         zar::test_support::numbered_names("AE ", 1, 16) +
                                         QStringList{"ISO15765-2",     "CAN Terminations",
                                                     "Ethernet gPTP",  "Performance Tests",
                                                     "Reporting",      "Capture Module Protocol (CMP)",
                                                     "Network Enables"}
                                  << 34;
        // All sixteen AE ports stay without ae_general. Unlike on the Sennet, the Ethernet Tap,
        // Performance Tests and Reporting sections disappear, so a rule for optional sections
        // cannot be carried over from one logger to the other.
        QTest::newRow("Sennet 2 without its optional fields")
            << int{codes::tesksennet2} << QStringList{"ethernet_10g_3",
                                                      "ae_general",
                                                      "iso15765_offset",
                                                      "can_terminations_1",
                                                      "enable_performance_blast_test",
                                                      "flags",
                                                      "reporting",
                                                      "eth_gptp",
                                                      "cmp_global"}
            << sennet2_networks + QStringList{"Ethernet 10G 01", "Ethernet 10G 02"} +
                   zar::test_support::numbered_names("AE ", 1, 16) + QStringList{"Network Enables"}
            << 34;
        // The numbering jumps from DW CAN 05 to DW CAN 08 on purpose, as it does on the Sennet.
        // The names follow the networks and not a running count, so numbered_names cannot produce
        // this list.
        const QStringList morvane_networks = {"DW CAN 01", "DW CAN 02", "DW CAN 03", "DW CAN 04",
                                              "DW CAN 05", "DW CAN 08", "LIN 01",    logger_kline + "01"};
        QTest::newRow("Morvane") << int{codes::teskmorvane} << QStringList{}
                                 << morvane_networks + QStringList{"AE 01",
                                                                   "AE 02",
                                                                   "SFP Ethernet 01",
                                                                   "SFP Ethernet 02",
                                                                   "ISO15765-2",
                                                                   "CAN Terminations",
                                                                   "Ethernet gPTP",
                                                                   "Ethernet Tap",
                                                                   "Performance Tests",
                                                                   "Reporting",
                                                                   "Logger Settings",
                                                                   "Storage Disk",
                                                                   "Time Sync ZAR Hardware",
                                                                   "Capture Module Protocol (CMP)",
                                                                   "Network Enables"}
                                 << 20;
        // Here each port follows its own record: without ethernet_1 only SFP Ethernet 02 is left,
        // and without ae_2 only AE 01. On the Sennet, by contrast, AE 05 is expected even when
        // ae_5 is missing.
        QTest::newRow("Morvane without its optional fields")
            << int{codes::teskmorvane}
            << QStringList{"iso15765_offset",
                           "can_terminations_1",
                           "enable_performance_blast_test",
                           "flags",
                           "logger",
                           "disk",
                           "time_sync",
                           "ethernet_1",
                           "ae_2",
                           "reporting",
                           "eth_gptp",
                           "cmp_stream_data"}
            << morvane_networks + QStringList{"AE 01", "SFP Ethernet 02", "Ethernet Tap", "Network Enables"} << 20;
        // The LIN networks of variant 0 are not in one run: LIN 01 to 06 come before the AE ports
        // and LIN 07 to 16 after them. The row below therefore adds the second group between this
        // list and the common tail.
        const QStringList morvane2_head = QStringList{"DW CAN 01"} + zar::test_support::numbered_names("LIN ", 1, 6) +
                                          zar::test_support::numbered_names("AE ", 1, 8);
        const QStringList morvane2_tail = logger_morvane2_tail();
        QTest::newRow("Morvane 2, variant 0")
            << int{codes::teskmorvane2} << QStringList{}
            << morvane2_head + zar::test_support::numbered_names("LIN ", 7, 16) + morvane2_tail << 43;
        // The AE sections do not take their numbers from the field names: without eth_t1_2 the
        // page loses AE 02, and without eth_t1s_3 it loses AE 05. Erasing kline_4 removes the
        // fourth K-line and leaves the first three.
        QTest::newRow("Morvane 2 without its optional fields")
            << int{codes::teskmorvane2} << QStringList{"eth_t1_2",  "eth_t1s_3",
                                                       "kline_4",   "iso15765_offset",
                                                       "time_sync", "can_terminations_1",
                                                       "disk",      "enable_performance_blast_test",
                                                       "flags",     "logger",
                                                       "reporting", "eth_gptp",
                                                       "cmp_global"}
            << QStringList{"DW CAN 01"} + zar::test_support::numbered_names("LIN ", 1, 6) +
                   QStringList{"AE 01", "AE 03", "AE 04"} + zar::test_support::numbered_names("AE ", 6, 8) +
                   zar::test_support::numbered_names("LIN ", 7, 16) +
                   QStringList{"SFP Ethernet 01", "SFP Ethernet 02"} +
                   zar::test_support::numbered_names(logger_kline, 1, 3) +
                   QStringList{"Ethernet Tap", "Network Enables"}
            << 43;
    }

    // The device is built with a disk in every row, so that a missing Storage Disk can only be due
    // to the tree or to the page itself.
    void each_page_holds_its_sections_in_order()
    {
        QFETCH(int, code);
        QFETCH(QStringList, missing);
        QFETCH(QStringList, ids);
        QFETCH(int, networks);
        zar::test_support::shown_settings shown(logger(code, logger_tree_without(code, missing), true));
        // The root is dereferenced from here on, so a logger without a page has to stop the test
        // at this point.
        QVERIFY(shown.root != nullptr);
        QCOMPARE(logger_child_ids(*shown.root), ids);
        QCOMPARE(shown.root->networks().size(), static_cast<std::size_t>(networks));
        auto* enables = static_cast<zar::zel::net_enables_settings*>(shown.root->find("Network Enables"));
        // The enables section has to offer exactly the networks of its page, in the same order. A
        // network added to only one of the two lists fails here even when the count above is
        // right.
        QCOMPARE(enables->networks, shown.root->networks());
        // A section can be a child of the root and still not be reachable, so each id is also
        // looked for among the viewer's pages. The message names the one that is missing.
        for (const QString& page : ids)
            QVERIFY2(shown.viewer.pages().contains(page), qPrintable(page));
    }

    // Variant 1 replaces LIN 07 to 16 with DW CAN 02 to 04, AE 09 and AE 10. Ten networks go and
    // five come, which turns the 43 networks of variant 0 into 38.
    void the_morvane_2_with_its_can_variant()
    {
        morvane2_page variant(1);
        const QStringList ids = QStringList{"DW CAN 01"} + zar::test_support::numbered_names("LIN ", 1, 6) +
                                zar::test_support::numbered_names("AE ", 1, 8) +
                                QStringList{"DW CAN 02", "DW CAN 03", "DW CAN 04", "AE 09", "AE 10"} +
                                logger_morvane2_tail();
        QCOMPARE(logger_child_ids(variant.page), ids);
        QCOMPARE(variant.page.networks().size(), std::size_t{38});
    }

    // The expected pairs are written as text, so that a failure prints readable names and not
    // network numbers. An empty list is an expectation too: such a page must declare no shared
    // pins at all.
    void each_kline_shares_its_pin_with_the_lin_of_its_number_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("pairs");
        const auto kline_lin = [](int n) {
            const QString number = QString("%1").arg(n, 2, 10, QChar('0'));
            return "K-Line " + number + "/LIN " + number;
        };
        QTest::newRow("Sennet") << int{codes::tesksennet} << QStringList{kline_lin(1)};
        // No K-line forms: its K-line records travel through YAML only.
        QTest::newRow("Sennet 2") << int{codes::tesksennet2} << QStringList{};
        QTest::newRow("Morvane") << int{codes::teskmorvane} << QStringList{kline_lin(1)};
        // The Morvane 2 has sixteen LIN networks in this variant but only four K-lines, so LIN 05
        // and above share no pin.
        QTest::newRow("Morvane 2") << int{codes::teskmorvane2}
                                   << QStringList{kline_lin(1), kline_lin(2), kline_lin(3), kline_lin(4)};
    }

    void each_kline_shares_its_pin_with_the_lin_of_its_number()
    {
        QFETCH(int, code);
        QFETCH(QStringList, pairs);
        zar::test_support::shown_settings shown(logger(code, layout_tree(code), false));
        auto* enables = static_cast<zar::zel::net_enables_settings*>(shown.root->find("Network Enables"));
        QStringList paired;
        // Only the last two characters of the K-line's network name are used, because that name
        // differs from the short form in the expected text. The LIN name is taken whole. A pair
        // given in the order LIN, K-line would therefore fail the comparison.
        for (const auto& [kline, lin] : enables->shared_pins) {
            const QString kline_name = QString::fromStdString(zar::core::cm_net_name(kline));
            paired << "K-Line " + kline_name.right(2) + "/" + QString::fromStdString(zar::core::cm_net_name(lin));
        }
        QCOMPARE(paired, pairs);
    }

    void the_morvanes_sfp_ports_follow_their_records_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("Morvane") << int{codes::teskmorvane};
        QTest::newRow("Morvane 2") << int{codes::teskmorvane2};
    }

    // Both Morvanes run through the same checks, so their SFP ports have to use the same field
    // names, link speeds and T1S options.
    void the_morvanes_sfp_ports_follow_their_records()
    {
        QFETCH(int, code);
        zar::test_support::shown_settings shown(logger(code, layout_tree(code), false));
        // Row n holds the fields of port n + 1: for n = 0 the section "SFP Ethernet 01" works on
        // ethernet_1 and takes its T1S settings from sfp_t1s_1.
        const char* const fields[][2] = {{"ethernet_1", "sfp_t1s_1"}, {"ethernet_2", "sfp_t1s_2"}};
        for (int n = 0; n < 2; ++n) {
            const std::string id = "SFP Ethernet 0" + std::to_string(n + 1);
            // The dynamic cast gives null both for a missing section and for one of another type.
            // The id in the message tells which of the two ports failed.
            auto* port = dynamic_cast<zar::zel::sfp_port_settings*>(shown.root->find(id));
            QVERIFY2(port != nullptr, id.c_str());
            QCOMPARE(port->port_field, std::string(fields[n][0]));
            // Addresses are compared here, not contents. In a tree decoded from zeros the two port
            // records could well be equal, so comparing their contents would not notice a section
            // bound to the wrong port.
            QCOMPARE(port->generic_setting::value.get(), &shown.tree().at(fields[n][0]));
            QCOMPARE(port->settings, shown.root->settings);
            QCOMPARE(port->port_link_speeds, QStringList({"Auto Negotiation", "10Mbps, Full Duplex",
                                                          "100Mbps, Full Duplex", "1Gbps, Full Duplex"}));
            QCOMPARE(port->t1s, &shown.tree().at(fields[n][1]));
            QCOMPARE(port->t1s_options, 31);
        }
    }

    // The expected list starts with the entry "Disabled", then gives the Ethernet ports and then
    // the AE ports, and its order counts. The variant matters for the Morvane 2 rows only; the
    // other loggers carry 0 to fill the column. Several masters are allowed on the Sennet 2 alone.
    void gptp_offers_each_page_its_ethernet_and_ae_ports_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<bool>("multi_master");
        const QStringList ethernet = {"Disabled", "Ethernet 01", "Ethernet 02"};
        // Ethernet DAQ is no gPTP port.
        QTest::newRow("Sennet") << int{codes::tesksennet} << 0
                                << ethernet + zar::test_support::numbered_names("AE ", 1, 12) << false;
        QTest::newRow("Sennet 2") << int{codes::tesksennet2} << 0
                                  << ethernet + QStringList{"Ethernet 03"} +
                                         zar::test_support::numbered_names("AE ", 1, 16)
                                  << true;
        QTest::newRow("Morvane") << int{codes::teskmorvane} << 0 << ethernet + QStringList{"AE 01", "AE 02"} << false;
        QTest::newRow("Morvane 2, variant 0")
            << int{codes::teskmorvane2} << 0 << ethernet + zar::test_support::numbered_names("AE ", 1, 8) << false;
        QTest::newRow("Morvane 2, variant 1")
            << int{codes::teskmorvane2} << 1 << ethernet + zar::test_support::numbered_names("AE ", 1, 10) << false;
    }

    void gptp_offers_each_page_its_ethernet_and_ae_ports()
    {
        QFETCH(int, code);
        QFETCH(int, variant);
        QFETCH(QStringList, ports);
        QFETCH(bool, multi_master);
        zar::test_support::shown_settings shown(logger(code, layout_tree(code), false));
        // Built in every row, also for the other loggers, so that it lives as long as the page
        // pointer below, which refers to it for the Morvane 2. That logger's page has to come from
        // here because shown_settings is given no variant.
        morvane2_page morvane2(static_cast<std::uint32_t>(variant));
        zar::zel::device_settings* page = code == codes::teskmorvane2 ? &morvane2.page : shown.root.get();
        auto* gptp = static_cast<zar::zel::tesk_gptp*>(page->find("Ethernet gPTP"));
        QVERIFY(gptp != nullptr);
        QStringList offered;
        for (const std::string& port : gptp->ports)
            offered << QString::fromStdString(port);
        QCOMPARE(offered, ports);
        QCOMPARE(gptp->multi_master_allowed, multi_master);
        // The section has to be bound to the eth_gptp record of the same page that it was found
        // on, which for the Morvane 2 is the separately built one.
        QCOMPARE(gptp->generic_setting::value.get(), &page->generic_setting::value->at("eth_gptp"));
    }

    // The Sennet has no row because its page has no CMP section. The captured networks are fewer
    // than those of the page: 29 of 34 on the Sennet 2, 14 of 20 on the Morvane and 29 of 43 on
    // the Morvane 2. No K-line is among them.
    void cmp_streams_out_of_both_ethernet_ports_over_the_page_networks_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("captured");
        const QStringList ethernet = {"Ethernet 01", "Ethernet 02"};
        QTest::newRow("Sennet 2") << int{codes::tesksennet2}
                                  << zar::test_support::numbered_names("DW CAN ", 1, 8) +
                                         QStringList{"LIN 01", "LIN 02"} +
                                         zar::test_support::numbered_names("AE ", 1, 16) + ethernet +
                                         QStringList{"Ethernet 03"};
        QTest::newRow("Morvane") << int{codes::teskmorvane}
                                 << zar::test_support::numbered_names("DW CAN ", 1, 5) +
                                        QStringList{"DW CAN 08", "LIN 01", "AE 01", "AE 02"} + ethernet +
                                        zar::test_support::numbered_names("I2C ", 1, 3);
        QTest::newRow("Morvane 2, variant 0")
            << int{codes::teskmorvane2}
            << QStringList{"DW CAN 01"} + zar::test_support::numbered_names("LIN ", 1, 16) +
                   zar::test_support::numbered_names("AE ", 1, 8) + ethernet +
                   zar::test_support::numbered_names("I2C ", 1, 2);
    }

    void cmp_streams_out_of_both_ethernet_ports_over_the_page_networks()
    {
        QFETCH(int, code);
        QFETCH(QStringList, captured);
        zar::test_support::shown_settings shown(logger(code, layout_tree(code), false));
        auto* cmp = static_cast<zar::zel::cmp_protocol*>(shown.show("Capture Module Protocol (CMP)"));
        QVERIFY(cmp != nullptr);
        // The outputs are the same two ports for each logger here. On the Sennet 2, Ethernet 03
        // can be captured but is not offered as an output.
        QCOMPARE(cmp->output_interface->options, std::vector<std::string>({"Ethernet 01", "Ethernet 02"}));
        // No embedded Linux system: no warning about its configuration port.
        QVERIFY(cmp->linux_warning == nullptr || cmp->linux_warning->isHidden());
        QCOMPARE(zar::test_support::network_names(cmp->networks()), captured);
    }

    // The number of terminations and the networks for time sync have to agree: one CAN network
    // gives one termination, and DW CAN 01 to 04 give four.
    void the_morvane_2_variant_chooses_its_can_networks_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("terminations");
        QTest::addColumn<QStringList>("time_sync");
        QTest::newRow("variant 0") << 0 << 1 << QStringList{"DW CAN 01"};
        QTest::newRow("variant 1") << 1 << 4 << zar::test_support::numbered_names("DW CAN ", 1, 4);
        // A device without a variant record answers 2: any nonzero variant is the CAN one.
        QTest::newRow("unknown variant") << 2 << 4 << zar::test_support::numbered_names("DW CAN ", 1, 4);
    }

    // The variant is handed straight to the page, so a value such as 2 can be tried without a
    // device that reports it.
    void the_morvane_2_variant_chooses_its_can_networks()
    {
        QFETCH(int, variant);
        QFETCH(int, terminations);
        QFETCH(QStringList, time_sync);
        morvane2_page shown(static_cast<std::uint32_t>(variant));
        QCOMPARE(static_cast<zar::zel::can_terminations*>(shown.page.find("CAN Terminations"))->count, terminations);
        QStringList offered;
        for (const zar::core::cm_net net :
             static_cast<zar::zel::time_sync_settings*>(shown.page.find("Time Sync ZAR Hardware"))->networks)
            offered << QString::fromStdString(zar::core::cm_net_name(net));
        QCOMPARE(offered, time_sync);
    }

    // AE 01 stands for the ports with a spoofing record and AE 03 for those with T1S settings. The
    // records are numbered by kind and not by port: AE 03 is the third AE port, but it uses t1s_1.
    // Its one link speed is 10Mbps, Half Duplex, while AE 01 offers 100Mbps and 1Gbps.
    void the_morvane_2_ae_ports_spoof_only_with_their_records()
    {
        morvane2_page full(0);
        auto* ae_1 = static_cast<zar::zel::ethernet2_settings*>(full.page.find("AE 01"));
        QCOMPARE(ae_1->spoof_address, &full.page.generic_setting::value->at("ae_1").at("spoof_addr"));
        QCOMPARE(ae_1->link_speeds, QStringList({"Auto Negotiation", "100Mbps, Full Duplex", "1Gbps, Full Duplex"}));
        auto* ae_3 = static_cast<zar::zel::ethernet2_settings*>(full.page.find("AE 03"));
        QCOMPARE(ae_3->link_speeds, QStringList({"10Mbps, Half Duplex"}));
        QCOMPARE(ae_3->t1s, &full.page.generic_setting::value->at("t1s_1"));
        QCOMPARE(ae_3->t1s_options, 127);

        // Without ae_1 the port keeps its section and loses only its spoofing part. Both the
        // pointer to the address and the checkbox have to be null, so code that uses either one
        // must check it first.
        morvane2_page without(0, logger_tree_without(codes::teskmorvane2, {"ae_1"}));
        auto* bare = static_cast<zar::zel::ethernet2_settings*>(without.page.find("AE 01"));
        QVERIFY(bare != nullptr);
        QVERIFY(bare->spoof_address == nullptr);
        QVERIFY(bare->mac_spoofing_enable == nullptr);
    }

    // The tap page names its ports as the other sections do, while their flags lie in the record
    // of each port. AE 03, for example, takes its flags from eth_t1s_1.
    void the_morvane_2_taps_six_ports_in_eight_pairs()
    {
        morvane2_page shown(0);
        auto* taps = static_cast<zar::zel::multitap_settings*>(shown.page.find("Ethernet Tap"));
        const char* const ports[] = {"Ethernet 01", "Ethernet 02", "AE 01", "AE 02", "AE 03", "AE 04"};
        for (const char* port : ports)
            QVERIFY2(taps->find_port(port) != nullptr, port);
        QCOMPARE(taps->find_port("AE 03")->flags,
                 &shown.page.generic_setting::value->at("eth_t1s_1").at("extended_flags"));
        // Not every port can be paired with every other: Ethernet 01 has three partners out of the
        // five other ports.
        QCOMPARE(taps->find_port("Ethernet 01")->partners, std::vector<std::string>({"Ethernet 02", "AE 01", "AE 03"}));
        // The pair is asked for in reverse on purpose. The entry found still has Ethernet 01 as
        // its first port, so the lookup accepts either order, while first_dest and second_dest
        // belong to the order stored in the entry and not to the order of the question.
        const zar::zel::multitap_settings::tap_entry* cross = taps->find_tap("AE 03", "Ethernet 01");
        QVERIFY(cross != nullptr);
        QCOMPARE(cross->first->name, std::string("Ethernet 01"));
        QCOMPARE(cross->first_dest, 2);
        QCOMPARE(cross->second_dest, 0);
        QCOMPARE(cross->options, 6);
        // Both names are ports of this page, so null here means that the two cannot be tapped
        // together, not that a port is unknown.
        QVERIFY(taps->find_tap("AE 03", "AE 04") == nullptr);
    }

    // The frame packer has two layers: its own enable, and the stream rows, which also need the
    // stream settings record. The second row erases just that record, so the packer has to stay
    // while the stream rows go.
    void the_sennet_2_frame_packer_needs_the_third_port_and_its_stream_fields_data()
    {
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<bool>("packer");
        QTest::addColumn<bool>("stream");
        QTest::newRow("all fields") << QStringList{} << true << true;
        QTest::newRow("no stream settings") << QStringList{"frame_packer_stream_settings_10g_1"} << true << false;
    }

    void the_sennet_2_frame_packer_needs_the_third_port_and_its_stream_fields()
    {
        QFETCH(QStringList, missing);
        QFETCH(bool, packer);
        QFETCH(bool, stream);
        zar::test_support::shown_settings shown(
            logger(codes::tesksennet2, logger_tree_without(codes::tesksennet2, missing), false));
        auto* third = static_cast<zar::zel::ethernet2_settings*>(shown.root->find("Ethernet 10G 03"));
        // A row that is not offered is a null pointer. The two stream rows are checked separately,
        // since they have to appear and disappear together.
        QCOMPARE(third->frame_packer_enable != nullptr, packer);
        QCOMPARE(third->stream_enable != nullptr, stream);
        QCOMPARE(third->stream_dest_mac != nullptr, stream);
        // The first two 10G ports never get a packer in either row, although the name of the
        // stream settings record ends in 10g_1.
        for (const char* first : {"Ethernet 10G 01", "Ethernet 10G 02"})
            QVERIFY(static_cast<zar::zel::ethernet2_settings*>(shown.root->find(first))->frame_packer_enable ==
                    nullptr);
    }

    // The stream rows need the flag as well as the settings record. Here the record is still in
    // the tree and only the flag inside flags is erased; the rows have to disappear all the same,
    // and the packer's own enable has to stay.
    void the_sennet_2_without_the_stream_flag_has_no_stream_rows()
    {
        value tree = layout_tree(codes::tesksennet2);
        tree.at("flags").get_object().erase("frame_packer_stream_enabled");
        zar::test_support::shown_settings shown(logger(codes::tesksennet2, std::move(tree), false));
        auto* third = static_cast<zar::zel::ethernet2_settings*>(shown.root->find("Ethernet 10G 03"));
        QVERIFY(third->frame_packer_enable != nullptr);
        QVERIFY(third->stream_enable == nullptr);
    }

    // DW CAN 06 and 07 are offered although they have no section of their own on this page, so the
    // list cannot be made from the section ids. It has 20 entries, eight CAN and twelve AE
    // networks, and leaves out LIN and Ethernet.
    void the_sennet_time_sync_offers_its_can_and_ae_networks()
    {
        zar::test_support::shown_settings shown(logger(codes::tesksennet, layout_tree(codes::tesksennet), false));
        QStringList offered;
        for (const zar::core::cm_net net :
             static_cast<zar::zel::time_sync_settings*>(shown.root->find("Time Sync ZAR Hardware"))->networks)
            offered << QString::fromStdString(zar::core::cm_net_name(net));
        QCOMPARE(offered, QStringList({"DW CAN 01", "DW CAN 02", "DW CAN 03", "DW CAN 04", "DW CAN 05", "DW CAN 06",
                                       "DW CAN 07", "DW CAN 08"}) +
                              zar::test_support::numbered_names("AE ", 1, 12));
    }

    void only_the_sennet_takes_no_negative_iso15765_shift_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("unsigned_offset");
        QTest::newRow("Sennet") << int{codes::tesksennet} << true;
        QTest::newRow("Sennet 2") << int{codes::tesksennet2} << false;
        QTest::newRow("Morvane") << int{codes::teskmorvane} << false;
        QTest::newRow("Morvane 2") << int{codes::teskmorvane2} << false;
    }

    // The test offers a shift of -1 to the row and looks only at whether it is refused: the Sennet
    // must refuse it and the other three loggers must take it.
    void only_the_sennet_takes_no_negative_iso15765_shift()
    {
        QFETCH(int, code);
        QFETCH(bool, unsigned_offset);
        zar::test_support::shown_settings shown(logger(code, layout_tree(code), false));
        auto* section = static_cast<zar::zel::generic_setting*>(shown.root->find("ISO15765-2"));
        QVERIFY(section != nullptr);
        // The shift has to stay the first child of its section. The cast does not check the type,
        // so a row put in front of it would be taken for the shift.
        auto* row = static_cast<zar::zel::iso15765_offset*>(section->children.front().get());
        // An unsigned field refuses a negative shift on import.
        QCOMPARE(zar::test_support::refusal(*row, zar::core::value(std::int64_t{-1})).has_value(), unsigned_offset);
    }

    // These are the sections that the page shows even when their fields are missing, so opening
    // them must cope with the gaps. The Morvane row erases the records of both SFP ports and both
    // AE ports and still expects the tap page to open.
    void always_shown_sections_open_over_missing_fields_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QStringList>("pages");
        QTest::newRow("Sennet")
            << int{codes::tesksennet}
            << QStringList{"ae_general",           "ae_5", "time_sync", "logger", "can_switch_mode", "reporting",
                           "misc_io_analog_enable"}
            << QStringList{"Ethernet Tap",
                           "Time Sync ZAR Hardware",
                           "Logger Settings",
                           "Selectable Network",
                           "Performance Tests",
                           "Reporting",
                           "MISC IO"};
        QTest::newRow("Morvane") << int{codes::teskmorvane} << QStringList{"ethernet_1", "ethernet_2", "ae_1", "ae_2"}
                                 << QStringList{"Ethernet Tap"};
    }

    void always_shown_sections_open_over_missing_fields()
    {
        QFETCH(int, code);
        QFETCH(QStringList, missing);
        QFETCH(QStringList, pages);
        zar::test_support::shown_settings shown(logger(code, logger_tree_without(code, missing), false));
        // A copy of the whole tree, taken after the page is built, so that the comparison at the
        // end covers just what opening the sections does. If one of them filled in a missing field
        // with a default, the tree would differ, and merely looking at a page would count as an
        // edit.
        const value before = shown.tree();
        for (const QString& page : pages)
            QVERIFY2(shown.show(qPrintable(page)) != nullptr, qPrintable(page));
        QCOMPARE(shown.tree(), before);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the code that moc generates for it has to be
// included below, after the complete class. Without that include its meta-object is undefined at
// link time.
ZAR_QTEST(logger_pages_test)
#include "logger_pages_test.moc"
#include "tests/app/support/setting_lookup.hpp"
