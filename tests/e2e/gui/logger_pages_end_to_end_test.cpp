// The Tesk loggers through the real main window, against simulated devices served in this process by
// the stand-in sharing service: each connects and shows its sections; edits made through the widgets
// reach the simulator's block with Write Settings and show again after Read Settings.

#include "app/editor/device_settings.hpp"
#include "app/editor/net_enable_setting.hpp"
#include "app/editor/network_settings.hpp"
#include "app/shell/main_window.hpp"
#include "app/taps/multitap_settings.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/settings/settings_code.hpp"
#include "tests/app/support/main_window_steps.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/settings_device.hpp"
#include "tests/support/core/settings/value_builders.hpp"
#include "tests/support/device/served_models.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using zar::core::value;
using zar::test_support::child_ids;
using zar::test_support::on_page;
using zar::test_support::served_model;
using zar::zel::main_window;
namespace codes = zar::core::settings_codes;

namespace {

// The simulator's block as the host's serializer reads it.
value logger_block_tree(const served_model& device, int code)
{
    // The tree is built from the block as it stands at this call, so a later write needs another
    // decode. check_morvane does that after its second write.
    return zar::test_support::decoded_tree(code, device.device.settings_snapshot());
}

// Hands back a reference, so callers keep the decoded tree in a local while they compare its
// fields. The path goes from the block's top field downwards, as in {"ethernet_1", "flags",
// "full_duplex"}.
const value& logger_field(const value& tree, const std::vector<std::string>& path)
{
    return zar::test_support::at_path(tree, path);
}

// Returns a bool in place of using QVERIFY, which would leave only this helper and let the calling
// check carry on. The first mismatch is logged and ends the search. Sections named in neither list
// are ignored.
bool has_sections(zar::zel::device_view* view, const QStringList& wanted, const QStringList& unwanted = {})
{
    const QStringList ids = child_ids(*view->settings_page());
    for (const QString& id : wanted) {
        if (!ids.contains(id)) {
            qWarning() << "no section" << id << "in" << ids;
            return false;
        }
    }
    for (const QString& id : unwanted) {
        if (ids.contains(id)) {
            qWarning() << "an unexpected section" << id;
            return false;
        }
    }
    return true;
}

// Keeps the rows in the box's order, so a comparison with a QStringList also checks that order.
// Being a plain function, it can be called again on each try of QTRY_COMPARE while a list is still
// changing.
QStringList logger_items(const zar::zel::combo_box* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Selects the page before looking up the form, so it also moves the view. The cast is unchecked:
// the id must belong to a multitap_settings. A null from find stays null, which callers test where
// they first need the form.
zar::zel::multitap_settings* logger_taps(zar::zel::device_view* view)
{
    view->select_page("Ethernet Tap");
    return static_cast<zar::zel::multitap_settings*>(view->settings_page()->find("Ethernet Tap"));
}

// The pair is chosen first, and the button's state then tells whether the form accepts it. Qt
// ignores click() on a disabled button, so without this test a refused pair would only show up
// later as missing flags in the block.
bool create_logger_tap(zar::zel::multitap_settings* taps, const char* first, const char* second)
{
    taps->first_port->setCurrentText(first);
    taps->second_port->setCurrentText(second);
    if (!taps->create_button->isEnabled())
        return false;
    taps->create_button->click();
    return true;
}

// Makes edits on three pages, then one write and read, then checks the raw block by byte offset
// and last the widgets. A failing QVERIFY or QCOMPARE returns from this function only, so the
// caller has to ask whether the test failed.
void check_sennet(main_window& window, const served_model& sennet)
{
    zar::zel::device_view* view = zar::test_support::connect_listed(window, "Tesk-Sennet Q50001");
    QVERIFY(view != nullptr);
    QVERIFY(has_sections(view, {"Selectable Network", "Ethernet gPTP", "MISC IO", "Ethernet Tap", "Storage Disk"}));

    auto* kind = on_page<zar::zel::combo_box>(view, "Selectable Network", {"Selectable Network", "Network Switch"});
    QVERIFY(kind != nullptr);
    kind->setCurrentText("SW CAN");
    auto* misc_2 = on_page<zar::zel::combo_box>(view, "MISC IO", {"MISC IO", "MISC 2"});
    QVERIFY(misc_2 != nullptr);
    misc_2->setCurrentText("Digital Input");
    auto* output_1 = on_page<QCheckBox>(view, "MISC IO", {"MISC IO", "Analog Output 1"});
    QVERIFY(output_1 != nullptr);
    output_1->setChecked(true);
    // The first "Voltage (V)" is analog output 1's.
    auto* volts = on_page<QAbstractSpinBox>(view, "MISC IO", {"MISC IO", "Voltage (V)"});
    // The field has to be enabled by now, which is why the output's check box is set before it.
    QVERIFY(volts != nullptr && volts->isEnabled());
    // QAbstractSpinBox has no public setter for its text, so the value goes in through the line
    // edit it contains.
    volts->findChild<QLineEdit*>()->setText("3");
    auto* function = on_page<zar::zel::combo_box>(view, "Ethernet Tap", {"Ethernet Tap", "Port Function"});
    QVERIFY(function != nullptr);
    function->setCurrentText("Independent");
    QVERIFY(zar::test_support::write_then_read(window));

    QCOMPARE(sennet.u16(584), std::uint16_t{2});      // can_switch_mode: SW CAN
    // Each enable word holds 16 networks, so a network's bit is its number less the word's first
    // number. Network 27 in the second word is bit 27 - 16 = 11, mask 0x0800; networks 32 and 33
    // are bits 0 and 1 of the third, mask 0x0003. The masks leave the other networks' bits out of
    // the check.
    QCOMPARE(sennet.u16(404) & 0x0080, 0x0080);       // net_enables_1: SW CAN 01 (7)
    QCOMPARE(sennet.u16(420) & 0x0800, 0x0800);       // net_enables_2: SW CAN 02 (27)
    QCOMPARE(sennet.u16(580) & 0x0003, 0);            // net_enables_3: DW CAN 06, 07 (32, 33)
    // Compared whole, without a mask, so a stray bit for another pin would fail here too.
    QCOMPARE(sennet.u16(432), std::uint16_t{0b1000}); // misc_io_initial_ddr: MISC 2 an input
    QCOMPARE(sennet.u16(440), std::uint16_t{1});      // misc_io_analog_enable: output 1
    // The 3 typed above lands in the upper byte: 3 << 8 is 0x0300.
    QCOMPARE(sennet.u16(434), std::uint16_t{0x0300}); // misc_io_initial_latch: 3 V on output 1
    QCOMPARE(sennet.byte(2), std::uint8_t{1});        // ae_general.mode: independent

    // Every widget is looked up again after the read, so the checks do not rely on the earlier
    // pointers having outlived it.
    kind = on_page<zar::zel::combo_box>(view, "Selectable Network", {"Selectable Network", "Network Switch"});
    QCOMPARE(kind->currentText(), QString("SW CAN"));
    misc_2 = on_page<zar::zel::combo_box>(view, "MISC IO", {"MISC IO", "MISC 2"});
    QCOMPARE(misc_2->currentText(), QString("Digital Input"));
    volts = on_page<QAbstractSpinBox>(view, "MISC IO", {"MISC IO", "Voltage (V)"});
    QCOMPARE(volts->findChild<QLineEdit*>()->text(), QString("3"));
    function = on_page<zar::zel::combo_box>(view, "Ethernet Tap", {"Ethernet Tap", "Port Function"});
    QCOMPARE(function->currentText(), QString("Independent"));
}

// Picks the 10G tap, which must set the mode and the two 10G ports while leaving the ordinary tap
// flags alone.
void check_sennet2(main_window& window, const served_model& sennet2)
{
    zar::zel::device_view* view = zar::test_support::connect_listed(window, "Tesk-Sennet 2 Q70001");
    QVERIFY(view != nullptr);
    QVERIFY(has_sections(view, {"Ethernet 10G 03", "Ethernet Tap", "Ethernet gPTP", "Capture Module Protocol (CMP)"}));

    auto* function = on_page<zar::zel::combo_box>(view, "Ethernet Tap", {"Ethernet Tap", "Port Function"});
    QVERIFY(function != nullptr);
    function->setCurrentText("10G Tap");
    auto* cut_through = on_page<QCheckBox>(view, "Ethernet Tap", {"Ethernet Tap", "Cut Through (10G)"});
    QVERIFY(cut_through != nullptr);
    cut_through->setChecked(true);
    auto* packer = on_page<QCheckBox>(view, "Ethernet 10G 03", {"Ethernet 10G 03", "Enable Hardware Frame Packer"});
    QVERIFY(packer != nullptr);
    packer->setChecked(true);
    QVERIFY(zar::test_support::write_then_read(window));

    const value tree = logger_block_tree(sennet2, codes::tesksennet2);
    QCOMPARE(sennet2.byte(420), std::uint8_t{1}); // ae_general.mode
    // The loop covers tap_1 to tap_8. None of them may be set, since the 10G tap is expressed by
    // the mode byte.
    for (int k = 1; k <= 8; ++k)
        QCOMPARE(logger_field(tree, {"ae_general", "t_flags", "tap_" + std::to_string(k)}), value(false));
    // One check box sets cut-through on both 10G ports, so both are checked. Their snf_tap_enabled
    // flag must stay off in this mode.
    for (const char* port : {"ethernet_10g_1", "ethernet_10g_2"}) {
        QCOMPARE(logger_field(tree, {port, "flags", "cut_through_enabled"}), value(true));
        QCOMPARE(logger_field(tree, {port, "flags", "snf_tap_enabled"}), value(false));
    }
    // The box sits on the Ethernet 10G 03 page, but its flag is in the block's top-level flags,
    // not under a port.
    QCOMPARE(logger_field(tree, {"flags", "frame_packer_enabled"}), value(true));

    function = on_page<zar::zel::combo_box>(view, "Ethernet Tap", {"Ethernet Tap", "Port Function"});
    QCOMPARE(function->currentText(), QString("10G Tap"));
    QVERIFY(on_page<QCheckBox>(view, "Ethernet Tap", {"Ethernet Tap", "Cut Through (10G)"})->isChecked());
    QVERIFY(
        on_page<QCheckBox>(view, "Ethernet 10G 03", {"Ethernet 10G 03", "Enable Hardware Frame Packer"})->isChecked());
}

// Runs two rounds of write and read on one connection: the first creates a tap and sets a link
// speed, the second removes the tap. The second round depends on the form showing the tap that the
// first one stored.
void check_morvane(main_window& window, const served_model& morvane)
{
    zar::zel::device_view* view = zar::test_support::connect_listed(window, "Tesk-Morvane Q90001");
    QVERIFY(view != nullptr);
    QVERIFY(has_sections(view, {"SFP Ethernet 01", "SFP Ethernet 02", "Ethernet Tap", "Ethernet gPTP",
                                "Capture Module Protocol (CMP)", "Storage Disk"}));

    zar::zel::multitap_settings* taps = logger_taps(view);
    QVERIFY(taps != nullptr);
    QVERIFY(create_logger_tap(taps, "Ethernet 01", "Ethernet 02"));
    // The KM-A module in SFP Ethernet 01 offers its own speeds once the form has read the device.
    view->select_page("SFP Ethernet 01");
    auto* speed =
        zar::test_support::find_widget<zar::zel::combo_box>(view->settings_page(), {"SFP Ethernet 01", "Link Speed"});
    QVERIFY(speed != nullptr);
    // Its rows are usable once the network is on.
    auto* sfp = static_cast<zar::zel::network_settings*>(view->settings_page()->find("SFP Ethernet 01"));
    QVERIFY(sfp->network_enable != nullptr);
    static_cast<QCheckBox*>(sfp->network_enable->widget)->setChecked(true);
    // The row is enabled and filled some time after the network is switched on, so both conditions
    // are polled with the event loop running. The speed is chosen by its text, so its row has to
    // be in the list first.
    QTRY_VERIFY(speed->isEnabled());
    QTRY_COMPARE(logger_items(speed), QStringList({"Auto Negotiation", "100Mbps, Full Duplex", "1Gbps, Full Duplex"}));
    speed->setCurrentText("1Gbps, Full Duplex");
    QVERIFY(zar::test_support::write_then_read(window));
    value tree = logger_block_tree(morvane, codes::teskmorvane);
    for (const char* port : {"ethernet_1", "ethernet_2"}) {
        QCOMPARE(logger_field(tree, {port, "extended_flags", "snf_tap"}), value(true));
        QCOMPARE(logger_field(tree, {port, "extended_flags", "port_dest"}), zar::test_support::u(0));
    }
    // One row of the list is stored as three fields: "1Gbps, Full Duplex" becomes the speed
    // "1Gbps", full_duplex true and auto_negotiate false.
    QCOMPARE(logger_field(tree, {"ethernet_1", "link_speed"}), value("1Gbps"));
    QCOMPARE(logger_field(tree, {"ethernet_1", "flags", "full_duplex"}), value(true));
    QCOMPARE(logger_field(tree, {"ethernet_1", "flags", "auto_negotiate"}), value(false));

    // The read shows the tap again; its "X" ends it on the device too.
    taps = logger_taps(view);
    // The entry for a pair exists with or without a tap; its row is what tells them apart. It is
    // non-null here and null again after the removal below.
    zar::zel::multitap_settings::tap_entry* tap = taps->find_tap("Ethernet 01", "Ethernet 02");
    QVERIFY(tap != nullptr && tap->row != nullptr);
    QPushButton* remove = nullptr;
    // Other buttons in the row leave the result as it was, so it stays null when none is labelled
    // "X".
    for (QPushButton* button : tap->row->findChildren<QPushButton*>())
        remove = button->text() == "X" ? button : remove;
    QVERIFY(remove != nullptr);
    remove->click();
    QVERIFY(zar::test_support::write_then_read(window));
    tree = logger_block_tree(morvane, codes::teskmorvane);
    for (const char* port : {"ethernet_1", "ethernet_2"})
        QCOMPARE(logger_field(tree, {port, "extended_flags", "snf_tap"}), value(false));
    QVERIFY(logger_taps(view)->find_tap("Ethernet 01", "Ethernet 02")->row == nullptr);
}

// Checks a tap between two kinds of port. The unwanted ids prove that the page is cut to the
// variant: AE 08 is the last AE port, so AE 09 must be missing.
void check_morvane2(main_window& window, const served_model& morvane2)
{
    zar::zel::device_view* view = zar::test_support::connect_listed(window, "Tesk-Morvane 2 Z50001");
    QVERIFY(view != nullptr);
    // The simulated device runs variant 0: sixteen LIN networks, eight AE ports.
    QVERIFY(has_sections(view, {"LIN 07", "LIN 16", "AE 08", "Ethernet gPTP", "Capture Module Protocol (CMP)"},
                         {"AE 09", "DW CAN 02"}));

    zar::zel::multitap_settings* taps = logger_taps(view);
    QVERIFY(taps != nullptr);
    QVERIFY(create_logger_tap(taps, "Ethernet 01", "AE 03"));
    QVERIFY(zar::test_support::write_then_read(window));
    const value tree = logger_block_tree(morvane2, codes::teskmorvane2);
    // AE 03 is stored under eth_t1s_1. The partner shows in port_dest of ethernet_1: 2 for AE 03
    // here, against 0 for Ethernet 02 in check_morvane. Both ends still carry snf_tap.
    QCOMPARE(logger_field(tree, {"ethernet_1", "extended_flags", "port_dest"}), zar::test_support::u(2));
    QCOMPARE(logger_field(tree, {"eth_t1s_1", "extended_flags", "port_dest"}), zar::test_support::u(0));
    QCOMPARE(logger_field(tree, {"ethernet_1", "extended_flags", "snf_tap"}), value(true));
    QCOMPARE(logger_field(tree, {"eth_t1s_1", "extended_flags", "snf_tap"}), value(true));
    taps = logger_taps(view);
    QVERIFY(taps->find_tap("Ethernet 01", "AE 03")->row != nullptr);
}

class logger_pages_end_to_end_test : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function, a failed one included. The endpoint is shared
    // by the whole process, so one left set would steer the discovery of the next test.
    void cleanup() { zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint()); }

    void edits_on_each_logger_reach_the_device_and_show_again()
    {
        zar::test_support::user_folder user;
        // The serial given with each model is the key for at() and also ends the name under which
        // the check connects, as in "Tesk-Sennet Q50001".
        zar::test_support::served_models served{
            {"sennet", "Q50001"}, {"sennet2", "Q70001"}, {"morvane", "Q90001"}, {"morvane2", "Z50001"}};
        const zar::test_support::served_model& sennet = served.at("Q50001");
        const zar::test_support::served_model& sennet2 = served.at("Q70001");
        const zar::test_support::served_model& morvane = served.at("Q90001");
        const zar::test_support::served_model& morvane2 = served.at("Z50001");
        zar::test_support::scripted_dialogs dialogs;

        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                check_sennet(window, sennet);
                // The checks share one window, so a failed one may leave it half edited or on the
                // wrong device. Stopping here keeps the first failure from causing misleading
                // later ones.
                if (QTest::currentTestFailed())
                    return;
                check_sennet2(window, sennet2);
                if (QTest::currentTestFailed())
                    return;
                check_morvane(window, morvane);
                if (QTest::currentTestFailed())
                    return;
                check_morvane2(window, morvane2);
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        QCOMPARE(code, 0);
    }
};

} // namespace

// The .moc file included below needs the complete class, because a Q_OBJECT class defined in a
// .cpp file has its meta-object code compiled there too.
ZAR_QTEST(logger_pages_end_to_end_test)
#include "logger_pages_end_to_end_test.moc"
