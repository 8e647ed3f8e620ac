/*
 * Checks the switch page for three kinds of CAN, each with two networks: the stored kind decides
 * which block is open and which forms are usable, and a choice in the list also rewrites the six
 * enable bits. Most tests go through switch_page, which owns the tree and the enable words and
 * hands the node pointers into them; the order is seed, show(), choose(), then compare. One test
 * opens the page inside the whole settings viewer to check its layout, and another builds the node
 * on null records. Arrays of six follow the order of page_networks, arrays of three the order of
 * the blocks.
 */
#include "app/editor/net_enable_setting.hpp"
#include "app/network_switches/toven2_selectable_network_switch.hpp"
#include "app/networks/dwcan_settings.hpp"
#include "app/networks/lsftcan_settings.hpp"
#include "app/networks/swcan_settings.hpp"
#include "app/pages/settings_page.hpp"
#include "app/widgets/collapsible_section.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/network/net_enables.hpp"
#include "tests/app/editor/editor_fixtures.hpp"
#include "tests/app/network_switches/switch_fixture.hpp"
#include "tests/app/support/opened_block.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/screenshot.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/settings_device.hpp"
#include "tests/app/support/shown_settings.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QCheckBox>
#include <QParallelAnimationGroup>
#include <QTest>
#include <QToolButton>
#include <array>
#include <memory>

using zar::core::cm_net;
using zar::core::value;
using zar::test_support::shows_its_content_whole;
using zar::test_support::u;
using zar::zel::toven2_selectable_network_switch;

namespace {

// The page's networks in container order.
constexpr std::array<cm_net, 6> page_networks = {cm_net::dwcan_06,   cm_net::dwcan_07, cm_net::lsftcan_01,
                                                 cm_net::lsftcan_02, cm_net::swcan_01, cm_net::swcan_02};

// The switch page over a factory-fresh TOVEN 2 tree with the model's three 16-bit enable words,
// named and given its bits the way the model page does.
struct switch_page : zar::test_support::shown_switch<toven2_selectable_network_switch> {
    // With with_words false, enables stays empty and no network finds a bit, as on a layout
    // without enable words.
    explicit switch_page(const char* stored = "DW CAN", bool with_words = true)
        : shown_switch(zar::test_support::toven2_default_tree(), {page_networks.begin(), page_networks.end()})
    {
        tree.at("can_switch_mode") = stored;
        if (with_words) {
            // Three words of 16 bits number the bits 0 to 47 in this order. Swapping two of them
            // would move the networks' bits to the wrong word.
            for (const char* word : {"net_enables_1", "net_enables_2", "net_enables_3"})
                enables.add(&tree.at(word), 16);
        }
        // The arguments after the switch value go in pairs, DW, LSFT, SW. The tests count on the
        // containers having this same order.
        node = std::make_unique<toven2_selectable_network_switch>(
            "Selectable Network", &tree.at("can_switch_mode"), &tree.at("dwcan_6"), &tree.at("dwcan_7"),
            &tree.at("lsftcan_1"), &tree.at("lsftcan_2"), &tree.at("swcan_1"), &tree.at("swcan_2"));
        node->name_networks(&enables);
    }

    // Reports for each form whether the user may edit it. This differs from bits(): a network's
    // bit can be on while its form is unusable, as when no kind is chosen.
    QList<bool> usable_forms() const
    {
        QList<bool> usable;
        for (auto* container : node->containers)
            usable << container->is_enabled();
        return usable;
    }
    // Selects by visible label. findText() gives -1 for a label the list lacks, which would clear
    // the selection instead of failing, so the label must match exactly.
    void choose(const char* label) { list()->setCurrentIndex(list()->findText(label)); }
};

const QList<bool> all_off{false, false, false, false, false, false};

// The program's light look for one test: its style sheet makes the forms as tall as a user sees them.
struct light_look {
    // The destructor drops the look again even when a failed check returns early from the test, so
    // later tests don't inherit it.
    light_look() { zar::test_support::use_theme_look(2); }
    ~light_look() { zar::test_support::drop_theme_look(); }
};

} // namespace

class toven2_network_switch_test : public QObject {
    Q_OBJECT

private slots:
    void the_page_holds_six_named_forms_with_their_bits_and_the_switch_last()
    {
        switch_page p;
        const char* const names[] = {"DW CAN 06", "DW CAN 07", "LSFT CAN 01", "LSFT CAN 02", "SW CAN 01", "SW CAN 02"};
        const char* const fields[] = {"dwcan_6", "dwcan_7", "lsftcan_1", "lsftcan_2", "swcan_1", "swcan_2"};
        // Six forms and the switch itself.
        QCOMPARE(p.node->children.size(), std::size_t{7});
        for (std::size_t i = 0; i < 6; ++i) {
            auto* container = p.node->containers[i];
            QCOMPARE(container->id, std::string(names[i]));
            QCOMPARE(container->generic_setting::value.get(), &p.tree.at(fields[i]));
            // network_values must point at the same records as the forms, in the same order.
            QCOMPARE(p.node->network_values[i], &p.tree.at(fields[i]));
            QVERIFY(container->network_enable != nullptr);
            QCOMPARE(container->network_enable->net, page_networks[i]);
        }
        // Indexes 1, 3 and 5 are the second form of each pair, so a pair built with the wrong type
        // for its second network shows up here.
        QVERIFY(dynamic_cast<zar::zel::dwcan_container_settings*>(p.node->containers[1]) != nullptr);
        QVERIFY(dynamic_cast<zar::zel::lsftcan_container_settings*>(p.node->containers[3]) != nullptr);
        QVERIFY(dynamic_cast<zar::zel::swcan_container_settings*>(p.node->containers[5]) != nullptr);
        QCOMPARE(p.node->children.back().get(), p.node->switch_list);
        QCOMPARE(p.node->switch_list->id, std::string("Network Switch"));
        QCOMPARE(p.node->switch_list->value.get(), &p.tree.at("can_switch_mode"));
        QCOMPARE(p.node->get_ui_type(), zar::zel::generic_setting::ui_type::section);
    }

    void each_kind_is_a_block_of_its_two_forms()
    {
        switch_page p;
        p.show();
        QCOMPARE(p.node->blocks.size(), std::size_t{3});
        const char* const titles[] = {"DW CAN", "LSFT CAN", "SW CAN"};
        for (std::size_t k = 0; k < 3; ++k) {
            zar::zel::collapsible_section* block = p.node->blocks[k];
            QCOMPARE(block->toggle_button()->text(), QString(titles[k]));
            QVERIFY(block->content() != nullptr);
            // i / 2 maps forms 0 and 1 to block 0, 2 and 3 to block 1, 4 and 5 to block 2.
            // Comparing against every block also proves that a form sits in no block but its own.
            for (std::size_t i = 0; i < 6; ++i)
                QCOMPARE(block->content()->isAncestorOf(p.node->containers[i]->widget), i / 2 == k);
        }
        auto* list = static_cast<zar::zel::combo_box*>(p.node->switch_list->widget);
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(0), QString("DW CAN"));
        QCOMPARE(list->itemText(1), QString("LSFT CAN"));
        QCOMPARE(list->itemText(2), QString("SW CAN"));
    }

    // The rows leave from the first and the last kind and between them arrive at all three.
    void choosing_a_kind_opens_its_block_and_switches_the_networks_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QList<bool>>("open");
        // DW CAN 06, 07, LSFT CAN 01, 02, SW CAN 01, 02: their bits and whether their forms are usable.
        QTest::addColumn<QList<bool>>("on");
        QTest::newRow("DW to SW") << "DW CAN"
                                  << "SW CAN" << QList<bool>{false, false, true}
                                  << QList<bool>{false, false, false, false, true, true};
        QTest::newRow("DW to LSFT") << "DW CAN"
                                    << "LSFT CAN" << QList<bool>{false, true, false}
                                    << QList<bool>{false, false, true, true, false, false};
        QTest::newRow("SW to DW") << "SW CAN"
                                  << "DW CAN" << QList<bool>{true, false, false}
                                  << QList<bool>{true, true, false, false, false, false};
    }

    void choosing_a_kind_opens_its_block_and_switches_the_networks()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QList<bool>, open);
        QFETCH(QList<bool>, on);
        switch_page p(qPrintable(from));
        // No bits are seeded, so the outcome has to depend on the choice alone and not on what the
        // factory tree holds.
        p.show();
        p.choose(qPrintable(to));
        QCOMPARE(p.tree.at("can_switch_mode"), value(to.toStdString()));
        QCOMPARE(p.open_blocks(), open);
        QCOMPARE(p.bits(), on);
        // After a choice the two lists agree: the chosen kind's forms are usable and their
        // networks on, the other four are neither.
        QCOMPARE(p.usable_forms(), on);
        for (auto* container : p.node->containers) {
            // The enable box stays usable even in a form that is switched off, and its check mark
            // has to follow the bit that the switch changed.
            QVERIFY(container->network_enable->widget->isEnabled());
            QCOMPARE(static_cast<QCheckBox*>(container->network_enable->widget)->isChecked(),
                     container->network_enable->get());
        }
    }

    void an_opened_block_shows_its_forms_whole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("block");
        QTest::newRow("DW CAN") << "DW CAN" << 0;
        QTest::newRow("LSFT CAN") << "LSFT CAN" << 1;
        QTest::newRow("SW CAN") << "SW CAN" << 2;
    }

    void an_opened_block_shows_its_forms_whole()
    {
        QFETCH(QString, kind);
        QFETCH(int, block);
        // Declared before the viewer, so the style is in force when the forms are built and is
        // dropped only after the viewer is gone.
        const light_look look;
        value tree = zar::test_support::toven2_default_tree();
        // The kind is stored before the tree moves into the viewer, so the block opens from the
        // stored value and not from a choice.
        tree.at("can_switch_mode") = kind.toStdString();
        zar::test_support::shown_settings shown(std::move(tree));
        shown.viewer.resize(1280, 900);
        auto* node = static_cast<toven2_selectable_network_switch*>(shown.show("Selectable Network"));
        QVERIFY(node != nullptr);
        shown.viewer.show();
        // Sizes are only worth measuring once the window is on screen; until then the layout may
        // not have run.
        QVERIFY(QTest::qWaitForWindowExposed(&shown.viewer));
        zar::zel::collapsible_section* opened = node->blocks[static_cast<std::size_t>(block)];
        QVERIFY(opened->is_expanded());
        // Expanding is animated, so a height read now could be one from halfway. The macro keeps
        // the event loop turning until the animation stops or the wait times out.
        QTRY_COMPARE(opened->animation()->state(), QAbstractAnimation::Stopped);
        // The layout follows the animation's last step on a later turn of the event loop.
        QTRY_VERIFY(shows_its_content_whole(*opened));
    }

    void the_other_bits_of_the_words_stay_as_they_were()
    {
        switch_page p("DW CAN");
        // A full first word shows which bits get cleared, an empty third word whether any bit gets
        // set by mistake.
        p.tree.at("net_enables_1") = u(0xffff);
        p.tree.at("net_enables_3") = u(0x0000);
        p.show();
        p.choose("SW CAN");
        // Off: LSFT CAN 01 (6); on: SW CAN 01 (7), SW CAN 02 (27).
        QCOMPARE(p.tree.at("net_enables_1"), u(0xffbf));
        // Bit 27 is bit 11 of the second word. Only that bit is compared, because this word was
        // not seeded.
        QCOMPARE(p.tree.at("net_enables_2").get_unsigned() & 0x0800, std::uint64_t{0x0800});
        // DW CAN 06, 07 (32, 33) and LSFT CAN 02 (35) off.
        QCOMPARE(p.tree.at("net_enables_3"), u(0));
    }

    void an_unknown_stored_switch_opens_nothing_and_changes_no_bit()
    {
        switch_page p("N/A");
        // One network of each kind is on, so a page that fell back to any kind would have to
        // change a bit.
        const QList<bool> stored{true, false, true, false, false, true};
        p.set_bits(stored);
        p.show();
        // Reads Qt's currentIndex property by name, which needs no cast; -1 means that no entry is
        // selected.
        QCOMPARE(p.node->switch_list->widget->property("currentIndex").toInt(), -1);
        QCOMPARE(p.open_blocks(), (QList<bool>{false, false, false}));
        QCOMPARE(p.bits(), stored);
        // Three networks are on, yet their forms stay unusable: without a known kind no form is
        // open to edits.
        QCOMPARE(p.usable_forms(), all_off);
        QCOMPARE(p.tree.at("can_switch_mode"), value("N/A"));
    }

    void showing_the_page_opens_the_stored_kind_and_leaves_the_bits_alone()
    {
        // A stored "SW CAN" with SW CAN 01 and 02 off: only the user's choice switches networks.
        switch_page p("SW CAN");
        const QList<bool> stored{true, true, true, false, false, false};
        p.set_bits(stored);
        const value before = p.tree;
        p.show();
        QCOMPARE(p.tree, before);
        QCOMPARE(p.open_blocks(), (QList<bool>{false, false, true}));
        // A read that brings another switch: showing again opens its block, and still writes nothing.
        p.tree.at("can_switch_mode") = "LSFT CAN";
        // The first copy no longer fits after the stored kind was changed, so a new one is taken
        // for the second show().
        const value read = p.tree;
        p.show();
        QCOMPARE(p.tree, read);
        QCOMPARE(p.open_blocks(), (QList<bool>{false, true, false}));
        // Choosing the shown kind again is the user's act, and brings the bits in line.
        p.choose("DW CAN");
        p.choose("LSFT CAN");
        QCOMPARE(p.bits(), (QList<bool>{false, false, true, true, false, false}));
        QCOMPARE(p.usable_forms(), (QList<bool>{false, false, true, true, false, false}));
    }

    void without_an_enable_word_the_forms_get_no_bit_and_follow_the_switch_alone()
    {
        switch_page p("DW CAN", false);
        for (auto* container : p.node->containers)
            QVERIFY(container->network_enable == nullptr);
        // A form gets its name even when its network has no bit.
        QCOMPARE(p.node->containers[4]->id, std::string("SW CAN 01"));
        p.show();
        QCOMPARE(p.usable_forms(), (QList<bool>{true, true, false, false, false, false}));
        p.choose("SW CAN");
        QCOMPARE(p.usable_forms(), (QList<bool>{false, false, false, false, true, true}));
        QCOMPARE(p.open_blocks(), (QList<bool>{false, false, true}));
    }

    void missing_records_leave_the_forms_on_private_values()
    {
        zar::core::net_enables none;
        // With null for the switch and the six records, the node has to supply its own values, and
        // later choices have to work on those.
        toven2_selectable_network_switch node("Selectable Network", nullptr, nullptr, nullptr, nullptr, nullptr,
                                              nullptr, nullptr);
        node.name_networks(&none);
        // Declared after the node, so the page's widgets are destroyed first, while the settings
        // they show still exist.
        std::unique_ptr<QWidget> page(node.init(nullptr));
        static_cast<zar::zel::settings_page*>(page.get())->refresh();
        // The switch's private value holds no kind yet, so none of the forms is usable.
        for (auto* container : node.containers)
            QVERIFY(!container->is_enabled());
        auto* list = static_cast<zar::zel::combo_box*>(node.switch_list->widget);
        // The choice alone has to open the block and free its forms, since there is neither an
        // enable bit nor a stored record behind them.
        list->setCurrentIndex(list->findText("LSFT CAN"));
        QVERIFY(node.containers[2]->is_enabled());
        QVERIFY(!node.containers[0]->is_enabled());
        QVERIFY(node.blocks[1]->is_expanded());
    }
};

ZAR_QTEST(toven2_network_switch_test)
#include "toven2_network_switch_test.moc"
