// The Tesk media converters through the real main window, against simulated devices served in this
// process by the stand-in sharing service: each is listed, connects and shows its page; one edit per
// new form reaches the device's block with Write Settings and shows again after Read Settings.

#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"
#include "app/editor/device_settings.hpp"
#include "app/editor/net_enable_setting.hpp"
#include "app/networks/a2b_settings.hpp"
#include "app/shell/error_page.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/combo_box.hpp"
#include "devsim/sim/simulated_device.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/support/device/served_models.hpp"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <memory>

using zar::test_support::find_widget;
using zar::test_support::settled;
using zar::zel::main_window;

namespace {

// A byte and a little-endian u16 of what a served device's settings block holds now.
std::uint8_t stored_byte(zar::test_support::served_models& served, const char* serial, std::size_t at)
{
    return served.block(serial).at(at);
}

std::uint16_t stored_u16(zar::test_support::served_models& served, const char* serial, std::size_t at)
{
    const auto block = served.block(serial);
    return static_cast<std::uint16_t>(block.at(at) | block.at(at + 1) << 8);
}

// Connects the listed device; null, with the reason logged, when it does not open with its page.
zar::zel::device_view* connect_to(main_window& window, const QString& listed)
{
    window.selector()->setCurrentText(listed);
    auto* connect = window.findChild<QPushButton*>("ConnectButton");
    if (!settled(window) || connect == nullptr) {
        qWarning() << listed << "offers no Connect button";
        return nullptr;
    }
    connect->click();
    if (!settled(window) || window.current_device() == nullptr || !window.current_device()->is_open()) {
        qWarning() << listed << "did not open:" << window.tray()->log_view()->toPlainText();
        return nullptr;
    }
    zar::zel::device_view* view = zar::zel::view_of(*window.current_device());
    if (view->settings_page() == nullptr)
        qWarning() << listed << "opened without a settings page";
    return view->settings_page() != nullptr ? view : nullptr;
}

bool write_then_read(main_window& window)
{
    window.findChild<QPushButton*>("WriteSettingsButton")->click();
    if (!settled(window))
        return false;
    window.findChild<QPushButton*>("ReadSettingsButton")->click();
    return settled(window);
}

template <typename W>
W* on_page(zar::zel::device_view* view, const char* page, std::initializer_list<std::string> path)
{
    view->select_page(page);
    return find_widget<W>(view->settings_page(), path);
}

class media_converters_end_to_end_test : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint()); }

    void each_new_form_reaches_the_device_and_shows_again()
    {
        zar::test_support::user_folder user;
        zar::test_support::served_models served{{"kelder2", "K50301"}, {"kelder3", "K60001"}, {"a2b", "J90001"}};
        zar::test_support::scripted_dialogs dialogs;

        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                QStringList listed;
                for (int i = 0; i < window.selector()->count(); ++i)
                    listed << window.selector()->itemText(i);
                for (const char* name : {"Tesk-Kelder 2 K50301", "Tesk-Kelder 3 K60001", "Tesk-A2B J90001"})
                    QVERIFY2(listed.contains(name), qPrintable(listed.join(", ")));

                // Kelder 3: the temperature report's interval, a u16 at 204.
                zar::zel::device_view* view = connect_to(window, "Tesk-Kelder 3 K60001");
                QVERIFY(view != nullptr);
                auto* interval =
                    on_page<QLineEdit>(view, "Reporting", {"Reporting", "Temperature Reporting", "Interval (ms)"});
                QVERIFY(interval != nullptr);
                interval->setText("250");
                QVERIFY(write_then_read(window));
                QCOMPARE(stored_u16(served, "K60001", 204), std::uint16_t{250});
                interval =
                    on_page<QLineEdit>(view, "Reporting", {"Reporting", "Temperature Reporting", "Interval (ms)"});
                QCOMPARE(interval->text(), QString("250"));

                // Kelder 2: AE 03's network enable, bit 38 of net_enables_1 (byte 176, bit 6).
                view = connect_to(window, "Tesk-Kelder 2 K50301");
                QVERIFY(view != nullptr);
                view->select_page("AE 03");
                auto* port = static_cast<zar::zel::network_settings*>(view->settings_page()->find("AE 03"));
                QVERIFY(port != nullptr && port->network_enable != nullptr);
                QCOMPARE(stored_byte(served, "K50301", 176) & 0x40, 0);
                static_cast<QCheckBox*>(port->network_enable->widget)->setChecked(true);
                QVERIFY(write_then_read(window));
                QCOMPARE(stored_byte(served, "K50301", 176) & 0x40, 0x40);
                view->select_page("AE 03");
                QVERIFY(static_cast<QCheckBox*>(port->network_enable->widget)->isChecked());

                // A2B: the monitor's TDM mode (byte 234), the node's role (257) and upstream offset (255).
                view = connect_to(window, "Tesk-A2B J90001");
                QVERIFY(view != nullptr);
                auto* tdm = on_page<zar::zel::combo_box>(view, "A2B Monitor", {"A2B Monitor", "TDM Mode"});
                QVERIFY(tdm != nullptr);
                tdm->setCurrentText("TDM16");
                auto* node = on_page<zar::zel::combo_box>(view, "A2B Node", {"A2B Node", "Node"});
                QVERIFY(node != nullptr);
                node->setCurrentText("Main");
                auto* upstream = find_widget<QAbstractSpinBox>(view->settings_page(),
                                                               {"A2B Node", "Upstream Channel Offset (0-31)"});
                QVERIFY(upstream != nullptr);
                upstream->findChild<QLineEdit*>()->setText("7");
                QVERIFY(write_then_read(window));
                QCOMPARE(stored_byte(served, "J90001", 234), std::uint8_t{4});
                QCOMPARE(stored_byte(served, "J90001", 257), std::uint8_t{1});
                QCOMPARE(stored_byte(served, "J90001", 255), std::uint8_t{7});
                tdm = on_page<zar::zel::combo_box>(view, "A2B Monitor", {"A2B Monitor", "TDM Mode"});
                QCOMPARE(tdm->currentText(), QString("TDM16"));
                node = on_page<zar::zel::combo_box>(view, "A2B Node", {"A2B Node", "Node"});
                QCOMPARE(node->currentText(), QString("Main"));
                upstream = find_widget<QAbstractSpinBox>(view->settings_page(),
                                                         {"A2B Node", "Upstream Channel Offset (0-31)"});
                QCOMPARE(upstream->findChild<QLineEdit*>()->text(), QString("7"));
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        QCOMPARE(code, 0);
    }
};

} // namespace

ZAR_QTEST(media_converters_end_to_end_test)
#include "media_converters_end_to_end_test.moc"
