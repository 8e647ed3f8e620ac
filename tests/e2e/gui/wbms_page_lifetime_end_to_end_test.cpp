// The Tesk-wBMS pages through the real main window while the gateway's key work outlives them: the
// pages rebuilt during a key check, and the gateway gone while the key dialog is open.

#include "app/device_view/device_view.hpp"
#include "app/devices/device_work.hpp"
#include "app/dialogs/qt_dialogs.hpp"
#include "app/editor/device_settings.hpp"
#include "app/shell/error_page.hpp"
#include "app/shell/main_window.hpp"
#include "app/wbms/key_dialog.hpp"
#include "app/wbms/wbms_spi_settings.hpp"
#include "app/widgets/combo_box.hpp"
#include "tests/app/support/main_window_steps.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/support/device/served_models.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <memory>

using zar::test_support::eventually_gui;
using zar::test_support::settled;
using zar::zel::main_window;

namespace wbms_lifetime_e2e {

const QString lifetime_gateway = "Tesk-wBMS J80001";

// Scripted boxes, but the key dialog a user meets.
class real_key_dialog : public zar::test_support::scripted_dialogs {
public:
    // Overrides just this one answer, so the dialog really opens and runs its own event loop. The
    // other boxes stay scripted and are recorded in seen.
    std::optional<QString> key(QWidget* parent, const QString& text) override
    {
        return zar::zel::qt_dialogs().key(parent, text);
    }
};

// Selects the page before looking it up, and gives null when no page of that name and type is
// found. Call it again after a reload instead of keeping the old pointer.
zar::zel::wbms_spi_settings* spi_page_of(zar::zel::device_view* view)
{
    view->select_page("SPI Configuration");
    return dynamic_cast<zar::zel::wbms_spi_settings*>(view->settings_page()->find("SPI Configuration"));
}

// Polls the tray's log, as the lines come from work that runs on while the test waits. The match
// is a substring, so text around the line does not matter.
bool logged(main_window& window, const QString& line)
{
    return eventually_gui([&] { return window.tray()->log_view()->toPlainText().contains(line); });
}

// Asks the one shared device_work instance, not a page, so the wait still works after the page
// that started the work has been rebuilt.
bool device_work_ended()
{
    return eventually_gui([] { return !zar::zel::device_work::instance().running(); });
}

} // namespace wbms_lifetime_e2e

using wbms_lifetime_e2e::lifetime_gateway;

class wbms_page_lifetime_end_to_end_test : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint()); }

    void rebuilding_the_pages_during_a_key_check_leaves_the_check_its_device()
    {
        zar::test_support::user_folder user;
        // The gateway leaves every key question unanswered: each check waits for its whole time.
        zar::test_support::served_models served{
            {"wbms", "J80001", [](zar::devsim::device_profile& p) { p.wil_gateway->silent_key = true; }}};
        zar::test_support::scripted_dialogs dialogs;

        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                zar::zel::device_view* view = zar::test_support::connect_listed(window, lifetime_gateway);
                QVERIFY(view != nullptr);
                QVERIFY(wbms_lifetime_e2e::spi_page_of(view) != nullptr);
                // The first port's check waits; the second port's is still to come from the same work.
                QVERIFY(wbms_lifetime_e2e::logged(window, "Checking if key is set on SPI port 1..."));
                // The work has to be still running here, or the reload below would not fall inside
                // a key check and the test would prove nothing.
                QVERIFY(zar::zel::device_work::instance().running());
                view->reload_gui("SPI Configuration");
                QVERIFY(settled(window));
                QVERIFY(wbms_lifetime_e2e::device_work_ended());
                // Port 1 was being checked when the pages were rebuilt, so the check had to reach
                // port 2 and fail there after its first page was replaced.
                QVERIFY(wbms_lifetime_e2e::logged(window, "Failed to check if key is set on SPI port 2."));

                // The rebuilt page asks again and shows what the silent gateway gives: no key.
                zar::zel::wbms_spi_settings* rebuilt = wbms_lifetime_e2e::spi_page_of(view);
                QVERIFY(rebuilt != nullptr);
                // The rebuilt page's own check has to end before its check box is read, or the box
                // could still show its initial state.
                QVERIFY(wbms_lifetime_e2e::device_work_ended());
                QVERIFY(view->isEnabled());
                QVERIFY(!rebuilt->encryption[0].encrypted->isChecked());
                QVERIFY(window.current_device() != nullptr && window.current_device()->is_open());
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        QCOMPARE(code, 0);
    }

    void the_gateway_gone_while_its_key_dialog_is_open_closes_the_dialog()
    {
        zar::test_support::user_folder user;
        // Held by pointer so that the timer below can destroy the service in the middle of the
        // run. The initializer_list is spelled out because make_unique cannot deduce a type from a
        // bare braced list.
        auto served = std::make_unique<zar::test_support::served_models>(
            std::initializer_list<zar::test_support::served_models::model>{{"wbms", "J80001"}});
        wbms_lifetime_e2e::real_key_dialog dialogs;

        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                zar::zel::device_view* view = zar::test_support::connect_listed(window, lifetime_gateway);
                QVERIFY(view != nullptr);
                zar::zel::wbms_spi_settings* spi = wbms_lifetime_e2e::spi_page_of(view);
                QVERIFY(spi != nullptr);
                QVERIFY(wbms_lifetime_e2e::device_work_ended());
                // A QPointer turns null when its widget is destroyed, so it can be tested later
                // without touching a page that may be gone.
                const QPointer<QWidget> row = spi->encryption[0].row;

                // Once the dialog is open, the gateway's service stops: the device goes, inside the
                // dialog's event loop.
                QTimer stop;
                // The click below does not return while the dialog is open, so the service has to
                // be stopped from a timer that fires inside the dialog's loop. Ticks before the
                // dialog is the active modal widget do nothing.
                QObject::connect(&stop, &QTimer::timeout, &stop, [&] {
                    if (qobject_cast<zar::zel::KeyDialog*>(QApplication::activeModalWidget()) == nullptr)
                        return;
                    served.reset();
                    stop.stop();
                });
                stop.start(10);
                // Blocks until the dialog has closed. The page may have been destroyed by then, so
                // spi is not used after this line.
                spi->encryption[0].set_key->click();

                // Served is reset only by the timer and only with the key dialog open, so null
                // here proves that the dialog did appear.
                QVERIFY(served == nullptr);
                QVERIFY(row.isNull());
                QVERIFY(QApplication::activeModalWidget() == nullptr);
                QVERIFY(settled(window));
                // findText gives -1 for a missing entry, so a negative result means that the
                // gateway has left the selector.
                QVERIFY(eventually_gui([&] { return window.selector()->findText(lifetime_gateway) < 0; }));
                QCOMPARE(window.stack()->count(), 1);
                // Guards the back() call below, which must not be made on an empty list.
                QVERIFY(!dialogs.seen.isEmpty());
                QCOMPARE(dialogs.seen.back().text, lifetime_gateway + " can no longer be found");
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        QCOMPARE(code, 0);
    }
};

ZAR_QTEST(wbms_page_lifetime_end_to_end_test)
#include "wbms_page_lifetime_end_to_end_test.moc"
