// Pictures of the storage disk page and its progress window, for people checking the look; nothing
// is compared.

#include "app/progress/progress_window.hpp"
#include "app/storage/disk_formatter.hpp"
#include "tests/app/support/fake_disk_formatter.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/screenshot.hpp"
#include "tests/app/support/shown_settings.hpp"

#include <QTest>

using zar::test_support::fake_disk_formatter;
using zar::test_support::ready_disk;
using zar::test_support::save_screenshot;

namespace {} // namespace

// Each test builds its window from fixed data, waits until it is on screen and saves it under a
// fixed name, so a later run replaces or can be set beside the same picture.
class storage_disk_screenshot_test : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first picture and cleanupTestCase once after the last, so
    // both share the light look.
    void initTestCase() { zar::test_support::use_theme_look(zar::test_support::light_theme); }
    void cleanupTestCase() { zar::test_support::drop_theme_look(); }

    void storage_disk_page()
    {
        auto device = zar::test_support::settings_device(0, zar::test_support::toven2_default_tree());
        // The same RAID0 pair as in the disk lines test: 931.51 GB and 465.76 GB.
        auto disks = std::make_unique<fake_disk_formatter>(
            zar::core::disk_details{1, 0, {ready_disk(1953525168), ready_disk(976773168)}});
        // The formatter has to be added before the device is moved into shown_settings.
        device->add_component(std::move(disks));
        zar::test_support::shown_settings shown(std::move(device));
        shown.viewer.resize(1280, 900);
        auto* page = static_cast<zar::zel::disk_formatter*>(shown.show("Storage Disk"));
        // A null page stays null through the static_cast, so a missing page is caught here.
        QVERIFY(page != nullptr);
        // Keeps the event loop running until the page is idle, so the picture does not catch it
        // half loaded.
        QTRY_VERIFY_WITH_TIMEOUT(!page->busy(), 30000);
        shown.viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown.viewer));
        save_screenshot(shown.viewer, "toven2_storage_disk");
    }

    void format_progress_window()
    {
        zar::zel::progress_window window("Formatting disks");
        window.setWindowTitle("Disk Formatter");
        window.add_cancel_button();
        window.update_status(2, "( 98.5 MBps), Time remaining: 2:05", 0.4);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        save_screenshot(window, "disk_format_progress");
    }
};

ZAR_QTEST(storage_disk_screenshot_test)
#include "storage_disk_screenshot_test.moc"
