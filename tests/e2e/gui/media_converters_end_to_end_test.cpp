// The Tesk media converters through the real main window, against simulated devices served in this
// process by the stand-in sharing service: each is listed, connects and shows its page; one edit per
// new form reaches the device's block with Write Settings and shows again after Read Settings.

#include "app/device_view/device_view.hpp"
#include "app/editor/device_settings.hpp"
#include "app/editor/net_enable_setting.hpp"
#include "app/networks/a2b_settings.hpp"
#include "app/shell/main_window.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/support/main_window_steps.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/setting_lookup.hpp"
#include "tests/support/device/served_models.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

using zar::test_support::find_widget;
using zar::test_support::on_page;
using zar::zel::main_window;

namespace {

// One test function walks three devices through a single program run. The simulated devices live
// in this process, so each edit is checked twice: in the device's own bytes after the write, and
// in the form after the read.
class media_converters_end_to_end_test : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, failed ones included. The endpoint is set
    // through a static call and would otherwise stay in force for tests that run later in the same
    // process.
    void cleanup() { zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint()); }

    void each_new_form_reaches_the_device_and_shows_again()
    {
        zar::test_support::user_folder user;
        zar::test_support::served_models served{{"kelder2", "K50301"}, {"kelder3", "K60001"}, {"a2b", "J90001"}};
        const zar::test_support::served_model& kelder2 = served.at("K50301");
        const zar::test_support::served_model& kelder3 = served.at("K60001");
        const zar::test_support::served_model& a2b = served.at("J90001");
        zar::test_support::scripted_dialogs dialogs;

        // A failed QVERIFY or QCOMPARE in the lambda returns from the lambda only, so the exit
        // code below is still compared.
        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                QStringList listed;
                // The names are gathered first so that a failure prints the whole list. Only
                // membership is checked, not the order in which the devices were found.
                for (int i = 0; i < window.selector()->count(); ++i)
                    listed << window.selector()->itemText(i);
                for (const char* name : {"Tesk-Kelder 2 K50301", "Tesk-Kelder 3 K60001", "Tesk-A2B J90001"})
                    QVERIFY2(listed.contains(name), qPrintable(listed.join(", ")));

                // Kelder 3: the temperature report's interval, a u16 at 204.
                zar::zel::device_view* view = zar::test_support::connect_listed(window, "Tesk-Kelder 3 K60001");
                QVERIFY(view != nullptr);
                auto* interval =
                    on_page<QLineEdit>(view, "Reporting", {"Reporting", "Temperature Reporting", "Interval (ms)"});
                QVERIFY(interval != nullptr);
                interval->setText("250");
                QVERIFY(zar::test_support::write_then_read(window));
                // 250 is 0x00FA, so comparing the whole u16 also shows that the other byte was
                // written as zero.
                QCOMPARE(kelder3.u16(204), std::uint16_t{250});
                // Looked up afresh, so the text compared comes from the widget the page holds
                // after the read.
                interval =
                    on_page<QLineEdit>(view, "Reporting", {"Reporting", "Temperature Reporting", "Interval (ms)"});
                QCOMPARE(interval->text(), QString("250"));

                // Kelder 2: AE 03's network enable, bit 38 of net_enables_1 (byte 176, bit 6).
                view = zar::test_support::connect_listed(window, "Tesk-Kelder 2 K50301");
                QVERIFY(view != nullptr);
                view->select_page("AE 03");
                // The static_cast is unchecked: it relies on "AE 03" naming a network's settings.
                auto* port = static_cast<zar::zel::network_settings*>(view->settings_page()->find("AE 03"));
                QVERIFY(port != nullptr && port->network_enable != nullptr);
                // The bit must start clear, or finding it set later would prove nothing. Bit 38 is
                // 4 whole bytes and 6 bits into a word that starts at byte 172, which gives byte
                // 176 and mask 0x40.
                QCOMPARE(kelder2.byte(176) & 0x40, 0);
                static_cast<QCheckBox*>(port->network_enable->widget)->setChecked(true);
                QVERIFY(zar::test_support::write_then_read(window));
                QCOMPARE(kelder2.byte(176) & 0x40, 0x40);
                view->select_page("AE 03");
                // The port found before the write is used again, so this relies on the settings
                // object staying alive through the read.
                QVERIFY(static_cast<QCheckBox*>(port->network_enable->widget)->isChecked());

                // A2B: the monitor's TDM mode (byte 234), the node's role (257) and upstream offset (255).
                view = zar::test_support::connect_listed(window, "Tesk-A2B J90001");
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
                // QAbstractSpinBox has no setter for a value, so the text goes into its line edit,
                // as typing would put it there.
                upstream->findChild<QLineEdit*>()->setText("7");
                QVERIFY(zar::test_support::write_then_read(window));
                // All three edits travel in one write. The lists store codes rather than their
                // texts, 4 for "TDM16" and 1 for "Main", while the offset is stored as the number
                // itself.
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
        // Compared outside the lambda, once the program has ended.
        QCOMPARE(code, 0);
    }
};

} // namespace

// The class has Q_OBJECT and is defined in a .cpp file, so its moc output is included below it.
ZAR_QTEST(media_converters_end_to_end_test)
#include "media_converters_end_to_end_test.moc"
