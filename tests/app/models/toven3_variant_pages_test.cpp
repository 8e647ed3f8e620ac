/*
 * Checks how the settings pages differ between the models of the TOVEN 3 family: which pages
 * appear, in what order, and which records they edit. Most tests build a settings tree for a model
 * code, sometimes change or remove fields, wrap it in a device and open it in a settings view.
 * They then compare the pages' pointers with addresses in the view's own tree, or change a widget
 * and read the tree again. Changes to the tree have to be made before the device is built, as the
 * view works on the tree that the device brought along.
 */
#include "app/editor/net_enable_setting.hpp"
#include "app/editor/network_settings.hpp"
#include "app/models/toven3_settings.hpp"
#include "app/networks/ethernet2_settings.hpp"
#include "app/networks/ethernet_link_speed_setting.hpp"
#include "app/networks/flexray_settings.hpp"
#include "app/sections/cmp_protocol.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/settings/settings_code.hpp"
#include "tests/app/support/block_settings.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/settings_device.hpp"
#include "tests/app/support/shown_settings.hpp"
#include "tests/app/support/toven3_family_blocks.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QCheckBox>
#include <QTest>
#include <string>
#include <vector>

using zar::core::cm_net;
using zar::core::component_info;
using zar::core::value;
using zar::test_support::shown_settings;
using zar::test_support::u;
namespace codes = zar::core::settings_codes;

namespace {

// Returns a tree by value, so a test can alter its own without touching another test's.
value variant_tree(int code)
{
    return zar::test_support::block_settings(code, zar::test_support::toven3_family_block(code)).cache;
}

// Builds the model's tree and erases the named top-level fields, to imitate a device that lacks
// those records. With eth_t1s_3 and t1s_3, for example, the third T1S port loses both of its
// records while the other ports keep theirs.
value variant_tree_without(int code, std::initializer_list<const char*> fields)
{
    value tree = variant_tree(code);
    for (const char* field : fields)
        tree.get_object().erase(field);
    return tree;
}

// Makes a component record with the given value under the component_info property. The value may
// be of any kind, so rows can also hold text or a negative number.
component_info component(const char* name, value info)
{
    component_info made;
    made.name = name;
    made.properties.emplace("component_info", std::move(info));
    return made;
}

// Looks a page up by its id without opening it. The result is null both when there is no such page
// and when it is of another type, so a null check covers both.
template <typename T>
T* page_of(shown_settings& shown, const char* id)
{
    return dynamic_cast<T*>(shown.root->find(id));
}

} // namespace

// Lets the vector travel through a QVariant, which test columns and QFETCH need. It has to stand
// at global scope, before the first use as a column type.
Q_DECLARE_METATYPE(std::vector<component_info>)

class toven3_variant_pages_test : public QObject {
    Q_OBJECT

private slots:
    void the_flexray_module_comes_from_its_component_record_data()
    {
        QTest::addColumn<std::vector<component_info>>("components");
        QTest::addColumn<int>("module");
        const component_info linux_flash = component("Linux Flash", u(1));
        QTest::newRow("module 3") << std::vector{linux_flash, component("PALK-02-F", u(3))} << 3;
        // Versions 2 and 5 under the same name give 2, so a later record does not override an
        // earlier one.
        QTest::newRow("the first record counts")
            << std::vector{component("PALK-02-F", u(2)), component("PALK-02-F", u(5))} << 2;
        // From here on no usable version is found, and each row expects the fallback, module 1.
        QTest::newRow("no list") << std::vector<component_info>{} << 1;
        // The number is valid but the name differs in its last letter, so the record must not
        // match.
        QTest::newRow("no record") << std::vector{linux_flash, component("PALK-02-Z", u(3))} << 1;
        // The text 3 is not converted to a number; only a numeric value counts.
        QTest::newRow("text") << std::vector{component("PALK-02-F", value("3"))} << 1;
        QTest::newRow("negative") << std::vector{component("PALK-02-F", value(std::int64_t{-1}))} << 1;
        QTest::newRow("no entry") << std::vector{component_info{"PALK-02-F", "", {}, {}}} << 1;
    }

    void the_flexray_module_comes_from_its_component_record()
    {
        QFETCH(std::vector<component_info>, components);
        QFETCH(int, module);
        QCOMPARE(zar::zel::toven3_settings::flexray_module(components), module);
    }

    // Without a view of the device the page knows no component versions.
    void the_flexray_page_switches_the_pages_own_enables()
    {
        shown_settings shown(
            zar::test_support::settings_device(codes::toven3_flexray, variant_tree(codes::toven3_flexray), "X90001"));
        auto* flexray = static_cast<zar::zel::flexray_settings*>(shown.show("FlexRay"));
        QCOMPARE(flexray->module, 1);
        // Compares addresses, not contents: the page must work on the root's own enables, or its
        // switches would change a copy.
        QCOMPARE(flexray->enables, shown.root->net_enables());
        QCOMPARE(flexray->mode, &shown.tree().at("flex_mode"));
        // Choosing the mode has two effects, both checked next: the enable of channel 1B goes on
        // and the mode text is written to the tree.
        static_cast<zar::zel::combo_box*>(flexray->mode_list)->setCurrentText("Dual-Channel (1A, 1B)");
        QVERIFY(shown.root->net_enables()->get(cm_net::flexray_1b));
        QCOMPARE(shown.tree().at("flex_mode"), value("Dual-Channel (1A, 1B)"));
    }

    void the_flexray_page_needs_both_of_its_fields_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("flex_termination") << "flex_termination";
        QTest::newRow("flex_mode") << "flex_mode";
    }

    void the_flexray_page_needs_both_of_its_fields()
    {
        QFETCH(QString, missing);
        // Keeps the text alive, since the list of fields below holds only a pointer into it.
        const std::string field = missing.toStdString();
        shown_settings shown(zar::test_support::settings_device(
            codes::toven3_flexray, variant_tree_without(codes::toven3_flexray, {field.c_str()}), "X90001"));
        const QStringList ids = zar::test_support::child_ids(*shown.root);
        QVERIFY(!ids.contains("FlexRay"));
        // Shows that the list of pages was built at all, so that the absence of FlexRay means
        // something.
        QVERIFY(ids.contains("Ethernet 03"));
    }

    void on_the_flexray_model_dw_can_14_and_15_have_forms_and_k_line_03_04_share_lin_pins()
    {
        shown_settings shown(
            zar::test_support::settings_device(codes::toven3_flexray, variant_tree(codes::toven3_flexray), "X90001"));
        for (const char* id : {"DW CAN 14", "DW CAN 15"}) {
            auto* form = page_of<zar::zel::network_settings>(shown, id);
            QVERIFY2(form != nullptr, id);
            // The form must edit the tree's own entry, hence the comparison of addresses. The id
            // is compared as a std::string because comparing two plain literals would compare
            // pointers.
            QCOMPARE(form->generic_setting::value.get(),
                     &shown.tree().at(id == std::string("DW CAN 14") ? "dwcan_14" : "dwcan_15"));
        }
        // Partners go by number, 03 with 03 and 04 with 04, and the link must hold in both
        // directions.
        for (const auto& [kline, lin] : {std::pair{"ISO9141/KeyWord 2000/K-Line 03", "LIN 03"},
                                         std::pair{"ISO9141/KeyWord 2000/K-Line 04", "LIN 04"}}) {
            auto* kline_form = page_of<zar::zel::network_settings>(shown, kline);
            auto* lin_form = page_of<zar::zel::network_settings>(shown, lin);
            // Checked first, because two null pointers would pass the comparison that follows.
            QVERIFY(kline_form->shared_pin_partner != nullptr);
            QCOMPARE(kline_form->shared_pin_partner, lin_form->network_enable);
            QCOMPARE(lin_form->shared_pin_partner, kline_form->network_enable);
        }
    }

    void the_t1s_ports_come_after_the_ethernet_forms_with_their_enables()
    {
        shown_settings shown(
            zar::test_support::settings_device(codes::toven3_t1s_lin, variant_tree(codes::toven3_t1s_lin), "X50001"));
        const QStringList ids = zar::test_support::child_ids(*shown.root);
        // Takes ten ids starting at Ethernet 02: that form, the eight ports and the page after
        // them. This fixes both ends of the group, so an extra page in between fails as well.
        QCOMPARE(ids.mid(ids.indexOf("Ethernet 02"), 10),
                 QStringList({"Ethernet 02", "AE 01", "AE 02", "AE 03", "AE 04", "AE 05", "AE 06", "AE 07", "AE 08",
                              "ISO15765-2"}));
        for (int n = 1; n <= 8; ++n) {
            const std::string title = "AE 0" + std::to_string(n);
            auto* port = page_of<zar::zel::ethernet2_settings>(shown, title.c_str());
            QVERIFY(port != nullptr);
            // The ports' networks are consecutive: AE 01 is 36 and AE 08 is 43.
            QCOMPARE(int(port->net), 35 + n);
            QVERIFY(port->network_enable != nullptr);
            QCOMPARE(port->link_speeds, QStringList{"10Mbps, Half Duplex"});
            QCOMPARE(port->t1s_options, 123);
            // Each port edits two records, eth_t1s_n for the Ethernet part and t1s_n for the T1S
            // part.
            QCOMPARE(port->generic_setting::value.get(), &shown.tree().at("eth_t1s_" + std::to_string(n)));
            QCOMPARE(port->t1s, &shown.tree().at("t1s_" + std::to_string(n)));
        }
    }

    void the_one_t1s_speed_stores_half_duplex_without_negotiation()
    {
        value tree = variant_tree(codes::toven3_t1s_lin);
        value& record = tree.at("eth_t1s_2");
        // Speed, duplex and negotiation all start at values other than the expected ones, so the
        // test passes only if choosing the speed rewrites all three.
        record.at("link_speed") = value("100Mbps");
        record.at("flags").at("full_duplex") = value(true);
        record.at("flags").at("auto_negotiate") = value(true);
        shown_settings shown(zar::test_support::settings_device(codes::toven3_t1s_lin, std::move(tree), "X50001"));
        auto* port = static_cast<zar::zel::ethernet2_settings*>(shown.show("AE 02"));
        auto* speeds = static_cast<zar::zel::combo_box*>(port->link_speed->widget);
        QCOMPARE(speeds->count(), 1);
        // With a single entry, index 0 may already be current, and selecting it again would signal
        // no change. Going through -1 makes the second call a real change.
        speeds->setCurrentIndex(-1);
        speeds->setCurrentIndex(0);
        const value& stored = shown.tree().at("eth_t1s_2");
        QCOMPARE(stored.at("link_speed"), value("10Mbps"));
        QCOMPARE(stored.at("flags").at("full_duplex"), value(false));
        QCOMPARE(stored.at("flags").at("auto_negotiate"), value(false));
    }

    // Such a port edits values of its own, which never reach the device; without its T1S record it
    // has no T1S group, as every Ethernet form without one.
    void a_t1s_port_without_its_records_still_shows()
    {
        // Kept const and handed over as a copy, so it can serve as the reference for the
        // comparison below.
        const value tree = variant_tree_without(codes::toven3_t1s_lin, {"eth_t1s_3", "t1s_3"});
        shown_settings shown(zar::test_support::settings_device(codes::toven3_t1s_lin, tree, "X50001"));
        auto* port = static_cast<zar::zel::ethernet2_settings*>(shown.show("AE 03"));
        QVERIFY(port != nullptr);
        QVERIFY(port->t1s_row == nullptr);
        auto* tcp_ip = zar::test_support::find_widget<QCheckBox>(port, {"Enable TCP/IP"});
        QVERIFY(tcp_ip != nullptr);
        QVERIFY(!tcp_ip->isChecked());
        tcp_ip->setChecked(true);
        // Compares the whole tree, so a tick that landed in any other record would be noticed too.
        QCOMPARE(shown.tree(), tree);
        // The neighbouring port still has its records and serves as the counterpart: its T1S group
        // is there, with PLCA ticked.
        auto* next = static_cast<zar::zel::ethernet2_settings*>(shown.show("AE 04"));
        QVERIFY(next->t1s_row != nullptr);
        QVERIFY(zar::test_support::find_widget<QCheckBox>(next, {"Enable PLCA"})->isChecked());
    }

    void the_tramel_offers_cmp_output_on_ethernet_01_alone()
    {
        value tree = variant_tree(codes::orvix_tramel);
        const value flexray = variant_tree(codes::toven3_flexray);
        // Takes the CMP records from the FlexRay model's tree, so the page has something to edit
        // and only the list of outputs depends on the model.
        tree.get_object().emplace("cmp_global", flexray.at("cmp_global"));
        tree.get_object().emplace("cmp_stream_data", flexray.at("cmp_stream_data"));
        shown_settings shown(zar::test_support::settings_device(codes::orvix_tramel, std::move(tree), "W90001"));
        auto* cmp = static_cast<zar::zel::cmp_protocol*>(shown.show("Capture Module Protocol (CMP)"));
        QCOMPARE(cmp->output_interface->options, std::vector<std::string>{"Ethernet 01"});
    }

    void the_tramels_linux_settings_have_no_time_source()
    {
        shown_settings shown(
            zar::test_support::settings_device(codes::orvix_tramel, variant_tree(codes::orvix_tramel), "W90001"));
        auto* linux_page = shown.show("Linux Settings");
        // The full list is compared in order, so any additional setting fails the test, not only a
        // time source.
        QCOMPARE(zar::test_support::child_ids(*linux_page),
                 QStringList({"Allow boot", "WiFi Antenna Selection", "Configuration Port"}));
    }
};

ZAR_QTEST(toven3_variant_pages_test)
#include "toven3_variant_pages_test.moc"
