/*
 * Checks the shared behaviour of selectable-network pages on a small page with three kinds of
 * network. A stored label picks the kind; the page then opens that kind's block and enables its
 * container, and choosing another label in the list writes it back. The tests make the node over a
 * stored value, call init to get the page, and refresh it before looking at the blocks. One starts
 * from a known label, the other from a label outside the table.
 */
#include "app/editor/net_enable_setting.hpp"
#include "app/forms/form.hpp"
#include "app/forms/form_row.hpp"
#include "app/network_switches/selectable_network_switch.hpp"
#include "app/networks/lsftcan_settings.hpp"
#include "app/networks/swcan_settings.hpp"
#include "app/pages/settings_page.hpp"
#include "app/widgets/collapsible_section.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/network/net_enables.hpp"
#include "core/options/device_options.hpp"
#include "tests/app/editor/editor_fixtures.hpp"
#include "tests/app/editor/network_fixtures.hpp"
#include "tests/app/support/qtest_registry.hpp"

#include <QTest>
#include <QToolButton>
#include <memory>

using zar::core::cm_net;
using zar::core::value;
using zar::zel::selectable_network_switch;

namespace {

// A page of one network per kind whose blocks take their containers' names and sit in a nested
// form, the shape the later models' pages have.
class one_per_kind_switch : public selectable_network_switch {
public:
    // The kinds and the containers below are in the same order, so index 0 means DW CAN, 1 LSFT
    // CAN and 2 SW CAN in both blocks and containers.
    explicit one_per_kind_switch(zar::core::value* switch_value)
        : selectable_network_switch("Selectable Network", switch_value,
                                    {{"DW CAN", "", 1}, {"LSFT CAN", "", 1}, {"SW CAN", "", 1}},
                                    block_placement::nested_form)
    {
        add_container<zar::zel::lsftcan_container_settings>("DW CAN", nullptr);
        add_container<zar::zel::lsftcan_container_settings>("LSFT CAN", nullptr);
        add_container<zar::zel::swcan_container_settings>("SW CAN", nullptr);
        add_switch_list<zar::core::marlo_selectable_network>();
    }
};

} // namespace

class switch_page_mechanism_test : public QObject {
    Q_OBJECT

private slots:
    void blocks_take_their_containers_names_when_drawn_and_sit_in_a_nested_form()
    {
        value stored("SW CAN");
        // All sixteen low bits start set, so a bit cleared by merely showing the page would be
        // noticed at the end.
        zar::test_support::enable_word word(0xffff);
        one_per_kind_switch node(&stored);
        node.name_networks({cm_net::dwcan_01, cm_net::lsftcan_01, cm_net::swcan_01}, &word.enables);
        // Declared after the node so that the page is destroyed first.
        std::unique_ptr<zar::zel::settings_page> page(static_cast<zar::zel::settings_page*>(node.init(nullptr)));
        page->refresh();

        // The blocks carry the numbered names given through name_networks, not the plain kinds
        // such as "DW CAN" passed to the constructor.
        const char* const names[] = {"DW CAN 01", "LSFT CAN 01", "SW CAN 01"};
        for (std::size_t k = 0; k < 3; ++k)
            QCOMPARE(node.blocks[k]->toggle_button()->text(), QString(names[k]));
        auto* card = qobject_cast<zar::zel::form*>(page->sections().front()->form());
        QVERIFY(card != nullptr);
        // The switch list's row, then the nested form holding the three blocks.
        auto* nested = qobject_cast<zar::zel::form*>(card->rows().back()->widget);
        QVERIFY(nested != nullptr);
        QCOMPARE(nested->rows().size(), std::size_t{3});
        for (std::size_t k = 0; k < 3; ++k)
            QCOMPARE(nested->rows()[k]->widget, static_cast<QWidget*>(node.blocks[k]));

        // Showing opens the stored kind's block and leaves every bit as it was.
        QVERIFY(node.blocks[2]->is_expanded());
        QCOMPARE(word.node, value(std::uint64_t{0xffff}));
    }

    void a_label_outside_the_table_keeps_the_stored_number_and_every_block_shut()
    {
        // "N/A" matches none of the three kinds, so refreshing must neither select one nor
        // overwrite the stored text.
        value stored("N/A");
        one_per_kind_switch node(&stored);
        std::unique_ptr<QWidget> page(node.init(nullptr));
        static_cast<zar::zel::settings_page*>(page.get())->refresh();
        for (auto* block : node.blocks)
            QVERIFY(!block->is_expanded());
        for (auto* container : node.containers)
            QVERIFY(!container->is_enabled());
        QCOMPARE(stored, value("N/A"));
        auto* list = static_cast<zar::zel::combo_box*>(node.switch_list->widget);
        // Changing the index stands in for a user's choice: it opens block 0, enables container 0
        // and replaces "N/A" with the chosen label.
        list->setCurrentIndex(list->findText("DW CAN"));
        QVERIFY(node.blocks[0]->is_expanded());
        QVERIFY(node.containers[0]->is_enabled());
        QCOMPARE(stored, value("DW CAN"));
    }
};

ZAR_QTEST(switch_page_mechanism_test)
#include "switch_page_mechanism_test.moc"
