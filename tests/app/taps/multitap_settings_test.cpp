/*
 * Drives the tap section through its real combo boxes, check boxes and buttons, and compares the
 * result with plain flags objects, one per port. The section holds pointers to those objects, so
 * data runs both ways: a choice in a widget writes flags, and show() turns stored flags back into
 * rows. Each case builds its own multitap_page, so no tap carries over from one case to the next.
 * A case that starts with a stored tap puts it into the flags before the first show(); a change
 * made after that plays the part of a fresh read and needs another show().
 */
#include "app/pages/settings_page.hpp"
#include "app/taps/multitap_settings.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/support/event_log.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/taps/tap_fixtures.hpp"

#include <QCheckBox>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <map>
#include <memory>

using zar::core::value;
using zar::test_support::tap_port_flags;
using zar::test_support::u;
using zar::zel::multitap_settings;

namespace {

// Three ports and three pairs, as a small logger registers them: the Ethernet port taps either
// AE port (destinations 2 and 0), the AE ports tap each other.
struct multitap_page {
    // Ports are registered before the pairs, because add_tap skips a pair that names an unknown
    // port. The two numbers of add_tap are the destinations of its first and second port: the last
    // pair gives Ethernet 01 a port_dest of 2 and AE 02 one of 0.
    multitap_page()
    {
        // A std::map does not move its elements, so the addresses handed to add_port stay valid,
        // and assigning a new object to an entry later changes what the section reads at the same
        // address.
        for (const char* name : {"Ethernet 01", "AE 01", "AE 02"})
            flags[name] = tap_port_flags();
        taps.add_port("Ethernet 01", &flags["Ethernet 01"])
            .add_port("AE 01", &flags["AE 01"])
            .add_port("AE 02", &flags["AE 02"])
            .add_tap("Ethernet 01", "AE 01", 0, 0,
                     multitap_settings::offers_bridge | multitap_settings::offers_show_tx |
                         multitap_settings::offers_cut_through)
            .add_tap("AE 01", "AE 02", 0, 0, multitap_settings::offers_tc10)
            .add_tap("Ethernet 01", "AE 02", 2, 0,
                     multitap_settings::offers_bridge | multitap_settings::offers_cut_through);
    }

    // Builds the page on the first call and only refreshes it afterwards, so repeated calls act as
    // repeated reads into the same widgets. The page has no parent, which leaves its deletion to
    // the unique_ptr.
    void show()
    {
        if (!page)
            page.reset(static_cast<zar::zel::settings_page*>(taps.init(nullptr)));
        page->refresh();
    }
    static QStringList items(const QComboBox* box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
    // A combo box has no query for the state of a single entry, so this asks the item model behind
    // it. The box must therefore use a QStandardItemModel.
    static QList<bool> usable_items(const QComboBox* box)
    {
        QList<bool> usable;
        const auto* model = qobject_cast<const QStandardItemModel*>(box->model());
        for (int i = 0; i < box->count(); ++i)
            usable << model->item(i)->isEnabled();
        return usable;
    }
    // The first port has to be chosen first, since that choice fills and enables the second list.
    // A click on a disabled button does nothing, so the tap appears only if both choices were
    // accepted.
    void create(const QString& first, const QString& second)
    {
        taps.first_port->setCurrentText(first);
        taps.second_port->setCurrentText(second);
        taps.create_button->click();
    }
    // disable_tap, cut_through, snf_tap, tx_receipts, tc10_fwd and port_dest of a port.
    QList<quint64> tap_flags(const char* port)
    {
        QList<quint64> found;
        const value& f = flags[port];
        // The order of these names fixes the positions in the result. {0, 0, 1, 0, 0, 2} thus
        // reads as snf_tap on, the other four flags off and port_dest 2.
        for (const char* name : {"disable_tap", "cut_through", "snf_tap", "tx_receipts", "tc10_fwd"})
            found << (f.at(name).get_bool() ? 1u : 0u);
        found << f.at("port_dest").get_unsigned();
        return found;
    }
    // Switches flags on but never off, so successive calls add up, while each call overwrites
    // port_dest. Storing disable_tap and then cut_through leaves both set.
    void store(const char* port, std::initializer_list<const char*> on, std::uint64_t dest)
    {
        for (const char* name : on)
            flags[port].at(name) = true;
        flags[port].at("port_dest") = u(dest);
    }
    // The pair must be registered, because the result of find_tap is dereferenced at once. The two
    // names may come in either order.
    multitap_settings::tap_entry& entry(const char* a, const char* b) { return *taps.find_tap(a, b); }

    // Declared before the section and the page because members are destroyed in reverse: the page
    // goes first, then the section, and the flags they point to last.
    std::map<std::string, value> flags;
    multitap_settings taps{"Ethernet Tap"};
    std::unique_ptr<zar::zel::settings_page> page;
};

using shown_pairs = std::vector<multitap_settings::name_pair>;
// The state of a port as tap_port_flags() makes it, which is also what removing a tap has to
// restore, destination included.
const QList<quint64> multitap_untapped = {0, 0, 0, 0, 0, 0};

} // namespace

class multitap_settings_test : public QObject {
    Q_OBJECT

private slots:
    // Qt needs an application object before the first widget is constructed.
    void initTestCase() { zar::test_support::start_application_once(); }

    void the_first_list_holds_the_ports_in_name_order()
    {
        multitap_page shown;
        shown.show();
        QCOMPARE(multitap_page::items(shown.taps.first_port), QStringList({"AE 01", "AE 02", "Ethernet 01"}));
        // Filling the list selects nothing, so the user has to pick a port before a partner can be
        // offered.
        QCOMPARE(shown.taps.first_port->currentIndex(), -1);
        QVERIFY(!shown.taps.second_port->isEnabled());
        QVERIFY(!shown.taps.create_button->isEnabled());
    }

    void the_second_list_holds_the_partners_in_registration_order()
    {
        multitap_page shown;
        shown.show();
        shown.taps.first_port->setCurrentText("Ethernet 01");
        QVERIFY(shown.taps.second_port->isEnabled());
        QCOMPARE(multitap_page::items(shown.taps.second_port), QStringList({"AE 01", "AE 02"}));
        // The new partner list starts without a selection as well, which keeps the button disabled
        // until index 1 is set below.
        QCOMPARE(shown.taps.second_port->currentIndex(), -1);
        QVERIFY(!shown.taps.create_button->isEnabled());
        shown.taps.second_port->setCurrentIndex(1);
        QVERIFY(shown.taps.create_button->isEnabled());
    }

    void registration_skips_unknown_ports_and_keeps_the_first()
    {
        multitap_page shown;
        value other = tap_port_flags();
        // A second registration under a known name is ignored, so AE 01 keeps its first flags
        // pointer, and a port with null flags is not registered at all.
        shown.taps.add_port("AE 01", &other).add_port("AE 09", nullptr);
        QCOMPARE(shown.taps.find_port("AE 01")->flags, &shown.flags["AE 01"]);
        QVERIFY(shown.taps.find_port("AE 09") == nullptr);
        // AE 09 is unknown, so the whole pair is dropped and Ethernet 01 gains no partner from it.
        shown.taps.add_tap("Ethernet 01", "AE 09", 1, 1, 0);
        QVERIFY(shown.taps.find_tap("Ethernet 01", "AE 09") == nullptr);
        QCOMPARE(shown.taps.find_port("Ethernet 01")->partners, std::vector<std::string>({"AE 01", "AE 02"}));
        // A pair registered again keeps its first destinations and options, and is listed twice.
        shown.taps.add_tap("AE 02", "Ethernet 01", 1, 1, 0);
        const multitap_settings::tap_entry& kept = shown.entry("AE 02", "Ethernet 01");
        // The lookup was made with AE 02 first, yet the entry keeps the order of its first
        // registration. first_dest is thus still Ethernet 01's 2 and not the 1 passed above.
        QCOMPARE(kept.first->name, std::string("Ethernet 01"));
        QCOMPARE(kept.first_dest, 2);
        QCOMPARE(kept.options, multitap_settings::offers_bridge | multitap_settings::offers_cut_through);
        QCOMPARE(shown.taps.find_port("Ethernet 01")->partners, std::vector<std::string>({"AE 01", "AE 02", "AE 02"}));
    }

    void creating_a_tap_sets_store_and_forward_on_both_ports()
    {
        multitap_page shown;
        // These leftovers match no registered tap, as AE 01's destinations are both 0. Creating
        // the tap must replace them: cut_through goes off, snf_tap on and port_dest from 3 to 0.
        shown.flags["AE 01"].at("cut_through") = true;
        shown.flags["AE 01"].at("port_dest") = u(3);
        shown.show();
        shown.create("Ethernet 01", "AE 01");
        QCOMPARE(shown.tap_flags("Ethernet 01"), QList<quint64>({0, 0, 1, 0, 0, 0}));
        QCOMPARE(shown.tap_flags("AE 01"), QList<quint64>({0, 0, 1, 0, 0, 0}));
        QCOMPARE(shown.flags["AE 01"].at("link_mode"), value(true));
        // shown_taps() names a pair in name order, although Ethernet 01 was both registered and
        // chosen first.
        QCOMPARE(shown.taps.shown_taps(), shown_pairs({{"AE 01", "Ethernet 01"}}));
        QCOMPARE(multitap_page::items(shown.taps.first_port),
                 QStringList({"AE 01 (in use)", "AE 02", "Ethernet 01 (in use)"}));
        QCOMPARE(multitap_page::usable_items(shown.taps.first_port), QList<bool>({false, true, false}));
        shown.taps.first_port->setCurrentText("AE 02");
        // AE 02 is free itself, but both its partners belong to the new tap, so it is left with
        // nothing to choose.
        QCOMPARE(multitap_page::items(shown.taps.second_port), QStringList({"AE 01 (in use)", "Ethernet 01 (in use)"}));
        QCOMPARE(multitap_page::usable_items(shown.taps.second_port), QList<bool>({false, false}));
    }

    void each_port_gets_its_own_destination()
    {
        multitap_page shown;
        shown.show();
        // Chosen in the reverse of the registered order. The destinations must follow the ports
        // and not the order of choice, so Ethernet 01 still gets 2 and AE 02 gets 0.
        shown.create("AE 02", "Ethernet 01");
        QCOMPARE(shown.tap_flags("Ethernet 01"), QList<quint64>({0, 0, 1, 0, 0, 2}));
        QCOMPARE(shown.tap_flags("AE 02"), QList<quint64>({0, 0, 1, 0, 0, 0}));
    }

    void bridge_and_tap_switch_the_forwarding_flags()
    {
        multitap_page shown;
        shown.show();
        shown.create("Ethernet 01", "AE 01");
        // Of disable_tap, cut_through and snf_tap, one is on at each step below: a new tap has
        // snf_tap, ticking Cut Through swaps it for cut_through, and Bridge swaps that for
        // disable_tap.
        multitap_settings::tap_entry& row = shown.entry("Ethernet 01", "AE 01");
        QCOMPARE(multitap_page::items(row.mode), QStringList({"Bridge", "Tap"}));
        QCOMPARE(row.mode->currentText(), QString("Tap"));
        row.cut_through->setChecked(true);
        QCOMPARE(shown.tap_flags("AE 01"), QList<quint64>({0, 1, 0, 0, 0, 0}));
        row.mode->setCurrentText("Bridge");
        QCOMPARE(shown.tap_flags("Ethernet 01"), QList<quint64>({1, 0, 0, 0, 0, 0}));
        QCOMPARE(shown.tap_flags("AE 01"), QList<quint64>({1, 0, 0, 0, 0, 0}));
        QVERIFY(!row.cut_through->isEnabled());
        QVERIFY(!row.cut_through->isChecked());
        // Bridge cleared the Cut Through tick, so going back to Tap gives store and forward and
        // not the earlier cut-through.
        row.mode->setCurrentText("Tap");
        QCOMPARE(shown.tap_flags("AE 01"), QList<quint64>({0, 0, 1, 0, 0, 0}));
        QVERIFY(row.cut_through->isEnabled());
        // Show TX only adds tx_receipts and leaves the forwarding flag as it is.
        row.show_tx->setChecked(true);
        QCOMPARE(shown.tap_flags("Ethernet 01"), QList<quint64>({0, 0, 1, 1, 0, 0}));
        QVERIFY(!row.tc10_forward->isEnabled());
    }

    void unoffered_options_stay_disabled()
    {
        multitap_page shown;
        shown.show();
        shown.create("AE 01", "AE 02");
        multitap_settings::tap_entry& row = shown.entry("AE 01", "AE 02");
        QCOMPARE(multitap_page::items(row.mode), QStringList({"Tap"}));
        QVERIFY(!row.cut_through->isEnabled());
        QVERIFY(!row.show_tx->isEnabled());
        QVERIFY(row.tc10_forward->isEnabled());
        row.tc10_forward->setChecked(true);
        QCOMPARE(shown.tap_flags("AE 02"), QList<quint64>({0, 0, 1, 0, 1, 0}));
        // setChecked() works on a disabled box too, so this reaches the section's handling of an
        // option the pair does not offer. The flags have to stay as they were.
        row.cut_through->setChecked(true);
        QCOMPARE(shown.tap_flags("AE 02"), QList<quint64>({0, 0, 1, 0, 1, 0}));
    }

    void removing_a_tap_clears_its_flags_and_frees_its_ports()
    {
        multitap_page shown;
        shown.show();
        shown.create("AE 02", "Ethernet 01");
        multitap_settings::tap_entry& row = shown.entry("AE 02", "Ethernet 01");
        row.show_tx->setChecked(false);
        // Leaves disable_tap set and Ethernet 01's port_dest at 2, so the removal has both a flag
        // and a nonzero destination to clear.
        row.mode->setCurrentText("Bridge");
        // The QPointer turns null when the widget is destroyed, which lets the case follow the
        // line after the entry has let go of it.
        QPointer<QWidget> line = row.row;
        row.row->findChild<QPushButton*>()->click();
        QCOMPARE(shown.tap_flags("Ethernet 01"), multitap_untapped);
        QCOMPARE(shown.tap_flags("AE 02"), multitap_untapped);
        QVERIFY(shown.taps.shown_taps().empty());
        QVERIFY(row.row == nullptr);
        QVERIFY(line->isHidden());
        QCOMPARE(multitap_page::items(shown.taps.first_port), QStringList({"AE 01", "AE 02", "Ethernet 01"}));
        // The row is deleted through a posted event, and no event loop runs here to deliver it.
        // Until this call the line is hidden but still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(line.isNull());
    }

    void reads_add_and_remove_rows()
    {
        multitap_page shown;
        shown.show();
        shown.create("AE 01", "AE 02");
        // A read: the AE pair is gone and the Ethernet 01 - AE 02 tap has appeared.
        shown.flags["AE 01"] = tap_port_flags();
        shown.flags["AE 02"] = tap_port_flags();
        // Destination 2 is what singles out the pair with AE 02: with 0 the same flag would
        // describe the tap to AE 01.
        shown.store("Ethernet 01", {"snf_tap"}, 2);
        shown.store("AE 02", {"snf_tap"}, 0);
        shown.show();
        QCOMPARE(shown.taps.shown_taps(), shown_pairs({{"AE 02", "Ethernet 01"}}));
        QVERIFY(shown.entry("AE 01", "AE 02").row == nullptr);
        QVERIFY(shown.entry("AE 02", "Ethernet 01").row != nullptr);
        QCOMPARE(multitap_page::usable_items(shown.taps.first_port), QList<bool>({true, false, false}));
    }

    // QtTest runs the slot without the _data suffix once for each row added here. Destination 2
    // belongs to the registered tap with AE 02, while 1 belongs to none, and tx_receipts alone is
    // no forwarding flag.
    void a_flag_with_another_destination_is_no_tap_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<quint64>("dest");
        QTest::addColumn<bool>("active");
        QTest::newRow("snf, right destination") << "snf_tap" << quint64{2} << true;
        QTest::newRow("cut through") << "cut_through" << quint64{2} << true;
        QTest::newRow("bridge") << "disable_tap" << quint64{2} << true;
        QTest::newRow("snf, other destination") << "snf_tap" << quint64{1} << false;
        QTest::newRow("show tx alone") << "tx_receipts" << quint64{2} << false;
    }

    void a_flag_with_another_destination_is_no_tap()
    {
        QFETCH(QString, flag);
        QFETCH(quint64, dest);
        QFETCH(bool, active);
        multitap_page shown;
        const std::string name = flag.toStdString();
        // Only Ethernet 01 stores anything, so the flags of the port registered first are enough
        // for a tap to be recognised.
        shown.store("Ethernet 01", {name.c_str()}, dest);
        shown.show();
        QCOMPARE(shown.taps.shown_taps().size(), std::size_t{active ? 1u : 0u});
    }

    void a_destination_of_the_wrong_kind_is_no_tap()
    {
        multitap_page shown;
        // With a numeric 0 this would be the tap to AE 01. The text put in its place must not be
        // read as 0.
        shown.store("Ethernet 01", {"snf_tap"}, 0);
        shown.flags["Ethernet 01"].at("port_dest") = "two";
        zar::test_support::event_log log;
        shown.show();
        QVERIFY(shown.taps.shown_taps().empty());
        QVERIFY(!log.at(zar::core::event_level::warning).isEmpty());
    }

    void showing_keeps_stored_taps_as_they_are_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("cut");
        QTest::newRow("cut-through") << QStringList{"cut_through", "tx_receipts"} << "Tap" << true;
        QTest::newRow("bridge") << QStringList{"disable_tap"} << "Bridge" << false;
        // With both flags stored the bridge wins, and the Cut Through box is unticked although
        // cut_through is set.
        QTest::newRow("bridge beside cut-through") << QStringList{"disable_tap", "cut_through"} << "Bridge" << false;
        QTest::newRow("store and forward") << QStringList{"snf_tap", "tc10_fwd"} << "Tap" << false;
    }

    void showing_keeps_stored_taps_as_they_are()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, mode);
        QFETCH(bool, cut);
        multitap_page shown;
        for (const QString& flag : stored) {
            const std::string name = flag.toStdString();
            shown.store("Ethernet 01", {name.c_str()}, 0);
            shown.store("AE 01", {name.c_str()}, 0);
        }
        const auto before = shown.flags;
        // Filling widgets emits the same change signals as a user's choice. If one of them wrote
        // back, the row with both disable_tap and cut_through would lose its cut_through here.
        for (int i = 0; i < 10; ++i)
            shown.show();
        QCOMPARE(shown.flags, before);
        multitap_settings::tap_entry& row = shown.entry("Ethernet 01", "AE 01");
        QCOMPARE(row.mode->currentText(), mode);
        QCOMPARE(row.cut_through->isChecked(), cut);
        QCOMPARE(row.cut_through->isEnabled(), mode == "Tap");
        QCOMPARE(row.show_tx->isChecked(), stored.contains("tx_receipts"));
        // AE 01's flags also describe the AE pair it heads.
        QCOMPARE(shown.taps.shown_taps(), shown_pairs({{"AE 01", "AE 02"}, {"AE 01", "Ethernet 01"}}));
    }

    void creating_an_unregistered_pair_does_nothing()
    {
        multitap_page shown;
        shown.show();
        shown.taps.first_port->setCurrentText("AE 01");
        // Puts a partner into the list that was never registered, so the click on the button meets
        // a pair without an entry.
        shown.taps.second_port->addItem("AE 07");
        shown.taps.second_port->setCurrentText("AE 07");
        shown.taps.create_button->click();
        QVERIFY(shown.taps.shown_taps().empty());
        QCOMPARE(shown.tap_flags("AE 01"), multitap_untapped);
    }

    void the_page_has_its_two_groups()
    {
        multitap_page shown;
        shown.show();
        QStringList titles;
        for (const QGroupBox* group : shown.page->findChildren<QGroupBox*>())
            titles << group->title();
        QCOMPARE(titles, QStringList({"Add a Tap", "Active Taps"}));
        // The section only groups its rows and has no value of its own, hence the value type none.
        QCOMPARE(shown.taps.get_ui_type(), zar::zel::generic_setting::ui_type::section);
        QCOMPARE(shown.taps.get_value_type(), zar::zel::generic_setting::value_type::none);
    }
};

ZAR_QTEST(multitap_settings_test)
#include "multitap_settings_test.moc"
