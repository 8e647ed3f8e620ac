// The TOVEN 3 family's settings page through the real main window, against simulated devices served
// in this process: one edit on each of its own sections reaches the device's block at its offset and
// comes back with Read Settings; a SALK 2 shows its sections; the Tramel, TOVEN3 FlexRay and TOVEN3
// T1S/LIN each take an edit on the sections only they have.

#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"
#include "app/editor/device_settings.hpp"
#include "app/networks/flexray_settings.hpp"
#include "app/sections/toven3_linux.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/combo_box.hpp"
#include "devsim/sim/simulated_device.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/support/device/served_models.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <functional>
#include <optional>

using zar::test_support::settled;
using zar::zel::main_window;

namespace {

// Follows edits from the settings page to fixed offsets in the device's block and back to the
// widgets. The first test serves two devices and switches between them in one window; the other
// three go through t3e_with_served, which serves one device and hands it to a callback together
// with the window. The page helpers dereference the current device, so t3e_connect_to has to
// succeed first. A test then edits, clicks Write, waits for the window to settle, reads the block
// with the small decoding helpers, and clicks Read to compare the widgets.
template <typename T>
T t3e_read_le(const zar::devsim::byte_vector& block, std::size_t offset)
{
    T v{};
    // Copying the bytes works at unaligned offsets such as 1070, where reading through a cast
    // pointer would not be allowed. The bytes 80 25 00 00 give 9600 on a little-endian machine.
    // The offset plus the size of the type has to lie inside the block.
    std::memcpy(&v, block.data() + offset, sizeof v);
    return v;
}

// The bit counts from 0 at the low end and has to be below 64. Narrower words widen without
// changing, so the same helper serves 16-bit fields.
bool t3e_bit_of(std::uint64_t word, int bit)
{
    return ((word >> bit) & 1u) != 0;
}

// Looks the button up by object name and gives null when there is none.
QPushButton* t3e_button(main_window& window, const char* name)
{
    return window.findChild<QPushButton*>(name);
}

zar::zel::device_view* t3e_view(main_window& window)
{
    return zar::zel::view_of(*window.current_device());
}

// The widget of a setting on a page, after showing the page.
template <typename W>
W* t3e_on_page(main_window& window, const char* page, const char* setting)
{
    zar::zel::device_view* view = t3e_view(window);
    // The page is shown before the search, so that its rows can be found.
    view->select_page(page);
    return zar::test_support::find_widget<W>(view->settings_page(), {page, setting});
}

// Gives the ids of the top-level sections in page order, so the callers can compare order as well
// as presence.
QStringList t3e_section_ids(main_window& window)
{
    return zar::test_support::child_ids(*t3e_view(window)->settings_page());
}

// Serves one model of the family in this process while `check` drives the main window.
void t3e_with_served(const char* model, const char* serial,
                     const std::function<void(main_window&, zar::test_support::served_model&)>& check)
{
    zar::test_support::user_folder user;
    zar::test_support::served_models served{{model, serial}};
    // The reference points at an entry of the served models, which live until this function ends.
    // The callback can therefore read the device's block for as long as the window runs.
    zar::test_support::served_model& device = served.at(serial);
    zar::test_support::scripted_dialogs dialogs;
    const int code = zar::test_support::run_with([&](main_window& window) { check(window, device); }, {"zar-zel"},
                                                 zar::zel::find_attached_devices);
    // A failed check in the callback returns from the callback alone, so this exit code is
    // compared either way.
    QCOMPARE(code, 0);
}

bool t3e_connect_to(main_window& window, const QString& name)
{
    window.selector()->setCurrentText(name);
    // Guards against a name that is not listed: a non-editable combo box would keep its old entry,
    // and the click would connect that one instead.
    if (window.selector()->currentText() != name)
        return false;
    t3e_button(window, "ConnectButton")->click();
    // The conditions depend on their order. The null test comes before the two uses of the device,
    // and the settings page is asked for once the device is known to be open.
    return settled(window) && window.current_device() != nullptr && window.current_device()->is_open() &&
           t3e_view(window)->settings_page() != nullptr;
}

class toven3_page_end_to_end_test : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test function and puts the static endpoint back, so the following test does
    // not start with the address used by this one.
    void cleanup() { zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint()); }

    void edits_on_the_family_page_reach_the_device_and_come_back()
    {
        zar::test_support::user_folder user;
        // Both devices are served from the start, so the window can move from one to the other
        // without being restarted.
        zar::test_support::served_models served{{"toven3", "X70001"}, {"salk2", "J70001"}};
        zar::test_support::scripted_dialogs dialogs;

        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                QVERIFY(t3e_connect_to(window, "Orvix TOVEN 3 X70001"));
                const QStringList ids = t3e_section_ids(window);
                // Compares the list from "ISO15765-2" to the end. The order of those sections is
                // fixed by this check, while the ones before them are left open.
                QCOMPARE(ids.mid(ids.indexOf("ISO15765-2")),
                         (QStringList{"ISO15765-2", "Selectable Network 01", "Selectable Network 02",
                                      "CAN Terminations", "Ethernet gPTP", "Text API", "Capture Module Protocol (CMP)",
                                      "Linux Settings", "Storage Disk", "Performance Tests", "Time Sync ZAR Hardware",
                                      "MISC IO", "Network Enables"}));

                // The Linux details come from the component versions read with the settings.
                t3e_view(window)->select_page("Linux Settings");
                auto* linux_page =
                    static_cast<zar::zel::toven3_linux*>(t3e_view(window)->settings_page()->find("Linux Settings"));
                // The details text can arrive after the page is shown, so its ending is polled
                // for. Once the ending is there, the beginning can be checked directly.
                QVERIFY(zar::test_support::eventually_gui([linux_page] {
                    return linux_page->details->text().endsWith("Boot Device: SD Card/MMC Partition 2");
                }));
                QVERIFY(linux_page->details->text().startsWith("Version: "));

                t3e_on_page<zar::zel::combo_box>(window, "Ethernet gPTP", "gPTP Profile")->setCurrentText("Automotive");
                t3e_on_page<QCheckBox>(window, "Capture Module Protocol (CMP)", "CMP Enabled")->setChecked(true);
                t3e_on_page<zar::zel::combo_box>(window, "Linux Settings", "Configuration Port")
                    ->setCurrentText("Ethernet 01");
                t3e_on_page<QCheckBox>(window, "MISC IO", "Enable Orientation Reporting")->setChecked(true);
                t3e_on_page<zar::zel::combo_box>(window, "Selectable Network 01", "Network Switch")
                    ->setCurrentText("LIN");
                // One Write carries the edits of five pages, so a single copy of the block serves
                // the checks below.
                t3e_button(window, "WriteSettingsButton")->click();
                QVERIFY(settled(window));

                const zar::devsim::byte_vector block = served.block("X70001");
                QCOMPARE(block[643], std::uint8_t{1});
                QCOMPARE(block[1474], std::uint8_t{1});
                QCOMPARE(block[626], std::uint8_t{1});
                QVERIFY(t3e_bit_of(t3e_read_le<std::uint16_t>(block, 4), 11));
                QCOMPARE(t3e_read_le<std::uint16_t>(block, 1452), std::uint16_t{3});
                const auto enables_1 = t3e_read_le<std::uint64_t>(block, 24);
                const auto enables_2 = t3e_read_le<std::uint64_t>(block, 1456);
                // The network bits are split over two words: 0 to 63 at offset 24, and 64 upwards
                // at offset 1456. Network bit 71 is therefore bit 7 of the second word, and 67 is
                // bit 3.
                QVERIFY(t3e_bit_of(enables_2, 71 - 64));
                // Choosing LIN has to leave the other three bits checked here clear: 67 in the
                // second word, and 6 and 27 in the first. Setting bit 71 alone would not be
                // enough.
                QVERIFY(!t3e_bit_of(enables_2, 67 - 64));
                QVERIFY(!t3e_bit_of(enables_1, 6));
                QVERIFY(!t3e_bit_of(enables_1, 27));
                // The second switch page's networks keep their bits.
                QVERIFY(t3e_bit_of(enables_2, 68 - 64));

                t3e_button(window, "ReadSettingsButton")->click();
                QVERIFY(settled(window));
                QCOMPARE(t3e_on_page<zar::zel::combo_box>(window, "Ethernet gPTP", "gPTP Profile")->currentText(),
                         QString("Automotive"));
                QVERIFY(t3e_on_page<QCheckBox>(window, "Capture Module Protocol (CMP)", "CMP Enabled")->isChecked());
                QCOMPARE(
                    t3e_on_page<zar::zel::combo_box>(window, "Linux Settings", "Configuration Port")->currentText(),
                    QString("Ethernet 01"));
                QVERIFY(t3e_on_page<QCheckBox>(window, "MISC IO", "Enable Orientation Reporting")->isChecked());
                QCOMPARE(
                    t3e_on_page<zar::zel::combo_box>(window, "Selectable Network 01", "Network Switch")->currentText(),
                    QString("LIN"));

                // The helpers follow the window's current device, so from here on they look at the
                // SALK 2. Pointers into the first device's pages are not used after this.
                QVERIFY(t3e_connect_to(window, "Orvix SALK 2 J70001"));
                const QStringList salk = t3e_section_ids(window);
                QVERIFY(salk.contains("Capture Module Protocol (CMP)"));
                QVERIFY(salk.contains("Linux Settings"));
                QVERIFY(!salk.contains("Selectable Network 01"));
                QCOMPARE(salk.last(), QString("Network Enables"));
                // A listed section has to have a page in the viewer too. The message names the
                // section that lacks one.
                for (const QString& page : salk)
                    QVERIFY2(t3e_view(window)->viewer()->pages().contains(page), qPrintable(page));
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        QCOMPARE(code, 0);
    }

    // The module value 2 comes from the simulator's PALK-02-F record, read with the settings.
    void the_flexray_mode_and_a_termination_reach_the_device_and_come_back()
    {
        t3e_with_served("toven3-flexray", "X90001", [](main_window& window, zar::test_support::served_model& device) {
            QVERIFY(t3e_connect_to(window, "Orvix TOVEN3 FlexRay X90001"));
            t3e_view(window)->select_page("FlexRay");
            auto* flexray =
                static_cast<zar::zel::flexray_settings*>(t3e_view(window)->settings_page()->find("FlexRay"));
            // The number of modes offered below is checked after the module value, so a wrong
            // module shows up first and not as an odd count.
            QCOMPARE(flexray->module, 2);
            QCOMPARE(flexray->mode_list->count(), 5);
            // The mode is chosen before the termination of 2A, which is one of the two channels
            // named in that mode.
            flexray->mode_list->setCurrentText("Two Single-Channel (1A, 2A)");
            t3e_on_page<zar::zel::combo_box>(window, "FlexRay", "2A")->setCurrentText("100 Ohm");
            t3e_button(window, "WriteSettingsButton")->click();
            QVERIFY(settled(window));

            const zar::devsim::byte_vector block = device.block();
            // The mode is stored as 3 in the 16-bit word at offset 1118. It also shows in the
            // network bits: 20 and 30 have to be set, 26 and 31 clear.
            QCOMPARE(t3e_read_le<std::uint16_t>(block, 1118), std::uint16_t{3});
            const auto enables_1 = t3e_read_le<std::uint64_t>(block, 24);
            QVERIFY(t3e_bit_of(enables_1, 20));
            QVERIFY(t3e_bit_of(enables_1, 30));
            QVERIFY(!t3e_bit_of(enables_1, 26));
            QVERIFY(!t3e_bit_of(enables_1, 31));
            // The mask keeps the low four bits, where 100 Ohm is 1. The upper half of the byte is
            // left out of the comparison.
            QCOMPARE(block[1121] & 0x0F, 1);

            t3e_button(window, "ReadSettingsButton")->click();
            QVERIFY(settled(window));
            t3e_view(window)->select_page("FlexRay");
            // The page is looked up again after the Read, so the check does not depend on the
            // earlier page object still being in use.
            auto* again = static_cast<zar::zel::flexray_settings*>(t3e_view(window)->settings_page()->find("FlexRay"));
            QCOMPARE(again->mode_list->currentText(), QString("Two Single-Channel (1A, 2A)"));
            QCOMPARE(t3e_on_page<zar::zel::combo_box>(window, "FlexRay", "2A")->currentText(), QString("100 Ohm"));
        });
    }

    void a_t1s_local_id_and_lin_09_reach_the_device_and_come_back()
    {
        t3e_with_served("toven3-t1s-lin", "X50001", [](main_window& window, zar::test_support::served_model& device) {
            QVERIFY(t3e_connect_to(window, "Orvix TOVEN3 T1S/LIN X50001"));
            t3e_on_page<QLineEdit>(window, "AE 03", "Local ID")->setText("5");
            t3e_on_page<zar::zel::combo_box>(window, "LIN 09", "Baud Rate")->setCurrentText("9600");
            t3e_button(window, "WriteSettingsButton")->click();
            QVERIFY(settled(window));

            const zar::devsim::byte_vector block = device.block();
            QCOMPARE(block[775], std::uint8_t{5});
            // The new rate is found at offset 1080. The value ten bytes before it has to read
            // 19200, so an edit written to the wrong place fails one of the two checks.
            QCOMPARE(t3e_read_le<std::uint32_t>(block, 1080), std::uint32_t{9600});
            QCOMPARE(t3e_read_le<std::uint32_t>(block, 1070), std::uint32_t{19200});

            t3e_button(window, "ReadSettingsButton")->click();
            QVERIFY(settled(window));
            // Both widgets are fetched again through their pages after the Read, so the comparison
            // uses what the pages show then.
            QCOMPARE(t3e_on_page<QLineEdit>(window, "AE 03", "Local ID")->text(), QString("5"));
            QCOMPARE(t3e_on_page<zar::zel::combo_box>(window, "LIN 09", "Baud Rate")->currentText(), QString("9600"));
        });
    }

    void the_tramel_boots_no_linux_once_told_and_says_so_again()
    {
        t3e_with_served("tramel", "W90001", [](main_window& window, zar::test_support::served_model& device) {
            QVERIFY(t3e_connect_to(window, "Orvix Tramel W90001"));
            const QStringList ids = t3e_section_ids(window);
            QVERIFY(!ids.contains("Capture Module Protocol (CMP)"));
            QVERIFY(!ids.contains("CAN Terminations"));
            t3e_view(window)->select_page("Linux Settings");
            // The page is selected first so that its rows exist. The exact list also proves that
            // the Tramel shows no further rows here.
            QCOMPARE(zar::test_support::child_ids(*t3e_view(window)->settings_page()->find("Linux Settings")),
                     QStringList({"Allow boot", "WiFi Antenna Selection", "Configuration Port"}));
            t3e_on_page<QCheckBox>(window, "Linux Settings", "Allow boot")->setChecked(false);
            t3e_button(window, "WriteSettingsButton")->click();
            QVERIFY(settled(window));
            // The cleared box is stored as 0 in byte 580. The check after the Read then makes sure
            // that the page shows this 0 as an unticked box.
            QCOMPARE(device.block()[580], std::uint8_t{0});

            t3e_button(window, "ReadSettingsButton")->click();
            QVERIFY(settled(window));
            QVERIFY(!t3e_on_page<QCheckBox>(window, "Linux Settings", "Allow boot")->isChecked());
        });
    }
};

} // namespace

// Registers the test with the program; the moc file included below supplies the meta-object for
// the class.
ZAR_QTEST(toven3_page_end_to_end_test)
#include "toven3_page_end_to_end_test.moc"
