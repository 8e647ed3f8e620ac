/*
 * Checks which settings codes get a page from the factory, and how the TOVEN 2 page is put
 * together from the device's settings tree. Most tests start from the default tree, some with
 * fields erased by without(), and let shown_settings build the page over it. They then look at the
 * setting objects below shown.root, at the viewer's page list, or at widgets of pages opened with
 * show(). Edits made through widgets are read back from shown.tree(). The slots ending in _data
 * fill the rows that the slot of the same name fetches.
 */
#include "app/device_view/device_view.hpp"
#include "app/editor/device_settings.hpp"
#include "app/editor/net_enables_settings.hpp"
#include "app/models/toven2_settings.hpp"
#include "app/network_switches/toven2_selectable_network_switch.hpp"
#include "app/sections/text_api.hpp"
#include "app/terminations/dual_multiset_terminations.hpp"
#include "core/device/catalogue/device_catalogue.hpp"
#include "core/settings/settings_code.hpp"
#include "tests/app/support/fake_disk_formatter.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/shown_settings.hpp"

#include <QCheckBox>
#include <QListWidget>
#include <QTest>
#include <set>
#include <string>

using zar::core::value;
using zar::test_support::child_ids;
using zar::test_support::find_setting;
using zar::test_support::settings_device;
using zar::test_support::shown_settings;
using zar::test_support::toven2_default_tree;

namespace {

// Erases keys at the top level of the tree only; a nested field such as one inside "flags" can't
// be removed this way. Each call works on its own tree, so one test's erased fields don't reach
// another.
value without(std::initializer_list<const char*> fields)
{
    value tree = toven2_default_tree();
    for (const char* field : fields)
        tree.get_object().erase(field);
    return tree;
}

// The fields whose sections the page leaves out when they are missing.
const std::initializer_list<const char*> optional_fields = {"ethernet_2", "iso15765_offset", "can_terminations",
                                                            "text_api", "disk"};

// A TOVEN 2 over `tree`, with its one disk when `disks` is set.
std::unique_ptr<zar::core::device> toven2(value tree, bool disks)
{
    auto device = settings_device(0, std::move(tree));
    // The disk is added before any page is built, because the page looks at the device's disks
    // when it decides on the Storage Disk section. With disks false the section is missing even if
    // the tree has its "disk" field.
    if (disks)
        device->add_component(std::make_unique<zar::test_support::fake_disk_formatter>(
            zar::core::disk_details{0, 0, {zar::test_support::ready_disk(1953525168)}}));
    return device;
}

} // namespace

class toven2_page_test : public QObject {
    Q_OBJECT

private slots:
    void the_factory_builds_pages_only_for_codes_that_have_one_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("page");
        // The codes the factory has a row for.
        const std::set<int> with_pages = {0,  3,  4,  5,  6,  7,  9,  10, 11, 12, 13, 14, 15, 16,
                                          17, 18, 19, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
        QTest::newRow("TOVEN 2") << 0 << true;
        // The TOVEN 3 family's codes have a page of their own.
        const std::set<int> other_pages = {zar::core::settings_codes::toven3, zar::core::settings_codes::salk2,
                                           zar::core::settings_codes::orvix_tramel,
                                           zar::core::settings_codes::toven3_flexray,
                                           zar::core::settings_codes::toven3_t1s_lin};
        // Walks the whole device catalogue, so a device added there gets a row by itself, and that
        // row expects no page until its code is put into with_pages. Code 0 is skipped because it
        // already has the row above, and the family codes because their page is of another type.
        for (const auto& [code, info] : zar::core::device_infos()) {
            if (code != 0 && other_pages.count(code) == 0)
                QTest::newRow(info->name) << code << with_pages.contains(code);
        }
    }

    void the_factory_builds_pages_only_for_codes_that_have_one()
    {
        QFETCH(int, code);
        QFETCH(bool, page);
        // Each code is given the TOVEN 2 tree, so the rows differ only in the code, which is what
        // the factory's choice has to depend on.
        auto device = settings_device(code, toven2_default_tree());
        const auto made = zar::zel::device_view::make_settings_gui(device.get());
        QCOMPARE(made != nullptr, page);
        if (code == 0)
            QVERIFY(dynamic_cast<zar::zel::toven2_settings*>(made.get()) != nullptr);
        // The addresses are compared, not the contents: the page has to work on the device's own
        // cache, since edits to a copy would never reach the device. The id and the value are
        // looked at only when a page is expected, because made is null otherwise.
        if (page) {
            QCOMPARE(made->id, std::string("X60001"));
            QCOMPARE(made->generic_setting::value.get(), &zar::test_support::settings_of(*device).cache);
        }
    }

    void the_page_holds_its_sections_in_order_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QStringList>("ids");
        // DW CAN 06 and DW CAN 07 are absent on purpose. Their forms sit inside the Selectable
        // Network page, as the test of the switch page below shows.
        const QStringList networks = {"DW CAN 01",
                                      "DW CAN 02",
                                      "DW CAN 03",
                                      "DW CAN 04",
                                      "DW CAN 05",
                                      "DW CAN 08",
                                      "LIN 01",
                                      "LIN 02",
                                      "LIN 03",
                                      "LIN 04",
                                      "ISO9141/KeyWord 2000/K-Line 01",
                                      "ISO9141/KeyWord 2000/K-Line 02",
                                      "ISO9141/KeyWord 2000/K-Line 03",
                                      "ISO9141/KeyWord 2000/K-Line 04"};
        QTest::newRow("full tree")
            << true
            << QStringList{"Logger Settings"} + networks +
                   QStringList{"Ethernet 01", "ISO15765-2",     "Selectable Network", "CAN Terminations",
                               "Text API",    "Storage Disk",   "Performance Tests",  "Time Sync ZAR Hardware",
                               "MISC IO",     "Network Enables"};
        QTest::newRow("without the optional fields")
            << false
            << QStringList{"Logger Settings"} + networks +
                   QStringList{"Selectable Network", "Performance Tests", "Time Sync ZAR Hardware", "MISC IO",
                               "Network Enables"};
    }

    void the_page_holds_its_sections_in_order()
    {
        QFETCH(bool, full);
        QFETCH(QStringList, ids);
        // The second row drops the fields and the disk together, so Storage Disk is missing there
        // for both reasons. The test of the storage disk page takes the two apart.
        shown_settings shown(full ? toven2(toven2_default_tree(), true) : toven2(without(optional_fields), false));
        QCOMPARE(child_ids(*shown.root), ids);
        // The count is 21 in both rows: the network list stays whole even when ethernet_2 is
        // erased and the Ethernet 01 section is gone.
        QCOMPARE(shown.root->networks().size(), std::size_t{21});
        // A section can be a child of the root and still be missing from the viewer's list, so
        // each title is looked up there too.
        for (const QString& page : ids)
            QVERIFY2(shown.viewer.pages().contains(page), qPrintable(page));
    }

    void the_switch_page_names_its_forms_and_gives_them_their_bits_data()
    {
        QTest::addColumn<bool>("words");
        QTest::newRow("with enable words") << true;
        QTest::newRow("without enable words") << false;
    }

    void the_switch_page_names_its_forms_and_gives_them_their_bits()
    {
        QFETCH(bool, words);
        // Without the three enable fields the forms still have to be built, but with a null
        // network_enable. That is why the bit numbers are compared only when words is true.
        shown_settings shown(words ? toven2_default_tree()
                                   : without({"net_enables_1", "net_enables_2", "net_enables_3"}));
        auto* page = static_cast<zar::zel::toven2_selectable_network_switch*>(shown.root->find("Selectable Network"));
        QVERIFY(page != nullptr);
        const QStringList names = {"DW CAN 06", "DW CAN 07", "LSFT CAN 01", "LSFT CAN 02", "SW CAN 01", "SW CAN 02"};
        // Runs parallel to names: index 2 is LSFT CAN 01 with bit 6, index 3 is LSFT CAN 02 with
        // bit 35. A change of order has to be made in both lists.
        const std::vector<int> bits = {32, 33, 6, 35, 7, 27};
        // QCOMPARE leaves the test when it fails, so the loop below can't index names or bits
        // beyond their six entries.
        QCOMPARE(page->containers.size(), std::size_t{6});
        for (std::size_t i = 0; i < page->containers.size(); ++i) {
            const auto* form = page->containers[i];
            QCOMPARE(QString::fromStdString(form->id), names[static_cast<qsizetype>(i)]);
            QCOMPARE(form->network_enable != nullptr, words);
            if (words)
                QCOMPARE(static_cast<int>(form->net), bits[i]);
        }
    }

    void the_terminations_list_the_two_sets()
    {
        shown_settings shown(toven2_default_tree());
        // The page is opened with show() and not just found, because the test reads its list
        // widgets.
        auto* page = static_cast<zar::zel::dual_multiset_terminations*>(shown.show("CAN Terminations"));
        QVERIFY(page != nullptr && page->list_1 != nullptr && page->list_2 != nullptr);
        const auto texts = [](QListWidget* list) {
            QStringList found;
            for (int i = 0; i < list->count(); ++i)
                found << list->item(i)->text();
            return found;
        };
        // The odd-numbered networks belong to the first set and the even ones to the second. DW
        // CAN 06 and 07 are listed here although they have no sections of their own.
        QCOMPARE(texts(page->list_1), QStringList({"DW CAN 01", "DW CAN 03", "DW CAN 05", "DW CAN 07"}));
        QCOMPARE(texts(page->list_2), QStringList({"DW CAN 02", "DW CAN 04", "DW CAN 06", "DW CAN 08"}));
        QCOMPARE(page->limit, 2);
    }

    void the_text_api_offers_the_uarts_and_four_can_networks()
    {
        shown_settings shown(toven2_default_tree());
        auto* page = static_cast<zar::zel::text_api*>(shown.root->find("Text API"));
        QVERIFY(page != nullptr);
        using zar::core::cm_net;
        // Comparing vectors checks the order as well as the members, so the UARTs have to come
        // first. DW CAN 04 to 07 are not offered.
        QCOMPARE(page->networks, std::vector<cm_net>({cm_net::uart_01, cm_net::uart_02, cm_net::dwcan_01,
                                                      cm_net::dwcan_02, cm_net::dwcan_03, cm_net::dwcan_08}));
    }

    void missing_fields_leave_out_their_forms()
    {
        // Takes one field from each of three kinds of network. DW CAN 04 has to keep its name
        // although DW CAN 03 before it is gone, so names must not be counted from the forms that
        // remain.
        shown_settings shown(without({"dwcan_3", "lin_4", "kline_2"}));
        const QStringList ids = child_ids(*shown.root);
        QVERIFY(!ids.contains("DW CAN 03"));
        QVERIFY(!ids.contains("LIN 04"));
        QVERIFY(!ids.contains("ISO9141/KeyWord 2000/K-Line 02"));
        QVERIFY(ids.contains("DW CAN 04"));
        // The Network Enables page still lists all 21 networks: a missing settings field removes
        // the form, not the network's entry there.
        QCOMPARE(static_cast<zar::zel::net_enables_settings*>(shown.root->find("Network Enables"))->networks.size(),
                 std::size_t{21});
    }

    void the_storage_disk_page_needs_the_disks_and_the_field_data()
    {
        QTest::addColumn<bool>("disks");
        QTest::addColumn<bool>("field");
        QTest::addColumn<bool>("page");
        QTest::newRow("both") << true << true << true;
        QTest::newRow("no disks") << false << true << false;
        QTest::newRow("no field") << true << false << false;
    }

    void the_storage_disk_page_needs_the_disks_and_the_field()
    {
        QFETCH(bool, disks);
        QFETCH(bool, field);
        QFETCH(bool, page);
        shown_settings shown(toven2(field ? toven2_default_tree() : without({"disk"}), disks));
        const QStringList ids = child_ids(*shown.root);
        QCOMPARE(ids.contains("Storage Disk"), page);
        // Checks the place as well as the presence. In the full tree Storage Disk is at index 20
        // (Logger Settings, 14 networks and five more sections come before it) and Performance
        // Tests at 21.
        if (page)
            QCOMPARE(ids.indexOf("Storage Disk") + 1, ids.indexOf("Performance Tests"));
    }

    void sections_shown_always_open_without_their_fields()
    {
        // With these fields gone the two sections have nothing to edit, yet they still open with a
        // widget and simply have no children. The CAN form has to build its retransmission setting
        // without "flags" too.
        shown_settings shown(without({"flags", "enable_performance_blast_test"}));
        QVERIFY(shown.show("Logger Settings")->widget != nullptr);
        QVERIFY(shown.root->find("Logger Settings")->children.empty());
        QVERIFY(shown.show("Performance Tests")->widget != nullptr);
        QVERIFY(shown.root->find("Performance Tests")->children.empty());
        auto* can = shown.show("DW CAN 01");
        QVERIFY(find_setting(can, {"Disable Automatic Retransmission"})->widget != nullptr);
    }

    void the_always_sections_edit_the_nested_flags()
    {
        shown_settings shown(toven2_default_tree());
        shown.show("Logger Settings");
        shown.show("Performance Tests");
        auto* always = zar::test_support::find_widget<QCheckBox>(shown.root.get(),
                                                                 {"Logger Settings", "Always Log Enabled Networks"});
        auto* script = zar::test_support::find_widget<QCheckBox>(
            shown.root.get(), {"Logger Settings", "Load script on boot even if USB is connected"});
        auto* blast = zar::test_support::find_widget<QCheckBox>(shown.root.get(),
                                                                {"Performance Tests", "Enable Performance Blast Test"});
        auto* latency = zar::test_support::find_widget<QCheckBox>(
            shown.root.get(), {"Performance Tests", "Enable Hardware COM Latency Test"});
        QVERIFY(always && script && blast && latency);
        // Each box is flipped and not set to a fixed state, so it changes whatever its default is.
        // Setting a box to the state it already has would emit no signal and prove nothing.
        for (QCheckBox* box : {always, script, blast, latency})
            box->setChecked(!box->isChecked());
        const value& flags = shown.tree().at("flags");
        // The fields don't follow the pages. The latency box is on Performance Tests but writes
        // into "flags", while the blast box beside it writes a top-level field, and that one is an
        // unsigned 1 or 0 where the others are booleans.
        QCOMPARE(flags.at("enable_default_logger"), value(always->isChecked()));
        QCOMPARE(flags.at("disable_usb_check_on_boot"), value(script->isChecked()));
        QCOMPARE(flags.at("enable_latency_test"), value(latency->isChecked()));
        QCOMPARE(shown.tree().at("enable_performance_blast_test"), value(std::uint64_t{blast->isChecked() ? 1u : 0u}));
    }
};

ZAR_QTEST(toven2_page_test)
#include "toven2_page_test.moc"
