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
#include "devsim/mobrel/sharing_service.hpp"
#include "devsim/models/model_profiles.hpp"
#include "devsim/sim/simulated_device.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/app/support/settle.hpp"
#include "zarorv/transports/mobrel.hpp"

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

// One simulated device answering on the service's thread.
struct media_device {
    media_device(const char* model, const char* serial)
        : serial(serial), device(zar::devsim::model_profile(model, serial))
    {}

    zar::devsim::served_device served()
    {
        return {serial, [this](zar::devsim::byte_view bytes) { return device.receive(bytes); }};
    }

    std::uint8_t byte(std::size_t at) const { return device.settings_snapshot().at(at); }
    std::uint16_t u16(std::size_t at) const
    {
        const auto block = device.settings_snapshot();
        return static_cast<std::uint16_t>(block.at(at) | block.at(at + 1) << 8);
    }

    std::string serial;
    zar::devsim::simulated_device device;
};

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
        const zar::test_support::scoped_env use_service{"REVEDIZAZ_USE_MOBREL", std::nullopt};
        media_device kelder2("kelder2", "K50301");
        media_device kelder3("kelder3", "K60001");
        media_device a2b("a2b", "J90001");
        std::vector<zar::devsim::served_device> served;
        for (media_device* d : {&kelder2, &kelder3, &a2b})
            served.push_back(d->served());
        zar::devsim::sharing_service service(std::move(served), 0);
        zarorv::Mobrel::setServiceEndpoint(*zarorv::Mobrel::Endpoint::onLoopback("127.0.0.1", service.port()));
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
                QCOMPARE(kelder3.u16(204), std::uint16_t{250});
                interval =
                    on_page<QLineEdit>(view, "Reporting", {"Reporting", "Temperature Reporting", "Interval (ms)"});
                QCOMPARE(interval->text(), QString("250"));

                // Kelder 2: AE 03's network enable, bit 38 of net_enables_1 (byte 176, bit 6).
                view = connect_to(window, "Tesk-Kelder 2 K50301");
                QVERIFY(view != nullptr);
                view->select_page("AE 03");
                auto* port = static_cast<zar::zel::network_settings*>(view->settings_page()->find("AE 03"));
                QVERIFY(port != nullptr && port->network_enable != nullptr);
                QCOMPARE(kelder2.byte(176) & 0x40, 0);
                static_cast<QCheckBox*>(port->network_enable->widget)->setChecked(true);
                QVERIFY(write_then_read(window));
                QCOMPARE(kelder2.byte(176) & 0x40, 0x40);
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
                QCOMPARE(a2b.byte(234), std::uint8_t{4});
                QCOMPARE(a2b.byte(257), std::uint8_t{1});
                QCOMPARE(a2b.byte(255), std::uint8_t{7});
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
