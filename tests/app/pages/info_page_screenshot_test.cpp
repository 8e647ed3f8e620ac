// A picture of a connected device's Info page with its clock for people checking the look; nothing
// is compared.

#include "app/pages/info/info_page.hpp"
#include "app/pages/info/rtc_section.hpp"
#include "tests/app/pages/info_fixtures.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/screenshot.hpp"

#include <QApplication>
#include <QStyleFactory>
#include <QTest>
#include <chrono>

using namespace std::chrono_literals;
using zar::core::fw_version;
using zar::test_support::firmware_component;
using zar::test_support::info_device;
using zar::zel::info_page;

// Nothing here checks the look itself: a run fails only when the window is never exposed or an
// answer doesn't arrive in time.
class info_page_screenshot_test : public QObject {
    Q_OBJECT

private slots:
    // Set before any widget exists, so the picture doesn't depend on the platform's own style.
    // QApplication takes ownership of the style.
    void initTestCase() { QApplication::setStyle(QStyleFactory::create("fusion")); }

    void info_page_with_clock()
    {
        info_device device({.updater = true,
                            .clock = true,
                            .versions = {firmware_component("Main", fw_version{4, 2, 0, 0}),
                                         firmware_component("Linux Flash", fw_version{1, 7, 3, 0}),
                                         firmware_component("PALK-02-F", fw_version{2, 1, 0, 0})}});
        device.clock->run(-90s);
        // Storage has no rows on purpose, so the picture also holds a section without properties.
        device.info->set_rows({
            {"Device",
             {{"Product", "Orvix TOVEN 2"},
              {"Serial", "X60001"},
              {"Hardware Revision", "C"},
              {"Manufacture Date", "2026-03-14"}}},
            {"Network", {{"MAC Address", "02:00:5A:00:00:01"}, {"IPv4 Address", "192.168.69.10"}}},
            {"Storage", {}},
        });
        info_page page(device.device.get(), nullptr);
        page.resize(900, 820);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.load();
        // The page and its clock finish separately, so both must be idle, or the picture could
        // catch a half-filled page. The clock pointer can be used unchecked because the device was
        // given one above.
        QTRY_VERIFY_WITH_TIMEOUT(!page.busy() && !page.clock()->busy(), 30000);
        zar::test_support::save_screenshot(page, "info_page_with_clock");
    }
};

ZAR_QTEST(info_page_screenshot_test)
#include "info_page_screenshot_test.moc"
