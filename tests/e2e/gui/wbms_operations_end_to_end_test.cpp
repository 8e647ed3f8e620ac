// The Tesk-wBMS through the real main window, against a gateway served in this process by the
// stand-in sharing service: it is listed and connects, its page is built, and the page's access-list
// operations change and read back the simulated managers' list.

#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"
#include "app/models/teskwbms_settings.hpp"
#include "app/shell/error_page.hpp"
#include "app/shell/main_window.hpp"
#include "tests/app/support/program_run.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/settle.hpp"
#include "tests/support/device/served_models.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using zar::test_support::settled;
using zar::zel::main_window;

namespace {

const QString listed_gateway = "Tesk-wBMS J80001";

class wbms_operations_end_to_end_test : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function, passed or failed. The endpoint is static state
    // of Mobrel, so a value left behind would carry over into later tests of the same process.
    void cleanup() { zarorv::Mobrel::setServiceEndpoint(zarorv::Mobrel::defaultEndpoint()); }

    void the_pages_access_list_operations_reach_the_gateway()
    {
        zar::test_support::user_folder user;
        zar::test_support::served_models served{{"wbms", "J80001"}};
        zar::devsim::simulated_device& gateway = served.device("J80001");

        // A failed check macro returns only from the lambda and skips the steps after it; the exit
        // code is compared separately once run_with is back.
        const int code = zar::test_support::run_with(
            [&](main_window& window) {
                QCOMPARE(window.selector()->itemText(0), listed_gateway);
                window.selector()->setCurrentText(listed_gateway);
                window.findChild<QPushButton*>("ConnectButton")->click();
                QVERIFY(settled(window));
                // Null is ruled out before is_open() is called. On failure the message is the text
                // of the window's log.
                QVERIFY2(window.current_device() != nullptr && window.current_device()->is_open(),
                         qPrintable(window.tray()->log_view()->toPlainText()));
                auto* page = dynamic_cast<zar::zel::teskwbms_settings*>(
                    zar::zel::view_of(*window.current_device())->settings_page());
                QVERIFY(page != nullptr);

                const std::vector<std::array<std::uint8_t, 8>> nodes = {{0x64, 0xF9, 0xC0, 0, 0, 0, 3, 1}};
                QVERIFY(page->update_acl(0, zar::zel::wil_instance::wil_1, nodes));
                // Index 0 given to the page is networks[0] in the snapshot. Comparing the
                // gateway's own state before the page reads back catches a write that changed
                // nothing but the page.
                QCOMPARE(gateway.wil_snapshot()->networks[0].acl, nodes);
                const auto read = page->refresh_acl(0, zar::zel::wil_instance::wil_1);
                QVERIFY(read.has_value());
                QCOMPARE(*read, nodes);
                QVERIFY(!page->is_acl_locked());
            },
            {"zar-zel"}, zar::zel::find_attached_devices);
        QCOMPARE(code, 0);
    }
};

} // namespace

// The class with Q_OBJECT is defined in a .cpp, so its generated .moc has to be included here,
// after the definition.
ZAR_QTEST(wbms_operations_end_to_end_test)
#include "wbms_operations_end_to_end_test.moc"
