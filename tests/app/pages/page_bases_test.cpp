/*
 * Checks the shared page classes beneath the individual settings pages. The first tests use a bare
 * margined_page to look at its sections: their width, their centring and the title a form takes
 * from the page. The others build whole pages from test groups through init(), then compare the
 * rows, the enabled states and the value tree behind them. Changes run both ways: a click must
 * reach the stored value, and a changed tree must reach the widgets on refresh().
 */
#include "app/editor/check_box_setting.hpp"
#include "app/editor/list_setting.hpp"
#include "app/editor/net_enable_setting.hpp"
#include "app/forms/card_styled_form.hpp"
#include "app/forms/form_row.hpp"
#include "app/pages/margined_page.hpp"
#include "app/pages/settings_page.hpp"
#include "core/value/value_conversions.hpp"
#include "tests/app/editor/editor_fixtures.hpp"
#include "tests/app/forms/form_fixtures.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <memory>
#include <string>

using zar::core::cm_net;
using zar::core::value;
using zar::test_support::enable_word;
using zar::test_support::test_group;
using zar::test_support::test_network;
using zar::zel::card_styled_form;
using zar::zel::margined_page;
using zar::zel::settings_page;

namespace {

// A margined page that counts the forms it is asked to set up.
class plain_page : public margined_page {
public:
    plain_page() : margined_page("Info", nullptr) {}
    void load() override {}
    void refresh() override {}
    // Counts the call and then passes it on, so the page's normal setup still happens and can be
    // checked beside the count.
    void setup_form(QWidget* form) override
    {
        ++setups;
        margined_page::setup_form(form);
    }

    int setups = 0;
};

} // namespace

class page_bases_test : public QObject {
    Q_OBJECT

private slots:
    void page_is_named_by_its_title()
    {
        plain_page page;
        QCOMPARE(std::string(page.page_name()), std::string("Info"));
        // A page built without a title has an empty name.
        QCOMPARE(std::string(zar::zel::page().page_name()), std::string());
        QVERIFY(page.scroll_area()->widgetResizable());
    }

    void sections_are_centred_slots_of_limited_width()
    {
        plain_page page;
        margined_page::section* first = page.add_section();
        margined_page::section* second = page.add_section();
        QVERIFY(page.sections() == (std::vector<margined_page::section*>{first, second}));
        // The limits are multiples of the application font's height, so they grow with the font: a
        // height of 16 gives a card between 640 and 1280 wide.
        const int h = QFontMetrics(QApplication::font()).height();
        QCOMPARE(first->card_host()->maximumWidth(), 80 * h);
        QCOMPARE(first->card_host()->minimumWidth(), 40 * h);
        auto* row = qobject_cast<QHBoxLayout*>(first->layout());
        // The stretch on both sides of the card is what keeps it centred once the window is wider
        // than the card's maximum.
        QVERIFY(row->itemAt(0)->spacerItem() != nullptr);
        QCOMPARE(row->itemAt(1)->widget(), first->card_host());
        QVERIFY(row->itemAt(2)->spacerItem() != nullptr);
    }

    // Placing a card in a section is enough: set_form() leads to one setup_form() call on the
    // page, which gives the card the page's title.
    void form_in_a_section_takes_the_page_title()
    {
        plain_page page;
        margined_page::section* slot = page.add_section();
        auto* card = new card_styled_form(slot);
        slot->set_form(card);
        QCOMPARE(slot->form(), card);
        QCOMPARE(card->title(), QString("Info"));
        QCOMPARE(page.setups, 1);
    }

    void other_widget_in_a_section_is_placed_untitled()
    {
        plain_page page;
        margined_page::section* slot = page.add_section();
        auto* text = new QLabel("Serial X60001", slot);
        slot->set_form(text);
        QCOMPARE(slot->form(), text);
        QCOMPARE(text->text(), QString("Serial X60001"));
        // A widget that isn't a card never reaches setup_form(), so it keeps its own text, yet it
        // still goes into the same card host.
        QCOMPARE(page.setups, 0);
        QCOMPARE(slot->card_host()->layout()->indexOf(text), 0);
    }

    void network_page_starts_with_its_enable_box()
    {
        enable_word enables;
        test_network network("DW CAN 01");
        auto* option = network.add_check_box("Option");
        network.add<zar::zel::list_setting>("Mode", std::vector<std::string>{"Normal"}, nullptr);
        // Added after the two other settings on purpose: its row must still come first on the
        // card.
        network.add_network_enable(&enables.enables, cm_net::dwcan_01);

        // Built without a parent, so the unique_ptr owns the page and deletes it with its widgets.
        std::unique_ptr<QWidget> shown(network.init(nullptr));
        auto* page = dynamic_cast<settings_page*>(shown.get());
        QVERIFY(page != nullptr);
        QCOMPARE(page->net_enable(), network.network_enable);
        QCOMPARE(network.card->title(), QString("DW CAN 01"));

        zar::zel::form_row* first = network.card->rows().front();
        // One row each for Network Enable, Option and Mode.
        QCOMPARE(network.card->rows().size(), std::size_t{3});
        auto* line = qobject_cast<QHBoxLayout*>(first->layout());
        QVERIFY(line != nullptr);
        // This row is laid out the other way round from a plain form row: box first, then its
        // text, then stretch that keeps the two together at the left.
        QCOMPARE(line->itemAt(0)->widget(), network.network_enable->widget);
        QVERIFY(qobject_cast<QCheckBox*>(network.network_enable->widget) != nullptr);
        auto* text = qobject_cast<QLabel*>(line->itemAt(1)->widget());
        QCOMPARE(text->text(), QString("Network Enable"));
        QCOMPARE(network.network_enable->label, text);
        QVERIFY(line->itemAt(2)->spacerItem() != nullptr);

        // The box switches the form: the rest of it is usable only while the network is enabled.
        page->refresh();
        QVERIFY(!option->is_enabled());
        // The enable box must stay usable while it switches off the rest, or a disabled network
        // could never be enabled again.
        QVERIFY(network.network_enable->is_enabled());
        // The cast relies on the qobject_cast check above. Ticking the box must both write the
        // stored word, which then reads 1, and release the other settings without a further
        // refresh().
        static_cast<QCheckBox*>(network.network_enable->widget)->setChecked(true);
        QCOMPARE(zar::core::to_uint64(enables.node), std::uint64_t{1});
        QVERIFY(option->is_enabled());
    }

    // The counterpart of the network page: without a network enable, net_enable() is null and the
    // card holds just the one row that was added.
    void page_of_another_section_has_no_enable_row()
    {
        test_network disk("Storage Disk");
        disk.add_check_box("Format On Start");
        std::unique_ptr<QWidget> shown(disk.init(nullptr));
        auto* page = static_cast<settings_page*>(shown.get());
        QVERIFY(page->net_enable() == nullptr);
        QCOMPARE(disk.card->rows().size(), std::size_t{1});
        QCOMPARE(disk.card->title(), QString("Storage Disk"));
    }

    void refresh_shows_the_tree_and_settles_enabled_states()
    {
        // Declared before the group, which is given its address, so that the tree outlives the
        // settings bound to it.
        value tree = zar::test_support::object({{"enabled", value(true)}, {"option", value(false)}});
        test_network network("LIN 01", &tree);
        auto* enabled = network.add<zar::zel::check_box_setting>("Enabled", network.value("enabled"));
        auto* option = network.add<zar::zel::check_box_setting>("Option", network.value("option"));
        // The condition reads the stored value and not the check box, so it depends on the tree
        // being current when it is evaluated.
        option->add_write_condition(enabled, [enabled] { return zar::core::to_bool(*enabled->value); });
        std::unique_ptr<QWidget> shown(network.init(nullptr));
        // Changed behind the widgets' backs after the page was built; refresh() has to bring the
        // check box up to date and evaluate the write condition of the other setting again.
        tree.get_object()["enabled"] = value(false);

        static_cast<settings_page*>(shown.get())->refresh();

        QVERIFY(!static_cast<QCheckBox*>(enabled->widget)->isChecked());
        QVERIFY(!option->is_enabled());
    }
};

ZAR_QTEST(page_bases_test)
#include "page_bases_test.moc"
