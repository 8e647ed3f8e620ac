// The Lusk, Ulver 2, Norrel and Hadrel settings pages through the real main window, against simulated devices
// served in this process by the stand-in sharing service: per model one edit is written, found in
// the device's block, and shown again after the settings are read back.

#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"
#include "app/editor/device_settings.hpp"
#include "app/pages/firmware/fw_page.hpp"
#include "app/sections/tesknorrel_switch.hpp"
#include "app/shell/main_window.hpp"
#include "app/terminations/can_terminations.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/value/value.hpp"
#include "devsim/sim/simulated_device.hpp"
#include "devsim/wire/byte_order.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/support/device/served_models.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using zar::test_support::settled;
using zar::zel::main_window;

namespace {

using small_block = zar::devsim::byte_vector;

// Runs two table-driven tests against simulated devices. In the first, each table row brings its
// own functions to make an edit, to recognise it in the device's raw block and to recognise it on
// the pages, and the test calls them around a Write and a Read. The second walks the accessories
// on the firmware page and compares the version shown for each. The lookup helpers select a page
// and then search it, and they dereference the current device, so they work after a connection has
// been made. A new model usually needs just a new table row.
zar::zel::device_view* current_view(main_window& window)
{
    return zar::zel::view_of(*window.current_device());
}

// The widget of the row on the page, with the page shown.
template <typename W>
W* row_widget(main_window& window, const char* page, const char* row)
{
    zar::zel::device_view* view = current_view(window);
    // Selecting comes before the lookup, so the search runs on a page that has been shown. The
    // type W has to match the widget of the row.
    view->select_page(page);
    return zar::test_support::find_widget<W>(view->settings_page(), {page, row});
}

// The setting at the path, with its page shown.
zar::zel::generic_setting* page_setting(main_window& window, std::initializer_list<std::string> path)
{
    zar::zel::device_view* view = current_view(window);
    // The first element of the path doubles as the page name. Longer paths reach nested rows, such
    // as the interval under "Temperature Reporting" on the "Reporting" page.
    view->select_page(QString::fromStdString(*path.begin()));
    return zar::test_support::find_setting(view->settings_page(), path);
}

// Looks through the ports of each switch by name and returns the address of the first match, or
// null. The pointer refers into the page's own list, so it is good while that page exists. The
// Norrel case expects A2 switched off as 0 in byte 307 with byte 306 still 1; the XL case expects
// "Slave" on B3 as 2 in byte 299.
const zar::zel::tesknorrel_switch::port_row* switch_port(main_window& window, const QString& name)
{
    zar::zel::device_view* view = current_view(window);
    view->select_page("Norrel Ethernet Switch");
    auto* page = static_cast<zar::zel::tesknorrel_switch*>(view->settings_page()->find("Norrel Ethernet Switch"));
    for (const auto& [switch_name, ports] : page->switches) {
        // The port has to be taken by reference. With a copy, the address returned below would
        // point at a loop variable that is gone after the return.
        for (const auto& port : ports) {
            if (port.name == name)
                return &port;
        }
    }
    return nullptr;
}

// The index counts from zero, and at throws for one outside the list; a negative index becomes a
// huge size and throws too. The Hadrel case ticks index 1 and expects bit 5 of the 64-bit word at
// offset 62.
QCheckBox* termination_box(main_window& window, int index)
{
    zar::zel::device_view* view = current_view(window);
    view->select_page("CAN Terminations");
    auto* page = static_cast<zar::zel::can_terminations*>(view->settings_page()->find("CAN Terminations"));
    return page->boxes.at(static_cast<std::size_t>(index));
}

// One row of the edit test. The three functions have to describe the same edit: made on the pages,
// found in the block after a Write, and seen on the pages after a Read.
struct small_model_case {
    // Names the simulated model to serve, and also labels the row in the test output.
    const char* model;
    const char* serial;
    // Has to equal the selector's entry exactly, serial included, because the test compares the
    // two texts.
    const char* listed;
    // The user's edit on the connected device's pages.
    std::function<void(main_window&)> edit;
    // Whether the device's block holds the edit.
    std::function<bool(const small_block&)> stored;
    // Whether the pages show the edit.
    std::function<bool(main_window&)> shown;
};

// The table is built on the first call and kept, so a reference to one of its rows stays valid
// through a test. The data function stores row numbers that index this same table.
const std::vector<small_model_case>& small_model_cases()
{
    static const std::vector<small_model_case> cases{
        {"lusk2", "U50001", "Tesk-Lusk 2 U50001",
         [](main_window& w) {
             // The check that follows reads bits 2 and 3 of the 16-bit word at offset 36, because
             // the shift binds tighter than the mask. 1Gbps is 2 there: a word of 8 shifted right
             // by 2 gives 2, and 2 & 3 is 2.
             row_widget<QComboBox>(w, "Ethernet Port Settings", "Link Speed")->setCurrentText("1Gbps");
         },
         [](const small_block& b) { return (zar::devsim::get_u16(b, 36) >> 2 & 3) == 2; },
         [](main_window& w) {
             return row_widget<QComboBox>(w, "Ethernet Port Settings", "Link Speed")->currentText() == "1Gbps";
         }},
        {"lusk3", "U70001", "Tesk-Lusk 3 U70001",
         [](main_window& w) {
             row_widget<QComboBox>(w, "Ethernet Port Settings", "Link Mode")->setCurrentText("Master");
             row_widget<QComboBox>(w, "Ethernet Port Settings", "Link Speed (Full Duplex)")->setCurrentText("5Gbps");
         },
         [](const small_block& b) {
             const std::uint32_t auto_eth = zar::devsim::get_u32(b, 2);
             // Bits 7 and 9 make the mask 0x280. Both have to be clear after the edit.
             const std::uint32_t mode_bits = 1u << 7 | 1u << 9;
             // The edit is expected twice in the block. Offsets 26 and 42 lie 24 bytes after 2 and
             // 18, and they have to hold the same word and the same speed code, 4.
             return (auto_eth & mode_bits) == 0 && zar::devsim::get_u32(b, 26) == auto_eth && b[18] == 4 && b[42] == 4;
         },
         [](main_window& w) {
             return row_widget<QComboBox>(w, "Ethernet Port Settings", "Link Mode")->currentText() == "Master" &&
                    row_widget<QComboBox>(w, "Ethernet Port Settings", "Link Speed (Full Duplex)")->currentText() ==
                        "5Gbps";
         }},
        {"lusk-t1s", "K70001", "Tesk-Lusk T1S K70001",
         [](main_window& w) {
             // Sets the value on the setting itself instead of typing into a widget. The type is
             // spelled out as a 64-bit unsigned number, and the later comparison uses the same
             // type.
             page_setting(w, {"Reporting", "Temperature Reporting", "Interval (ms)"})->set_value(std::uint64_t{250});
         },
         [](const small_block& b) { return zar::devsim::get_u16(b, 26) == 250; },
         [](main_window& w) {
             return *page_setting(w, {"Reporting", "Temperature Reporting", "Interval (ms)"})->value ==
                    zar::core::value(std::uint64_t{250});
         }},
        {"ulver2", "J50001", "Tesk-Ulver 2 J50001",
         [](main_window& w) {
             // Four edits on two pages go out with one Write, which shows that an edit survives
             // when another page is selected before writing.
             row_widget<QComboBox>(w, "AE 01", "Link Mode")->setCurrentText("Master");
             page_setting(w, {"AE 01", "Enable MAC Spoofing"})->set_value(true);
             page_setting(w, {"AE 01", "Spoof MAC Address"})->set_value("02:00:5a:01:02:03");
             row_widget<QComboBox>(w, "DW CAN 08", "Baud Rate")->setCurrentText("250000");
         },
         // Bit rate 250000 is option 7; the rate byte is the CAN record's third.
         [](const small_block& b) {
             // The six address bytes are expected at offsets 30 to 35 in the order they are typed;
             // the end iterator at 36 is exclusive. Byte 36 then holds the spoofing switch in its
             // lowest bit.
             const small_block spoofed = {0x02, 0x00, 0x5A, 0x01, 0x02, 0x03};
             return b[22] == 1 && (b[36] & 1) == 1 && small_block(b.begin() + 30, b.begin() + 36) == spoofed &&
                    b[78] == 7 && b[56] == 8;
         },
         [](main_window& w) {
             // The link mode and the baud rate stand for the edit here. The spoofing switch and
             // address are checked in the block alone.
             return row_widget<QComboBox>(w, "AE 01", "Link Mode")->currentText() == "Master" &&
                    row_widget<QComboBox>(w, "DW CAN 08", "Baud Rate")->currentText() == "250000";
         }},
        {"norrel-xl", "K90001", "Tesk-NorrelXL K90001",
         [](main_window& w) { switch_port(w, "B3")->mode->setCurrentText("Slave"); },
         [](const small_block& b) { return b[299] == 2; },
         [](main_window& w) { return switch_port(w, "B3")->mode->currentText() == "Slave"; }},
        {"norrel", "K80001", "Tesk-Norrel K80001",
         [](main_window& w) { switch_port(w, "A2")->enable->setChecked(false); },
         [](const small_block& b) { return b[307] == 0 && b[306] == 1; },
         [](main_window& w) { return !switch_port(w, "A2")->enable->isChecked(); }},
        {"hadrel", "Z90001", "Tesk-Hadrel Z90001", [](main_window& w) { termination_box(w, 1)->setChecked(true); },
         [](const small_block& b) { return (zar::devsim::get_u64(b, 62) >> 5 & 1) == 1; },
         [](main_window& w) { return termination_box(w, 1)->isChecked(); }},
    };
    return cases;
}

// Finds a button by object name, not by caption, and gives null for an unknown name.
QPushButton* small_button(main_window& window, const char* name)
{
    return window.findChild<QPushButton*>(name);
}

// One row of the firmware page test. The order of the versions matters, because the test pairs
// them with the combo box entries by index.
struct accessory_case {
    const char* model;
    const char* serial;
    const char* listed;
    // Each accessory in the order offered, with the version shown for it.
    std::vector<std::pair<QString, QString>> versions;
};

// The PHYs report the version their simulator holds; a switch reports none.
const std::vector<accessory_case>& accessory_cases()
{
    static const std::vector<accessory_case> cases{
        {"norrel",
         "K80002",
         "Tesk-Norrel K80002",
         {{"Norrel 10G Phy 1", "1.4.0.0"}, {"Norrel 10G Phy 2", "1.4.0.0"}, {"Norrel Switch A", "unknown"}}},
        {"norrel-xl",
         "K90002",
         "Tesk-NorrelXL K90002",
         {{"Norrel 10G Phy 1", "1.4.0.0"},
          {"Norrel 10G Phy 2", "1.4.0.0"},
          {"Norrel Switch A", "unknown"},
          {"Norrel Switch B", "unknown"}}},
        {"lusk3",
         "U70002",
         "Tesk-Lusk 3 U70002",
         {{"Marvell 88Q3310P (10GBASE-T PHY)", "0.3.10.0"}, {"Marvell 88Q3244 (10GBASE-T1 PHY)", "0.3.10.0"}}},
    };
    return cases;
}

class small_ethernet_end_to_end_test : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each table row, so the static endpoint does not carry over from one
    // model to the next.
    void cleanup() { zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint()); }

    // Qt Test calls this before the test of the same name and then runs that test once per row.
    // The column holds an index because a plain int needs no meta-type registration, while the
    // case struct would.
    void an_edit_reaches_the_device_and_comes_back_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < small_model_cases().size(); ++i)
            QTest::newRow(small_model_cases()[i].model) << static_cast<int>(i);
    }

    void an_edit_reaches_the_device_and_comes_back()
    {
        QFETCH(int, row);
        const small_model_case& c = small_model_cases()[static_cast<std::size_t>(row)];
        zar::test_support::user_folder user;
        zar::test_support::served_models served{{c.model, c.serial}};

        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                window.selector()->setCurrentText(c.listed);
                // A text missing from the list leaves a non-editable combo box unchanged. This
                // check stops the test from connecting to another entry.
                QCOMPARE(window.selector()->currentText(), QString(c.listed));
                small_button(window, "ConnectButton")->click();
                QVERIFY(settled(window));
                QVERIFY(window.current_device() != nullptr && window.current_device()->is_open());
                QVERIFY(current_view(window)->settings_page() != nullptr);

                c.edit(window);
                small_button(window, "WriteSettingsButton")->click();
                QVERIFY(settled(window));
                // The block is asked for after the window has settled, so the write has finished
                // by the time it is inspected. It comes from the simulated device and not from the
                // pages, so the edit has to have gone out.
                QVERIFY(c.stored(served.block(c.serial)));

                small_button(window, "ReadSettingsButton")->click();
                QVERIFY(settled(window));
                // The pages are looked at again after a Read, which completes the round trip from
                // widget to block and back to widget.
                QVERIFY(c.shown(window));
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        // A check that fails inside the lambda leaves the lambda alone, so this line is still
        // reached and tests the exit code of the run.
        QCOMPARE(code, 0);
    }

    void the_firmware_page_shows_each_accessory_s_version_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < accessory_cases().size(); ++i)
            QTest::newRow(accessory_cases()[i].model) << static_cast<int>(i);
    }

    void the_firmware_page_shows_each_accessory_s_version()
    {
        QFETCH(int, row);
        const accessory_case& c = accessory_cases()[static_cast<std::size_t>(row)];
        zar::test_support::user_folder user;
        zar::test_support::served_models served{{c.model, c.serial}};
        zar::test_support::scripted_dialogs dialogs;

        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                window.selector()->setCurrentText(c.listed);
                small_button(window, "ConnectButton")->click();
                QVERIFY(settled(window));
                QVERIFY(window.current_device() != nullptr && window.current_device()->is_open());
                // The page is selected before its combo box is looked at, and both pointers are
                // checked below, because a model may offer no accessories.
                current_view(window)->select_page("Firmware");
                const zar::zel::fw_page* page = current_view(window)->firmware_page();
                QVERIFY(page != nullptr && page->accessory_combo() != nullptr);
                QStringList offered;
                for (int i = 0; i < page->accessory_combo()->count(); ++i)
                    offered << page->accessory_combo()->itemText(i);
                QStringList expected;
                for (const auto& [name, version] : c.versions)
                    expected << name;
                // This comparison has to come before the loop. Equal lists mean that each combo
                // box index is also a valid index into the expected versions, and that the names
                // line up.
                QCOMPARE(offered, expected);
                for (int i = 0; i < page->accessory_combo()->count(); ++i) {
                    // Qt sends no change signal when the index is already current. If entry 0 is
                    // selected from the start, the first pass therefore checks what the page shows
                    // on its own.
                    page->accessory_combo()->setCurrentIndex(i);
                    // For "Norrel Switch A" this gives "Current Device Accessory Firmware Version:
                    // unknown". The text is polled for below, since the label may change some time
                    // after the selection.
                    const QString shown = "Current Device Accessory Firmware Version: " + c.versions[i].second;
                    QVERIFY2(zar::test_support::eventually_gui(
                                 [&] { return page->accessory_version_label()->text() == shown; }),
                             qPrintable(offered[i] + " shows " + page->accessory_version_label()->text()));
                }
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        QCOMPARE(code, 0);
    }
};

} // namespace

// Registers the test with the program. The moc output included below defines the meta-object that
// Q_OBJECT declares in this source file.
ZAR_QTEST(small_ethernet_end_to_end_test)
#include "small_ethernet_end_to_end_test.moc"
