/*
 * Checks that the switch page keeps three things in step: the kind stored in can_switch_mode, the
 * block that is open and the enable bits of four CAN networks. A test builds a sennet_switch_page,
 * seeds the tree or the bits, calls show() and reads the result back. The node edits the page's
 * value tree through pointers, so a test can seed and compare stored values directly. Choosing a
 * kind in the list writes to the tree, while merely showing the page must not.
 */
#include "app/editor/net_enable_setting.hpp"
#include "app/network_switches/tesksennet_selectable_network_switch.hpp"
#include "app/networks/dwcan_settings.hpp"
#include "app/networks/swcan_settings.hpp"
#include "app/pages/settings_page.hpp"
#include "app/widgets/collapsible_section.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/network/net_enables.hpp"
#include "core/settings/settings_code.hpp"
#include "tests/app/network_switches/switch_fixture.hpp"
#include "tests/app/support/block_settings.hpp"
#include "tests/app/support/event_log.hpp"
#include "tests/app/support/qtest_registry.hpp"

#include <QTest>
#include <QToolButton>
#include <array>
#include <memory>

using zar::core::cm_net;
using zar::core::value;
using zar::zel::tesksennet_selectable_network_switch;

namespace {

constexpr std::array<cm_net, 4> sennet_switch_networks = {cm_net::dwcan_06, cm_net::dwcan_07, cm_net::swcan_01,
                                                          cm_net::swcan_02};

// The switch page over a Sennet tree decoded from an all-zero block, with the model's five enable
// words, named and given its bits the way the model page does.
struct sennet_switch_page : zar::test_support::shown_switch<tesksennet_selectable_network_switch> {
    explicit sennet_switch_page(const char* stored)
        : shown_switch(zar::test_support::block_settings(zar::core::settings_codes::tesksennet,
                                                         std::vector<std::uint8_t>(776, 0))
                           .cache,
                       {sennet_switch_networks.begin(), sennet_switch_networks.end()})
    {
        tree.at("can_switch_mode") = stored;
        // The order of add() fixes the bit numbers: a word starts where the one before it ended.
        // Bit 27 is therefore bit 11 of net_enables_2, and the fifth word starts at bit 64.
        for (const char* word : {"net_enables_1", "net_enables_2", "net_enables_3", "net_enables_4"})
            enables.add(&tree.at(word), 16);
        enables.add(&tree.at("net_enables_5"), 64);
        // The node takes addresses of values inside the tree, so those values must stay in place
        // as long as the node lives.
        node = std::make_unique<tesksennet_selectable_network_switch>("Selectable Network", &tree.at("can_switch_mode"),
                                                                      &tree.at("dwcan_6"), &tree.at("dwcan_7"),
                                                                      &tree.at("swcan_1"), &tree.at("swcan_2"));
        // Has to follow the add() calls, because the forms look up their bits in enables here.
        node->name_networks(&enables);
    }
};

} // namespace

class tesksennet_network_switch_test : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test; the widgets the tests create need a running
    // application.
    void initTestCase() { zar::test_support::start_application_once(); }

    void the_page_holds_four_named_forms_with_their_bits_and_the_switch_last()
    {
        sennet_switch_page p("DW CAN");
        const char* const names[] = {"DW CAN 06", "DW CAN 07", "SW CAN 01", "SW CAN 02"};
        const char* const fields[] = {"dwcan_6", "dwcan_7", "swcan_1", "swcan_2"};
        QCOMPARE(p.node->children.size(), std::size_t{5});
        for (std::size_t i = 0; i < 4; ++i) {
            auto* container = p.node->containers[i];
            QCOMPARE(container->id, std::string(names[i]));
            // Compares addresses, not contents: the form has to edit the tree's own record, not a
            // copy.
            QCOMPARE(container->generic_setting::value.get(), &p.tree.at(fields[i]));
            QVERIFY(container->network_enable != nullptr);
            QCOMPARE(container->network_enable->net, sennet_switch_networks[i]);
        }
        QVERIFY(dynamic_cast<zar::zel::dwcan_container_settings*>(p.node->containers[1]) != nullptr);
        QVERIFY(dynamic_cast<zar::zel::swcan_container_settings*>(p.node->containers[3]) != nullptr);
        QCOMPARE(p.node->children.back().get(), p.node->switch_list);
        p.show();
        QCOMPARE(p.list()->count(), 2);
        QCOMPARE(p.list()->itemText(0), QString("DW CAN"));
        QCOMPARE(p.list()->itemText(1), QString("SW CAN"));
        QCOMPARE(p.node->blocks[0]->toggle_button()->text(), QString("DW CAN"));
        QCOMPARE(p.node->blocks[1]->toggle_button()->text(), QString("SW CAN"));
    }

    void choosing_a_kind_switches_its_networks_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QList<bool>>("open");
        // DW CAN 06, DW CAN 07, SW CAN 01, SW CAN 02.
        QTest::addColumn<QList<bool>>("on");
        QTest::newRow("to SW CAN") << "DW CAN"
                                   << "SW CAN" << QList<bool>{false, true} << QList<bool>{false, false, true, true};
        QTest::newRow("to DW CAN") << "SW CAN"
                                   << "DW CAN" << QList<bool>{true, false} << QList<bool>{true, true, false, false};
    }

    void choosing_a_kind_switches_its_networks()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QList<bool>, open);
        QFETCH(QList<bool>, on);
        sennet_switch_page p(qPrintable(from));
        // One network of each kind starts on, so either choice must both set a bit and clear one:
        // going to SW CAN turns on, off, on, off into off, off, on, on.
        p.set_bits({true, false, true, false});
        p.show();
        p.list()->setCurrentText(to);
        QCOMPARE(p.tree.at("can_switch_mode"), value(to.toStdString()));
        QCOMPARE(p.open_blocks(), open);
        QCOMPARE(p.bits(), on);
    }

    void a_switch_to_sw_can_sets_bits_7_and_27_in_their_words()
    {
        sennet_switch_page p("DW CAN");
        // 0x0003 holds bits 32 and 33, DW CAN 06 and 07, so clearing both leaves this word at 0.
        p.tree.at("net_enables_3") = zar::core::value(std::uint64_t{0x0003});
        p.show();
        p.list()->setCurrentText("SW CAN");
        // Bit 7 is 0x0080 in the first word. Bit 27 is 27 - 16 = 11 in the second, which is
        // 0x0800. The masks leave the other bits of both words out of the check.
        QCOMPARE(p.tree.at("net_enables_1").get_unsigned() & 0x0080, std::uint64_t{0x0080});
        QCOMPARE(p.tree.at("net_enables_2").get_unsigned() & 0x0800, std::uint64_t{0x0800});
        QCOMPARE(p.tree.at("net_enables_3").get_unsigned(), std::uint64_t{0});
    }

    void a_stored_number_the_table_lacks_shows_no_kind_and_changes_nothing()
    {
        // The device's 1 reads as "N/A": the Sennet offers no third kind.
        sennet_switch_page p("DW CAN");
        p.tree.at("can_switch_mode") = "N/A";
        p.set_bits({true, false, false, true});
        // Copied after the seeding and before show(), so the comparison catches any write that
        // showing makes.
        const value before = p.tree;
        p.show();
        QCOMPARE(p.list()->currentIndex(), -1);
        QCOMPARE(p.open_blocks(), (QList<bool>{false, false}));
        QCOMPARE(p.tree, before);
    }

    void showing_a_stored_kind_opens_its_block_and_changes_no_bit()
    {
        sennet_switch_page p("SW CAN");
        // The bits contradict the stored kind on purpose: a page that brought them in line while
        // showing would fail here.
        p.set_bits({true, true, false, false});
        const value before = p.tree;
        for (int i = 0; i < 3; ++i)
            p.show();
        QCOMPARE(p.open_blocks(), (QList<bool>{false, true}));
        QCOMPARE(p.tree, before);
    }
};

ZAR_QTEST(tesksennet_network_switch_test)
#include "tesksennet_network_switch_test.moc"
