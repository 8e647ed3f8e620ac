// Pictures of the themed windows, dialogs and toasts for people checking the look; nothing is compared.

#include "app/about/about_dialog.hpp"
#include "app/about/supported_devices_dialog.hpp"
#include "app/application/application.hpp"
#include "app/shell/main_window.hpp"
#include "app/theme/stylesheet_template.hpp"
#include "app/theme/theme_look.hpp"
#include "app/toasts/popup_message.hpp"
#include "tests/app/support/fake_device.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/screenshot.hpp"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

using zar::test_support::dark_theme;
using zar::test_support::light_theme;
using zar::test_support::save_screenshot;
using zar::zel::main_window;

#include <QListWidget>
#include <QScrollBar>

namespace {

// Replaces device discovery with a function returning one made-up device, so the pictures do not
// depend on attached hardware. The other setup fields keep their defaults.
zar::zel::main_window_setup one_open_device()
{
    zar::zel::main_window_setup setup;
    setup.discovery = [] {
        zar::zel::device_list found;
        found.push_back(zar::test_support::fake_device("Orvix TOVEN 3 X70001", false));
        return found;
    };
    return setup;
}

// Shows the widget, lets it settle and writes its picture.
template <typename Widget>
void shoot(Widget& widget, const QString& name)
{
    widget.show();
    // A failed QVERIFY returns from this helper alone: no picture is saved, but the calling test
    // runs on.
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    save_screenshot(widget, name);
}

} // namespace

class look_screenshot_test : public QObject {
    Q_OBJECT

private slots:
    // A fixed style keeps the pictures alike across platforms. QApplication takes ownership of it.
    void initTestCase() { QApplication::setStyle(QStyleFactory::create("fusion")); }
    // Runs after each data row. Devices, stylesheet and palette belong to the whole process, so
    // without this one test's look would leak into the next.
    void cleanup()
    {
        zar::zel::application::instance().devices().clear();
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    // These rows also serve both dialog tests, which swap the main_window part of the name for
    // their own.
    void main_window_in_each_theme_data()
    {
        QTest::addColumn<int>("effective");
        QTest::addColumn<QString>("name");
        QTest::newRow("light") << light_theme << "main_window_light";
        QTest::newRow("dark") << dark_theme << "main_window_dark";
    }
    void main_window_in_each_theme()
    {
        QFETCH(int, effective);
        QFETCH(QString, name);
        // The look is set before the window is built, so the window is created under the theme it
        // is pictured in.
        zar::test_support::use_theme_look(effective);
        main_window window(nullptr, one_open_device());
        window.resize(1200, 760);
        window.refresh_devices();
        window.add_error("Settings of Orvix TOVEN 3 X70001 were read slowly", true, {});
        // Opens the tray so that the error added above is in the picture.
        window.toggle_error_tray();
        shoot(window, name);
    }

    void a_stack_of_toasts()
    {
        zar::test_support::use_theme_look(dark_theme);
        main_window window(nullptr, one_open_device());
        window.resize(1200, 760);
        window.refresh_devices();
        // All four messages are queued before the window is shown, so that one picture holds the
        // whole stack.
        window.show_popup("Settings have been read from the device.");
        window.show_popup("Settings have been written to the device.");
        window.show_popup("Exported device settings for Orvix TOVEN 3");
        window.show_popup("Imported device settings for Orvix TOVEN 3");
        shoot(window, "toasts_stacked");
    }

    void about_dialog_in_each_theme_data() { main_window_in_each_theme_data(); }
    void about_dialog_in_each_theme()
    {
        QFETCH(int, effective);
        QFETCH(QString, name);
        zar::test_support::use_theme_look(effective);
        zar::zel::about_dialog dialog;
        // Replaces within the fetched copy: main_window_dark becomes about_dialog_dark.
        shoot(dialog, name.replace("main_window", "about_dialog"));
    }

    void supported_devices_dialog_in_each_theme_data() { main_window_in_each_theme_data(); }
    void supported_devices_dialog_in_each_theme()
    {
        QFETCH(int, effective);
        QFETCH(QString, name);
        zar::test_support::use_theme_look(effective);
        zar::zel::supported_devices_dialog dialog;
        shoot(dialog, name.replace("main_window", "supported_devices"));
        // The last line is whole, with nothing left to scroll to.
        QListWidget* list = dialog.support_list();
        // Item rectangles and the scroll range depend on the layout, so these checks come after
        // shoot has shown the dialog.
        QVERIFY(list->viewport()->rect().contains(list->visualItemRect(list->item(list->count() - 1))));
        QCOMPARE(list->verticalScrollBar()->maximum(), 0);
    }
};

ZAR_QTEST(look_screenshot_test)
#include "look_screenshot_test.moc"
