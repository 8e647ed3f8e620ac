/*
 * Checks the page that picks one network for the text API and edits the identifiers of each CAN
 * network. The chosen network is stored as a single bit in net_enables, and only the card of the
 * chosen CAN network is usable. Most tests put a mask into a copy of the default object, show the
 * page, choose by label and compare the object afterwards. A refresh must only read: a mask the
 * page can't represent stays until the user chooses something.
 */
#include "app/pages/settings_page.hpp"
#include "app/sections/text_api.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/editor/editor_fixtures.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/settings_device.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <QLineEdit>
#include <QTest>
#include <memory>
#include <vector>

using zar::core::cm_net;
using zar::core::value;
using zar::test_support::u;
using zar::zel::generic_setting;

namespace {

// Gives the order of both the list and the cards. It doesn't follow the bit values: DW CAN 08
// comes last although its bit, 2, is lower than the 32 of DW CAN 02.
const std::vector<cm_net> standard_networks = {cm_net::uart_01,  cm_net::uart_02,  cm_net::dwcan_01,
                                               cm_net::dwcan_02, cm_net::dwcan_03, cm_net::dwcan_08};

// The page over a copy of a factory-fresh TOVEN 2 text API object holding `mask`.
struct text_api_page {
    // The mask is written before the first show, so the page opens on it. The object must contain
    // net_enables and the CAN members, which the default tree provides.
    explicit text_api_page(std::uint64_t mask = 0, const std::vector<cm_net>& networks = standard_networks)
        : api(zar::test_support::toven2_default_tree().at("text_api")), page_node(networks, &api)
    {
        api.at("net_enables") = u(mask);
        show();
    }

    // Builds the widget on the first call only. Later calls just refresh it, which is how a test
    // makes the page read an object changed behind its back.
    void show()
    {
        if (!page)
            page.reset(static_cast<zar::zel::settings_page*>(page_node.init(nullptr)));
        page->refresh();
    }
    zar::zel::combo_box* list() { return static_cast<zar::zel::combo_box*>(page_node.network->widget); }
    // A label that isn't in the list gives index -1, which clears the selection instead of
    // failing, so labels must match exactly.
    void choose(const char* label) { list()->setCurrentIndex(list()->findText(label)); }
    QStringList options()
    {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts << list()->itemText(i);
        return texts;
    }
    // The CAN cards, in page order.
    std::vector<generic_setting*> cards()
    {
        std::vector<generic_setting*> found;
        for (const auto& child : page_node.children) {
            // The network list is itself a child of the page and has to be left out, or every card
            // index would be off.
            if (child.get() != page_node.network)
                found.push_back(child.get());
        }
        return found;
    }
    // One flag per card, in the same order as cards(), so the expected lists read DW CAN 01, 02,
    // 03, 08 with the standard networks.
    QList<bool> usable_cards()
    {
        QList<bool> usable;
        for (generic_setting* card : cards())
            usable << card->is_enabled();
        return usable;
    }

    // Declared first because the section keeps working on its address; the widget, declared last,
    // is destroyed before both.
    value api;
    zar::zel::text_api page_node;
    std::unique_ptr<zar::zel::settings_page> page;
};

} // namespace

class text_api_test : public QObject {
    Q_OBJECT

private slots:
    void the_list_offers_none_and_the_networks_and_each_can_network_has_its_card()
    {
        text_api_page p;
        QCOMPARE(p.page_node.id, std::string("Text API"));
        QCOMPARE(p.options(),
                 (QStringList{"None", "UART 01", "RS232/UART 02", "DW CAN 01", "DW CAN 02", "DW CAN 03", "DW CAN 08"}));
        const std::vector<generic_setting*> cards = p.cards();
        // A failed QCOMPARE leaves the test, so the loop below can't index past the four titles.
        QCOMPARE(cards.size(), std::size_t{4});
        const char* const titles[] = {"DW CAN 01", "DW CAN 02", "DW CAN 03", "DW CAN 08"};
        // The member numbers don't match the titles: DW CAN 02 is stored in can_3, 03 in can_4 and
        // 08 in can_2.
        const char* const fields[] = {"can_1", "can_3", "can_4", "can_2"};
        for (std::size_t i = 0; i < cards.size(); ++i) {
            QCOMPARE(cards[i]->id, std::string(titles[i]));
            // Comparing addresses, not contents, shows that a card is bound to the right member of
            // this very object. The CAN members may hold equal defaults, which a comparison of
            // contents could not tell apart.
            QCOMPARE(cards[i]->value.get(), &p.api.at(fields[i]));
            QCOMPARE(zar::test_support::find_setting(cards[i], {"Tx ID"})->value.get(),
                     &p.api.at(fields[i]).at("tx_id"));
            QCOMPARE(zar::test_support::find_setting(cards[i], {"Rx ID"})->value.get(),
                     &p.api.at(fields[i]).at("rx_id"));
            QCOMPARE(zar::test_support::find_setting(cards[i], {"29 Bit ArbIDs"})->value.get(),
                     &p.api.at(fields[i]).at("use_extended_arbid"));
        }
    }

    void only_the_given_networks_are_offered_in_their_order()
    {
        // Reversed against the standard order, to show that the list follows the caller. The UART
        // gets an entry but no card.
        text_api_page p(0, {cm_net::dwcan_08, cm_net::uart_01});
        QCOMPARE(p.options(), (QStringList{"None", "DW CAN 08", "UART 01"}));
        QCOMPARE(p.cards().size(), std::size_t{1});
        QCOMPARE(p.cards().front()->value.get(), &p.api.at("can_2"));
    }

    void choosing_a_network_stores_its_bit_and_frees_its_card_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<quint64>("mask");
        // DW CAN 01, 02, 03, 08.
        QTest::addColumn<QList<bool>>("usable");
        // Bit 5 alone, for the second card. The UART rows and None leave all four cards unusable.
        QTest::newRow("DW CAN 02") << "DW CAN 02" << quint64{32} << QList<bool>{false, true, false, false};
        QTest::newRow("DW CAN 01") << "DW CAN 01" << quint64{1} << QList<bool>{true, false, false, false};
        QTest::newRow("DW CAN 03") << "DW CAN 03" << quint64{256} << QList<bool>{false, false, true, false};
        QTest::newRow("DW CAN 08") << "DW CAN 08" << quint64{2} << QList<bool>{false, false, false, true};
        QTest::newRow("UART 01") << "UART 01" << quint64{2097152} << QList<bool>{false, false, false, false};
        QTest::newRow("RS232/UART 02") << "RS232/UART 02" << quint64{4194304}
                                       << QList<bool>{false, false, false, false};
        QTest::newRow("None") << "None" << quint64{0} << QList<bool>{false, false, false, false};
    }

    void choosing_a_network_stores_its_bit_and_frees_its_card()
    {
        QFETCH(QString, label);
        QFETCH(quint64, mask);
        QFETCH(QList<bool>, usable);
        // Bit 3 belongs to no row of the table, so its absence from the results proves that a
        // choice replaces the whole mask. DW CAN 03 is chosen first so that None is a real change;
        // in the DW CAN 03 row this first choice already does the storing.
        text_api_page p(8);
        p.choose("DW CAN 03");
        p.choose(qPrintable(label));
        QCOMPARE(p.api.at("net_enables"), u(mask));
        QCOMPARE(p.usable_cards(), usable);
    }

    void showing_a_mask_selects_its_first_known_network_and_keeps_the_mask_data()
    {
        QTest::addColumn<quint64>("stored");
        QTest::addColumn<QString>("shown");
        // What choosing the shown network again stores: its bit alone.
        QTest::addColumn<quint64>("after");
        QTest::newRow("none") << quint64{0} << "None" << quint64{0};
        QTest::newRow("DW CAN 01 and 08") << quint64{3} << "DW CAN 01" << quint64{1};
        // 34 is 32 + 2. DW CAN 02 wins because it comes earlier in the list, not because of its
        // bit.
        QTest::newRow("DW CAN 08 and 02") << quint64{34} << "DW CAN 02" << quint64{32};
        // 2097153 is 2097152 + 1: the UART has the higher bit but the earlier place, so it is
        // shown.
        QTest::newRow("UART 01 and DW CAN 01") << quint64{2097153} << "UART 01" << quint64{2097152};
        QTest::newRow("RS232/UART 02") << quint64{4194304} << "RS232/UART 02" << quint64{4194304};
        QTest::newRow("DW CAN 03") << quint64{256} << "DW CAN 03" << quint64{256};
    }

    void showing_a_mask_selects_its_first_known_network_and_keeps_the_mask()
    {
        QFETCH(quint64, stored);
        QFETCH(QString, shown);
        QFETCH(quint64, after);
        text_api_page p(stored);
        QCOMPARE(p.list()->currentText(), shown);
        QCOMPARE(p.api.at("net_enables"), u(stored));
        // Choosing the entry already shown would change nothing, so the selection has to move away
        // first.
        p.choose("None");
        p.choose(qPrintable(shown));
        QCOMPARE(p.api.at("net_enables"), u(after));
    }

    void a_mask_of_no_known_network_selects_nothing_and_stays()
    {
        text_api_page p(1);
        p.choose("DW CAN 02");
        // The 64-bit operand is needed, as shifting a plain int by 40 is undefined.
        const std::uint64_t unknown = std::uint64_t{1} << 40;
        p.api.at("net_enables") = u(unknown);
        // DW CAN 02 was selected and its card usable; the refresh has to take both back.
        p.show();
        QCOMPARE(p.list()->currentIndex(), -1);
        QCOMPARE(p.api.at("net_enables"), u(unknown));
        QCOMPARE(p.usable_cards(), (QList<bool>{false, false, false, false}));
    }

    void a_mask_that_is_no_number_selects_nothing_and_stays()
    {
        // Declared before the page, so its count of one covers the opening on a valid mask as well
        // as the refresh on the text.
        zar::test_support::warning_log warnings;
        text_api_page p(1);
        p.api.at("net_enables") = "DW CAN 01";
        p.show();
        QCOMPARE(p.list()->currentIndex(), -1);
        QCOMPARE(p.api.at("net_enables"), value("DW CAN 01"));
        QCOMPARE(warnings.lines.size(), std::size_t{1});
    }

    void a_card_edits_its_own_identifiers()
    {
        text_api_page p(32);
        // Mask 32 selects DW CAN 02, the second card, so its field is usable. The text is the
        // largest 32-bit value.
        auto* tx = zar::test_support::find_widget<QLineEdit>(p.cards()[1], {"Tx ID"});
        tx->setText("4294967295");
        QCOMPARE(p.api.at("can_3").at("tx_id"), u(4294967295U));
        // A fresh default to compare the neighbour with, so that an edit landing in the wrong card
        // would show.
        const value untouched = zar::test_support::toven2_default_tree().at("text_api").at("can_1");
        QCOMPARE(p.api.at("can_1"), untouched);
    }

    void an_object_without_its_members_opens_on_none_and_stores_nothing()
    {
        // Set up by hand because text_api_page writes net_enables, which must be absent here.
        value api(value::object_type{});
        zar::zel::text_api page_node(standard_networks, &api);
        std::unique_ptr<QWidget> page(page_node.init(nullptr));
        static_cast<zar::zel::settings_page*>(page.get())->refresh();
        auto* list = static_cast<zar::zel::combo_box*>(page_node.network->widget);
        QCOMPARE(list->currentText(), QString("None"));
        // The choice and the typed identifier below have no member to go to, and neither may
        // create one.
        list->setCurrentIndex(list->findText("DW CAN 01"));
        QCOMPARE(api, value(value::object_type{}));
        auto* tx = zar::test_support::find_widget<QLineEdit>(&page_node, {"DW CAN 01", "Tx ID"});
        tx->setText("5");
        QCOMPARE(api, value(value::object_type{}));
    }
};

ZAR_QTEST(text_api_test)
#include "text_api_test.moc"
