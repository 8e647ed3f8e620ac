// The pages of the Brelo 4 CAN adapters, the Marlo and the wBMS gateway through the real main window,
// against simulated devices served in this process by the stand-in sharing service: each page holds
// its sections, an edit made through its widget reaches the device's block, and reading the settings
// back shows it again.

#include "app/application/application.hpp"
#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"
#include "app/editor/device_settings.hpp"
#include "app/shell/main_window.hpp"
#include "app/terminations/can_terminations.hpp"
#include "app/terminations/dual_set_terminations.hpp"
#include "app/widgets/combo_box.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/settings/serializer_factory.hpp"
#include "core/settings/settings_code.hpp"
#include "core/value/value_conversions.hpp"
#include "devsim/sim/simulated_device.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/support/device/served_models.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <optional>

using zar::core::value;
using zar::test_support::find_setting;
using zar::test_support::find_widget;
using zar::test_support::settled;
using zar::zel::main_window;
namespace codes = zar::core::settings_codes;

// Named, so that the test's lambdas may capture a row.
namespace can_adapter_e2e {

using page_root = zar::zel::device_settings;

// One device of the table: where it is listed, the sections its page holds, an edit made through
// a widget, what the edit leaves in the block, and what the widget shows after a read.
struct adapter_case {
    // Also names the test row, so a failure tells which adapter it belongs to.
    const char* model;
    const char* serial;
    // The exact text of the device's entry in the window's selector, used both to check the entry
    // and to pick it.
    QString listed;
    // Chooses the serializer that decodes the device's block; it has to belong to the same model,
    // or `stored` would look into a wrongly decoded tree.
    int code;
    // In page order and complete: a missing, added or moved section fails the comparison.
    QStringList sections;
    std::function<void(zar::zel::device_view&)> edit;
    // Gets the decoded block of the simulated device, not anything the window holds.
    std::function<bool(const value&)> stored;
    std::function<bool(zar::zel::device_view&)> shown;
};

// Looks the button up by its Qt object name. findChild gives null when no such button exists, and
// the callers click the result directly, so the name must match.
QPushButton* adapter_button(main_window& window, const char* name)
{
    return window.findChild<QPushButton*>(name);
}

// Turns to the page first and only then searches it, so the lookup runs with that page selected.
// The path begins with the section's name and goes down to the setting; W has to be the widget's
// type.
template <typename W>
W* adapter_widget(zar::zel::device_view& view, const QString& page, std::initializer_list<std::string> path)
{
    view.select_page(page);
    return find_widget<W>(view.settings_page(), path);
}

// Bits count from 0 at the low end and must stay below 64. For a word of 0x20, bit 5 gives 1 and
// bit 4 gives 0.
bool adapter_bit(const value& word, int bit)
{
    return ((zar::core::to_uint64(word) >> bit) & 1u) != 0;
}

// The check box is found by this label, so edit and read-back share one spelling.
const QString adapter_script_on_boot = "Load script on boot even if USB is connected";

// Builds a fresh table on each call. The order of rows is fixed, so an index taken from one call
// picks the same adapter in another. The lambdas capture nothing and find their widgets anew
// through the view they are given, so no widget pointer is kept from the edit to the read-back.
std::vector<adapter_case> adapter_cases()
{
    // A run of three sections that two of the models share; it is put in the middle of their
    // lists, because the order counts.
    const QStringList brelo_tail = {"ISO15765-2", "CAN Terminations", "Performance Tests"};
    return {
        {"brelo4-1",
         "Y50001",
         "Brelo 4-1 Y50001",
         codes::brelo4_1,
         {"DW CAN 01", "ISO15765-2", "Text API", "Performance Tests", "Network Enables"},
         [](zar::zel::device_view& view) {
             // The stored word is compared whole afterwards: choosing this network must leave
             // exactly 1, with no other bit set.
             adapter_widget<zar::zel::combo_box>(view, "Text API", {"Text API", "Network"})
                 ->setCurrentText("DW CAN 01");
         },
         [](const value& tree) { return tree.at("text_api").at("net_enables") == value(std::uint64_t{1}); },
         [](zar::zel::device_view& view) {
             return adapter_widget<zar::zel::combo_box>(view, "Text API", {"Text API", "Network"})->currentText() ==
                    "DW CAN 01";
         }},
        {"brelo4-2", "Y80001", "Brelo 4-2 Y80001", codes::brelo4_2,
         QStringList{"DW CAN 01", "DW CAN 02", "ISO15765-2", "CAN Terminations", "Text API", "Performance Tests",
                     "Network Enables"},
         [](zar::zel::device_view& view) {
             view.select_page("CAN Terminations");
             // The cast is unchecked, so the setting at this path must really be a
             // can_terminations. click() toggles, which means the box has to start cleared for the
             // edit to set it. The second box, index 1, is stored as bit 5 of the word.
             static_cast<zar::zel::can_terminations*>(find_setting(view.settings_page(), {"CAN Terminations"}))
                 ->boxes[1]
                 ->click();
         },
         [](const value& tree) { return adapter_bit(tree.at("can_terminations"), 5); },
         [](zar::zel::device_view& view) {
             view.select_page("CAN Terminations");
             return static_cast<zar::zel::can_terminations*>(find_setting(view.settings_page(), {"CAN Terminations"}))
                 ->boxes[1]
                 ->isChecked();
         }},
        {"brelo4-4", "Z80001", "Brelo 4-4 Z80001", codes::brelo4_4,
         QStringList{"DW CAN 01", "DW CAN 02", "DW CAN 03", "DW CAN 04"} + brelo_tail + QStringList{"Network Enables"},
         [](zar::zel::device_view& view) {
             view.select_page("CAN Terminations");
             // The button's id equals the bit it sets, 8. Choosing it must also leave bit 0 clear:
             // a word of 0x100 passes the check, 0x101 does not.
             static_cast<zar::zel::dual_set_terminations*>(find_setting(view.settings_page(), {"CAN Terminations"}))
                 ->group_1->button(8)
                 ->click();
         },
         [](const value& tree) {
             return adapter_bit(tree.at("can_terminations"), 8) && !adapter_bit(tree.at("can_terminations"), 0);
         },
         [](zar::zel::device_view& view) {
             view.select_page("CAN Terminations");
             return static_cast<zar::zel::dual_set_terminations*>(
                        find_setting(view.settings_page(), {"CAN Terminations"}))
                        ->group_1->checkedId() == 8;
         }},
        {"brelo4-2el", "Y70001", "Brelo 4-2EL Y70001", codes::brelo4_2el,
         QStringList{"DW CAN 01", "DW CAN 02", "LIN 01", "ISO9141/KeyWord 2000/K-Line 01", "Ethernet 01"} + brelo_tail +
             QStringList{"Communication Settings", "Network Enables"},
         [](zar::zel::device_view& view) {
             // Two edits on two pages go out with a single write, so both must survive the change
             // of page in between.
             adapter_widget<zar::zel::combo_box>(view, "Communication Settings",
                                                 {"Communication Settings", "Device Interface"})
                 ->setCurrentText("Ethernet");
             auto* ip = adapter_widget<QLineEdit>(view, "Ethernet 01", {"Ethernet 01", "IP Address"});
             ip->setText("10.1.2.3");
             // setText does not emit editingFinished, which Qt sends when a user leaves the field
             // or presses Enter; it is raised by hand so that the edit is taken as finished.
             ip->editingFinished();
         },
         [](const value& tree) {
             // What the page calls Ethernet 01 is stored under ethernet_2 in the block.
             return tree.at("flags").at("interface_type") == value("Ethernet") &&
                    tree.at("ethernet_2").at("ip") == value("10.1.2.3");
         },
         [](zar::zel::device_view& view) {
             return adapter_widget<zar::zel::combo_box>(view, "Communication Settings",
                                                        {"Communication Settings", "Device Interface"})
                            ->currentText() == "Ethernet" &&
                    adapter_widget<QLineEdit>(view, "Ethernet 01", {"Ethernet 01", "IP Address"})->text() == "10.1.2.3";
         }},
        {"brelo4-industrial",
         "H90001",
         "Brelo 4 Industrial H90001",
         codes::brelo4_industrial,
         {"DW CAN 01", "DW CAN 02", "LIN 01", "ISO9141/KeyWord 2000/K-Line 01", "Ethernet 01", "CAN Terminations",
          "ISO15765-2", "Performance Tests", "Network Enables"},
         [](zar::zel::device_view& view) {
             // One choice in the list is spread over three stored fields: the speed 10Mbps,
             // full_duplex off for half duplex, and auto_negotiate off because the speed is fixed.
             // Reading back has to join them into the same text.
             adapter_widget<zar::zel::combo_box>(view, "Ethernet 01", {"Ethernet 01", "Link Speed"})
                 ->setCurrentText("10Mbps, Half Duplex");
         },
         [](const value& tree) {
             const value& port = tree.at("ethernet_2");
             return port.at("link_speed") == value("10Mbps") && port.at("flags").at("full_duplex") == value(false) &&
                    port.at("flags").at("auto_negotiate") == value(false);
         },
         [](zar::zel::device_view& view) {
             return adapter_widget<zar::zel::combo_box>(view, "Ethernet 01", {"Ethernet 01", "Link Speed"})
                        ->currentText() == "10Mbps, Half Duplex";
         }},
        {"marlo",
         "N60001",
         "Marlo N60001",
         codes::marlo,
         {"CAN Terminations", "Selectable Network", "Sleep Mode"},
         [](zar::zel::device_view& view) {
             adapter_widget<zar::zel::combo_box>(view, "Selectable Network", {"Selectable Network", "Network Switch"})
                 ->setCurrentText("SW CAN");
             // This list is looked up as a plain QComboBox, unlike the network switch above.
             adapter_widget<QComboBox>(view, "Sleep Mode", {"Sleep Mode", "Mode"})->setCurrentText("Instant Wakeup");
         },
         [](const value& tree) {
             // The choice must change the enables as well as the stored name: bit 7 on, bits 0 and
             // 6 off. A word of 0x80 passes, 0x81 fails because bit 0 is still on.
             const value& enables = tree.at("net_enables");
             return tree.at("selectable_network") == value("SW CAN") && adapter_bit(enables, 7) &&
                    !adapter_bit(enables, 0) && !adapter_bit(enables, 6) &&
                    tree.at("pwr_man_enable") == value("Instant Wakeup");
         },
         [](zar::zel::device_view& view) {
             return adapter_widget<zar::zel::combo_box>(view, "Selectable Network",
                                                        {"Selectable Network", "Network Switch"})
                            ->currentText() == "SW CAN" &&
                    adapter_widget<QComboBox>(view, "Sleep Mode", {"Sleep Mode", "Mode"})->currentText() ==
                        "Instant Wakeup";
         }},
        {"wbms",
         "J80001",
         "Tesk-wBMS J80001",
         codes::teskwbms,
         {"DW CAN 01", "DW CAN 02", "Ethernet 01", "ISO15765-2", "CAN Terminations", "Logger Settings",
          "SPI Configuration", "Manager Configuration", "wBMS ACL", "wBMS Network Settings", "Network Enables"},
         [](zar::zel::device_view& view) {
             // click() toggles, so the box must start cleared. Label and stored flag run the same
             // way: checked means disable_usb_check_on_boot is true.
             adapter_widget<QCheckBox>(view, "Logger Settings",
                                       {"Logger Settings", adapter_script_on_boot.toStdString()})
                 ->click();
         },
         [](const value& tree) { return tree.at("flags").at("disable_usb_check_on_boot") == value(true); },
         [](zar::zel::device_view& view) {
             return adapter_widget<QCheckBox>(view, "Logger Settings",
                                              {"Logger Settings", adapter_script_on_boot.toStdString()})
                 ->isChecked();
         }},
    };
}

// Lists the root's direct children in their order; settings nested inside a section are left out.
QStringList adapter_section_ids(const page_root& root)
{
    QStringList ids;
    for (const auto& child : root.children)
        ids << QString::fromStdString(child->id);
    return ids;
}

// The device's stored block, decoded as the program decodes it.
value adapter_block_tree(const zar::devsim::simulated_device& device, int code)
{
    // Declared first because the serializer is given its address; it has to outlive the decoding
    // below.
    zar::core::event_manager events;
    // Held in a local so that the pointer and the size passed on belong to the same block and stay
    // valid while it is decoded.
    const auto block = device.settings_snapshot();
    return zar::core::create_settings_serializer(code, &events)
        ->get(block.data(), static_cast<std::uint32_t>(block.size()));
}

} // namespace can_adapter_e2e

// Drives one table row per run through the real window: connect, compare the sections, edit,
// write, look into the device's block, read, look at the widget again. Qt Test pairs the slot
// ending in _data with the test of the same name and calls cleanup after each row.
class can_adapter_pages_end_to_end_test : public QObject {
    Q_OBJECT

private slots:
    // Puts the process-wide service endpoint back after each row, also when a failed check left
    // the test early, so the next test does not ask a service that is gone.
    void cleanup() { zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint()); }

    void an_edit_reaches_the_device_and_reads_back_data()
    {
        QTest::addColumn<int>("row");
        const auto cases = can_adapter_e2e::adapter_cases();
        // Only the index travels through Qt's data table; the row with its functions is fetched
        // again in the test.
        for (std::size_t i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].model) << static_cast<int>(i);
    }

    void an_edit_reaches_the_device_and_reads_back()
    {
        QFETCH(int, row);
        // Copied, since the table is a temporary that is gone after this statement; a reference
        // into it would dangle.
        const can_adapter_e2e::adapter_case c = can_adapter_e2e::adapter_cases()[static_cast<std::size_t>(row)];
        zar::test_support::user_folder user;
        zar::test_support::served_models served{{c.model, c.serial}};
        // Refers to a device that `served` provides, so `served` must live as long as the lambda
        // below uses it.
        zar::devsim::simulated_device& device = served.device(c.serial);

        // A failed QVERIFY or QCOMPARE inside the lambda returns from the lambda alone. The
        // failure is still recorded, and the exit code check after the run is still reached.
        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                // Only one device is served, so it has to be the first entry.
                QCOMPARE(window.selector()->itemText(0), c.listed);
                window.selector()->setCurrentText(c.listed);
                can_adapter_e2e::adapter_button(window, "ConnectButton")->click();
                // The click's work may go on after click() returns, so each button press is
                // followed by a wait before its result is examined.
                QVERIFY(settled(window));
                QVERIFY(window.current_device() != nullptr && window.current_device()->is_open());
                zar::zel::device_view* view = zar::zel::view_of(*window.current_device());
                QVERIFY(view->settings_page() != nullptr);
                // Compared before the edit, which relies on these sections to find its widget.
                QCOMPARE(can_adapter_e2e::adapter_section_ids(*view->settings_page()), c.sections);

                c.edit(*view);
                can_adapter_e2e::adapter_button(window, "WriteSettingsButton")->click();
                QVERIFY(settled(window));
                // Looks at the simulated device's own block, so an edit that changed just the
                // widget and was never written fails here.
                QVERIFY(c.stored(can_adapter_e2e::adapter_block_tree(device, c.code)));

                can_adapter_e2e::adapter_button(window, "ReadSettingsButton")->click();
                QVERIFY(settled(window));
                // The view is asked for again after the read instead of relying on the pointer
                // from before it.
                QVERIFY(c.shown(*zar::zel::view_of(*window.current_device())));
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        // Besides the checks inside, the program itself has to end normally.
        QCOMPARE(code, 0);
    }
};

ZAR_QTEST(can_adapter_pages_end_to_end_test)
#include "can_adapter_pages_end_to_end_test.moc"
