/*
 * Checks that a K-line and a LIN network sharing a pin are not enabled together, and that the
 * enables page, the network forms and the stored bits agree. A test builds a value tree, opens it
 * through shown_settings, shows the pages it needs and toggles a checkbox as a user would. It then
 * compares the bit in the root's net_enables with the widgets, while scripted_dialogs supplies
 * answers and records the questions asked.
 */
#include "app/editor/device_settings.hpp"
#include "app/editor/net_enable_setting.hpp"
#include "app/editor/net_enables_settings.hpp"
#include "app/editor/network_settings.hpp"
#include "core/network/net_enables.hpp"
#include "core/value/value_conversions.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/shown_settings.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <cstdint>

using zar::core::cm_net;
using zar::core::value;
using zar::test_support::find_setting;
using zar::test_support::scripted_dialogs;
using zar::test_support::shown_settings;
using zar::test_support::toven2_default_tree;
using zar::zel::net_enables_settings;
using zar::zel::network_settings;

namespace {

// The default TOVEN 2 tree with these networks' enable bits set as well.
value tree_with(std::initializer_list<cm_net> enabled)
{
    value tree = toven2_default_tree();
    for (const cm_net net : enabled) {
        // Each word holds 16 networks and the words are numbered from 1, so a network with value
        // 18 lands in net_enables_2 at bit 2. The OR keeps the bits that the default tree already
        // sets.
        const auto bit = static_cast<unsigned>(net);
        value& word = tree.at("net_enables_" + std::to_string(bit / 16 + 1));
        word = zar::core::to_uint64(word) | (std::uint64_t{1} << (bit % 16));
    }
    return tree;
}

// The cast is unchecked, so it relies on the name belonging to this page type. A null from find
// stays null.
net_enables_settings* enables_page(shown_settings& shown)
{
    return static_cast<net_enables_settings*>(shown.root->find("Network Enables"));
}

// Returns null for a network the page does not list. Callers dereference the result at once, after
// showing the page.
QCheckBox* page_box(shown_settings& shown, cm_net net)
{
    for (const auto& entry : enables_page(shown)->boxes) {
        if (entry.net == net)
            return entry.box;
    }
    return nullptr;
}

// Reads the stored bit, not a widget, so a test can tell a changed setting from a box that only
// looks changed.
bool enable_bit(shown_settings& shown, cm_net net)
{
    return shown.root->net_enables()->get(net);
}

network_settings* form_named(shown_settings& shown, const char* id)
{
    return static_cast<network_settings*>(shown.root->find(id));
}

} // namespace

class shared_pin_rules_test : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with the slot of the same name without _data and runs that slot once per
    // row.
    void enabling_a_kline_over_its_lin_asks_first_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    // Yes must move the enable from LIN 02 to ISO9141 02. No must leave both as they were and
    // untick the box that was just ticked.
    void enabling_a_kline_over_its_lin_asks_first()
    {
        QFETCH(bool, yes);
        shown_settings shown(tree_with({cm_net::lin_02}));
        scripted_dialogs dialogs;
        dialogs.answers = {yes};
        // Both forms are opened before the toggle, so the checks below cover pages that already
        // exist and must follow a change made elsewhere.
        shown.show("LIN 02");
        shown.show("ISO9141/KeyWord 2000/K-Line 02");
        shown.show("Network Enables");
        QVERIFY(dialogs.seen.isEmpty());

        page_box(shown, cm_net::iso9141_02)->setChecked(true);

        QCOMPARE(dialogs.seen.size(), 1);
        QCOMPARE(dialogs.seen[0].kind, QString("question"));
        QCOMPARE(dialogs.seen[0].title, QString("Enabling ISO9141 02"));
        QCOMPARE(dialogs.seen[0].text, QString("Enabling ISO9141 02 will disable LIN 02\n\nThese networks share a "
                                               "physical pin and cannot be active simultaneously. Do you want to "
                                               "continue?"));
        QCOMPARE(enable_bit(shown, cm_net::iso9141_02), yes);
        QCOMPARE(enable_bit(shown, cm_net::lin_02), !yes);
        QCOMPARE(page_box(shown, cm_net::iso9141_02)->isChecked(), yes);
        QCOMPARE(page_box(shown, cm_net::lin_02)->isChecked(), !yes);
        // The form has its own checkbox, separate from the one on the enables page.
        auto* lin_enable = static_cast<QCheckBox*>(form_named(shown, "LIN 02")->network_enable->widget);
        QCOMPARE(lin_enable->isChecked(), !yes);
        QCOMPARE(form_named(shown, "LIN 02")->is_enabled(), !yes);
        QCOMPARE(form_named(shown, "ISO9141/KeyWord 2000/K-Line 02")->is_enabled(), yes);
    }

    // The same clash in the other direction, started from the LIN form: the K-line gives way and
    // no question appears.
    void enabling_a_lin_on_its_form_switches_its_kline_off_without_asking()
    {
        shown_settings shown(tree_with({cm_net::iso9141_02}));
        scripted_dialogs dialogs;
        shown.show("Network Enables");
        shown.show("ISO9141/KeyWord 2000/K-Line 02");
        QVERIFY(form_named(shown, "ISO9141/KeyWord 2000/K-Line 02")->is_enabled());
        shown.show("LIN 02");
        QVERIFY(!form_named(shown, "LIN 02")->is_enabled());

        static_cast<QCheckBox*>(form_named(shown, "LIN 02")->network_enable->widget)->setChecked(true);

        QVERIFY(dialogs.seen.isEmpty());
        QVERIFY(enable_bit(shown, cm_net::lin_02));
        QVERIFY(!enable_bit(shown, cm_net::iso9141_02));
        QVERIFY(!page_box(shown, cm_net::iso9141_02)->isChecked());
        QVERIFY(form_named(shown, "LIN 02")->is_enabled());
        QVERIFY(!form_named(shown, "ISO9141/KeyWord 2000/K-Line 02")->is_enabled());
        // The K-line box was read above without showing the page again. The LIN box is read after
        // a new show, which must not ask anything either.
        shown.show("Network Enables");
        QVERIFY(page_box(shown, cm_net::lin_02)->isChecked());
        QVERIFY(dialogs.seen.isEmpty());
    }

    // ISO9141 02 pairs with LIN 02, so having LIN 03 on does not matter to it. Switching a network
    // off frees a pin and cannot clash.
    void networks_without_an_enabled_partner_ask_nothing()
    {
        shown_settings shown(tree_with({cm_net::lin_03}));
        scripted_dialogs dialogs;
        shown.show("Network Enables");
        page_box(shown, cm_net::iso9141_02)->setChecked(true);
        page_box(shown, cm_net::dwcan_05)->setChecked(true);
        page_box(shown, cm_net::lin_03)->setChecked(false);
        QVERIFY(dialogs.seen.isEmpty());
        QVERIFY(enable_bit(shown, cm_net::iso9141_02));
        QVERIFY(enable_bit(shown, cm_net::dwcan_05));
        QVERIFY(!enable_bit(shown, cm_net::lin_03));
    }

    void kline_and_lin_forms_name_their_pin_partner()
    {
        shown_settings shown(toven2_default_tree());
        shown.show("ISO9141/KeyWord 2000/K-Line 01");
        shown.show("LIN 02");
        QStringList notes;
        // The whole list is compared in visiting order, so a missing, extra or swapped note fails
        // the test.
        for (auto* page :
             {form_named(shown, "ISO9141/KeyWord 2000/K-Line 01")->widget, form_named(shown, "LIN 02")->widget}) {
            for (QLabel* label : page->findChildren<QLabel*>()) {
                if (label->text().startsWith("NOTE"))
                    notes << label->text();
            }
        }
        QCOMPARE(notes, QStringList({"NOTE: This pin is shared with LIN 01. Only one can be enabled at a time.",
                                     "NOTE: This pin is shared with ISO9141 02. Only one can be enabled at a time."}));
    }

    // Position counts as well as content: the page must be the root's last child, and its first
    // entry and index 7 must be DW CAN 01 and DW CAN 08.
    void the_page_lists_the_models_networks_and_enable_on_boot()
    {
        shown_settings shown(toven2_default_tree());
        QVERIFY(enables_page(shown) == shown.root->children.back().get());
        shown.show("Network Enables");
        QStringList names;
        for (const auto& entry : enables_page(shown)->boxes)
            names << QString::fromUtf8(zar::core::cm_net_name(entry.net));
        QCOMPARE(names.size(), 21);
        QCOMPARE(names.first(), QString("DW CAN 01"));
        QCOMPARE(names[7], QString("DW CAN 08"));
        QCOMPARE(names.last(), QString("Ethernet 01"));
        QVERIFY(enables_page(shown)->enable_on_boot_box != nullptr);
        QVERIFY(page_box(shown, cm_net::dwcan_01)->isChecked());
        QVERIFY(!page_box(shown, cm_net::dwcan_03)->isChecked());
    }

    // Fields absent from the tree take their controls away. Without the boot field the page stays
    // but has no boot box; without the enable words the page is gone and the form has no enable
    // setting.
    void enable_on_boot_needs_its_field_and_the_page_needs_enable_words()
    {
        value without_boot = toven2_default_tree();
        without_boot.get_object().erase("enable_network_on_boot");
        shown_settings no_boot(std::move(without_boot));
        QVERIFY(enables_page(no_boot) != nullptr);
        QVERIFY(enables_page(no_boot)->enable_on_boot_box == nullptr);

        value without_words = toven2_default_tree();
        for (const char* word : {"net_enables_1", "net_enables_2", "net_enables_3"})
            without_words.get_object().erase(word);
        shown_settings no_words(std::move(without_words));
        QVERIFY(no_words.root->find("Network Enables") == nullptr);
        QVERIFY(form_named(no_words, "DW CAN 01")->network_enable == nullptr);
        QVERIFY(!no_words.viewer.pages().contains("Network Enables"));
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output is included after the
// definition it needs.
ZAR_QTEST(shared_pin_rules_test)
#include "shared_pin_rules_test.moc"
