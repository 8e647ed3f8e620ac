// The TOVEN 3 family's settings page through the real main window, against simulated devices served
// in this process: one edit on each of its own sections reaches the device's block at its offset and
// comes back with Read Settings; a SALK 2 shows its sections.

#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"
#include "app/editor/device_settings.hpp"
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

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <optional>

using zar::test_support::settled;
using zar::zel::main_window;

namespace {

template <typename T>
T t3e_read_le(const zar::devsim::byte_vector& block, std::size_t offset)
{
    T v{};
    std::memcpy(&v, block.data() + offset, sizeof v);
    return v;
}

bool t3e_bit_of(std::uint64_t word, int bit)
{
    return ((word >> bit) & 1u) != 0;
}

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
    view->select_page(page);
    return zar::test_support::find_widget<W>(view->settings_page(), {page, setting});
}

QStringList t3e_section_ids(main_window& window)
{
    return zar::test_support::child_ids(*t3e_view(window)->settings_page());
}

bool t3e_connect_to(main_window& window, const QString& name)
{
    window.selector()->setCurrentText(name);
    if (window.selector()->currentText() != name)
        return false;
    t3e_button(window, "ConnectButton")->click();
    return settled(window) && window.current_device() != nullptr && window.current_device()->is_open() &&
           t3e_view(window)->settings_page() != nullptr;
}

class toven3_page_end_to_end_test : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint()); }

    void edits_on_the_family_page_reach_the_device_and_come_back()
    {
        zar::test_support::user_folder user;
        zar::test_support::served_models served{{"toven3", "X70001"}, {"salk2", "J70001"}};
        zar::test_support::scripted_dialogs dialogs;

        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                QVERIFY(t3e_connect_to(window, "Orvix TOVEN 3 X70001"));
                const QStringList ids = t3e_section_ids(window);
                QCOMPARE(ids.mid(ids.indexOf("ISO15765-2")),
                         (QStringList{"ISO15765-2", "Selectable Network 01", "Selectable Network 02",
                                      "CAN Terminations", "Ethernet gPTP", "Text API", "Capture Module Protocol (CMP)",
                                      "Linux Settings", "Storage Disk", "Performance Tests", "Time Sync ZAR Hardware",
                                      "MISC IO", "Network Enables"}));

                // The Linux details come from the component versions read with the settings.
                t3e_view(window)->select_page("Linux Settings");
                auto* linux_page =
                    static_cast<zar::zel::toven3_linux*>(t3e_view(window)->settings_page()->find("Linux Settings"));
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
                QVERIFY(t3e_bit_of(enables_2, 71 - 64));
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

                QVERIFY(t3e_connect_to(window, "Orvix SALK 2 J70001"));
                const QStringList salk = t3e_section_ids(window);
                QVERIFY(salk.contains("Capture Module Protocol (CMP)"));
                QVERIFY(salk.contains("Linux Settings"));
                QVERIFY(!salk.contains("Selectable Network 01"));
                QCOMPARE(salk.last(), QString("Network Enables"));
                for (const QString& page : salk)
                    QVERIFY2(t3e_view(window)->viewer()->pages().contains(page), qPrintable(page));
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        QCOMPARE(code, 0);
    }
};

} // namespace

ZAR_QTEST(toven3_page_end_to_end_test)
#include "toven3_page_end_to_end_test.moc"
