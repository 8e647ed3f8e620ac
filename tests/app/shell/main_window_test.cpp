/*
 * Checks what the main window shows and how its parts follow each other: toolbar, menus, device
 * selector, log tray and firmware loader. Each test builds its own window from a setup whose
 * discovery function supplies fake devices, and refresh_devices runs that function and fills the
 * selector. Widgets are looked up by object name and menu entries by their text, so renaming
 * either breaks the tests. The devices are kept in the application singleton, not in the window,
 * and are therefore cleared after each test.
 */
#include "app/application/application.hpp"
#include "app/progress/fw_progress_window.hpp"
#include "app/shell/main_window.hpp"
#include "app/shell/tray_sizes.hpp"
#include "app/widgets/combo_box.hpp"
#include "app/widgets/home_page.hpp"
#include "tests/app/support/fake_device.hpp"
#include "tests/app/support/no_devices.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

using zar::test_support::fake_device;
using zar::zel::application;
using zar::zel::main_window;
using zar::zel::main_window_setup;

namespace {

// Discovery that hands out the given devices once.
main_window_setup finding(std::vector<std::pair<std::string, bool>> devices)
{
    main_window_setup setup;
    // The list is copied into the function, and each call makes new device objects with the same
    // descriptions. refresh_keeps_the_object_of_a_device_still_there depends on that: its second
    // search returns different objects for the same devices.
    setup.discovery = [devices] {
        zar::zel::device_list found;
        for (const auto& [description, open] : devices)
            found.push_back(fake_device(description, open));
        return found;
    };
    return setup;
}

// A separator is written as "|", so one that turns up where none is expected changes the list and
// fails the comparison instead of passing as an empty text.
QStringList action_texts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (QAction* action : actions)
        texts << (action->isSeparator() ? QString("|") : action->text());
    return texts;
}

// The title must match exactly. An unknown title gives nullptr, and the callers here use the
// result directly, so they must name a menu that exists.
QMenu* menu_named(const main_window& window, const QString& title)
{
    for (QAction* action : window.menuBar()->actions())
        if (action->text() == title)
            return action->menu();
    return nullptr;
}

// Looks only at the direct entries of the menu, not into submenus, and returns nullptr when no
// entry has the text.
QAction* action_named(const main_window& window, const QString& menu, const QString& text)
{
    for (QAction* action : menu_named(window, menu)->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Takes the first toolbar found among the window's descendants; a second toolbar would make it
// unclear which one the tests look at.
QToolBar* toolbar_of(const main_window& window)
{
    return window.findChild<QToolBar*>();
}

} // namespace

class main_window_test : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test, when the test's own window is already gone.
    void cleanup() { application::instance().devices().clear(); }

    void toolbar_holds_its_controls_in_order()
    {
        const main_window window(nullptr, zar::test_support::without_devices());
        QStringList names;
        // The toolbar is read through its actions because their order is the order on screen;
        // widgetForAction then leads to the widget that carries the object name.
        for (QAction* action : toolbar_of(window)->actions())
            names << toolbar_of(window)->widgetForAction(action)->objectName();
        // The empty fifth entry is an item without an object name, which stands between the logs
        // button and the three settings buttons.
        QCOMPARE(names, QStringList({"DeviceSelector", "ConnectButton", "RefreshButton", "LogsButton", "",
                                     "ReadSettingsButton", "WriteSettingsButton", "ApplyDefaultsButton"}));
    }

    // Qt Test calls the function ending in _data first and then runs the test of the same name
    // once per row. QFETCH finds a column by its name and type, so both must agree with the
    // addColumn calls.
    void toolbar_buttons_have_their_texts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tool_tip");
        QTest::addColumn<bool>("checkable");
        QTest::newRow("logs") << "LogsButton"
                              << "View Logs"
                              << "" << true;
        QTest::newRow("refresh") << "RefreshButton"
                                 << "Refresh Devices"
                                 << "" << false;
        QTest::newRow("connect") << "ConnectButton"
                                 << "Connect"
                                 << "" << false;
        QTest::newRow("read") << "ReadSettingsButton"
                              << "Read Settings"
                              << "Read settings from device" << false;
        QTest::newRow("write") << "WriteSettingsButton"
                               << "Write Settings"
                               << "Write settings to device" << false;
        QTest::newRow("defaults") << "ApplyDefaultsButton"
                                  << "Apply Defaults"
                                  << "Write default settings to device" << false;
    }

    void toolbar_buttons_have_their_texts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, tool_tip);
        QFETCH(bool, checkable);
        const main_window window(nullptr, zar::test_support::without_devices());
        auto* button = window.findChild<QPushButton*>(name);
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(), text);
        QCOMPARE(button->toolTip(), tool_tip);
        QCOMPARE(button->isCheckable(), checkable);
        // Without a focus policy of NoFocus, a click on the toolbar would take the keyboard focus
        // away from the page being edited.
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        // The window is never shown in this test, so the height has to be in place before the
        // first show.
        QCOMPARE(button->height(), 32);
    }

    void empty_selector_shows_its_placeholder_and_connect_is_disabled()
    {
        main_window window(nullptr, zar::test_support::without_devices());
        window.refresh_devices();
        auto* selector = window.selector();
        QCOMPARE(selector->objectName(), QString("DeviceSelector"));
        QCOMPARE(selector->placeholderText(), QString("No devices found..."));
        // The colour is read from the Active group of the palette, so it is the one used while the
        // window has the focus.
        QCOMPARE(selector->palette().color(QPalette::Active, QPalette::PlaceholderText), QColor("#606060"));
        // A combo box draws its placeholder text only while no entry is current, so the index must
        // be -1 and not 0.
        QCOMPARE(selector->currentIndex(), -1);
        QVERIFY(!window.findChild<QPushButton*>("ConnectButton")->isEnabled());
        // The log line begins with a time in brackets, which changes with every run, so only the
        // part from the closing bracket on is compared.
        QVERIFY(window.tray()->log_view()->toPlainText().endsWith("] Found 0 devices."));
    }

    void one_device_found_becomes_current_and_enables_connect()
    {
        main_window window(nullptr, finding({{"Orvix TOVEN 2 X60001", false}}));
        window.refresh_devices();
        // The test never chooses an entry: the refresh itself has to make the found device
        // current, which in turn enables the button.
        QCOMPARE(window.selector()->currentText(), QString("Orvix TOVEN 2 X60001"));
        auto* connect = window.findChild<QPushButton*>("ConnectButton");
        QVERIFY(connect->isEnabled());
        QCOMPARE(connect->text(), QString("Connect"));
        QVERIFY(window.current_device() != nullptr);
        // The count decides the wording: one device gives the singular, while zero gives "0
        // devices".
        QVERIFY(window.tray()->log_view()->toPlainText().endsWith("] Found 1 device."));
    }

    void refresh_keeps_the_object_of_a_device_still_there()
    {
        main_window window(nullptr, finding({{"Brelo 4-2 Y80001", false}, {"Orvix TOVEN 2 X60001", true}}));
        window.refresh_devices();
        // The second entry is chosen on purpose. A refresh that fell back to the first entry would
        // go unnoticed if the first had been current.
        window.selector()->setCurrentIndex(1);
        zar::zel::device* first = window.current_device();

        // This search brings a new object for each device. The pointer compared below stays equal
        // only if the window keeps the old object and drops the new one; keeping it is also what
        // preserves the open state.
        window.refresh_devices();

        QCOMPARE(window.selector()->currentText(), QString("Orvix TOVEN 2 X60001"));
        QCOMPARE(window.current_device(), first);
        // The button is looked up under the name it bears while the device is open. Had the
        // refresh replaced the open device by a closed one, the name would not be found.
        QCOMPARE(window.findChild<QPushButton*>("DisconnectButton")->text(), QString("Disconnect"));
    }

    void view_actions_show_only_in_state_1()
    {
        main_window window(nullptr, finding({{"Orvix TOVEN 2 X60001", true}}));
        window.refresh_devices();
        const QStringList buttons{"ReadSettingsButton", "WriteSettingsButton", "ApplyDefaultsButton"};
        // True only if all three toolbar buttons and both File entries have the expected
        // visibility. The actions are asked, not the widgets, because it is the action that a
        // toolbar shows or hides.
        const auto visible = [&](bool expected) {
            for (QAction* action : toolbar_of(window)->actions())
                if (buttons.contains(toolbar_of(window)->widgetForAction(action)->objectName()) &&
                    action->isVisible() != expected)
                    return false;
            return action_named(window, "File", "Import Settings")->isVisible() == expected &&
                   action_named(window, "File", "Export Settings")->isVisible() == expected;
        };
        // The window is shown first so that the starting state, with the settings actions hidden,
        // is checked on a visible window.
        window.show();
        QVERIFY(visible(false));
        window.set_page_state(1);
        QCOMPARE(window.page_state(), std::uint8_t(1));
        QVERIFY(visible(true));
        // The fake device was created open, so the button offers to disconnect although no
        // connection was made in this test.
        QCOMPARE(window.findChild<QPushButton*>("DisconnectButton")->text(), QString("Disconnect"));
        // Back home once the device is gone.
        application::instance().devices().clear();
        window.set_page_state(0);
        QVERIFY(visible(false));
        QCOMPARE(window.findChild<QPushButton*>("ConnectButton")->text(), QString("Connect"));
    }

    void connect_button_follows_the_open_state()
    {
        main_window window(nullptr, zar::test_support::without_devices());
        // Looked up only once: the same object changes its name along with its text, so a search
        // for "ConnectButton" finds nothing while the button says Disconnect.
        auto* button = window.findChild<QPushButton*>("ConnectButton");
        window.set_connect_button(true);
        QCOMPARE(button->text(), QString("Disconnect"));
        QCOMPARE(button->objectName(), QString("DisconnectButton"));
        window.set_connect_button(false);
        QCOMPARE(button->text(), QString("Connect"));
        QCOMPARE(button->objectName(), QString("ConnectButton"));
    }

    // The two rows differ in a single entry: with the lock set, the File menu has no "Open
    // firmware manager", and the rest keeps its order.
    void menus_hold_their_entries_data()
    {
        QTest::addColumn<bool>("fw_bin_lock");
        QTest::addColumn<QStringList>("file");
        QTest::newRow("no lock") << false
                                 << QStringList{"Open firmware manager", "Import Settings", "Export Settings", "Exit"};
        QTest::newRow("FW.bin lock") << true << QStringList{"Import Settings", "Export Settings", "Exit"};
    }

    void menus_hold_their_entries()
    {
        QFETCH(bool, fw_bin_lock);
        QFETCH(QStringList, file);
        main_window_setup setup = zar::test_support::without_devices();
        setup.fw_bin_lock = fw_bin_lock;
        const main_window window(nullptr, setup);
        QCOMPARE(action_texts(window.menuBar()->actions()), QStringList({"File", "View", "Tools", "Help"}));
        QCOMPARE(action_texts(menu_named(window, "File")->actions()), file);
        QCOMPARE(action_texts(menu_named(window, "View")->actions()), QStringList({"Auto", "Light Mode", "Dark Mode"}));
        QCOMPARE(action_texts(menu_named(window, "Help")->actions()),
                 QStringList({"About", "About Qt", "Supported Devices"}));
        // The Tools menu holds a widget, so its presence is checked here instead of a list of
        // entry texts.
        QVERIFY(menu_named(window, "Tools")->findChild<QWidget*>() != nullptr);
    }

    // The theme number is not the position in the menu. The menu runs Auto, Light Mode, Dark Mode,
    // but 1 stands for dark and 2 for light, so an index taken straight from the setting would
    // check the wrong entry.
    void view_menu_checks_the_configured_theme_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QString>("checked");
        QTest::newRow("auto") << 0 << "Auto";
        QTest::newRow("dark") << 1 << "Dark Mode";
        QTest::newRow("light") << 2 << "Light Mode";
    }

    void view_menu_checks_the_configured_theme()
    {
        QFETCH(int, theme);
        QFETCH(QString, checked);
        main_window_setup setup = zar::test_support::without_devices();
        setup.theme = theme;
        const main_window window(nullptr, setup);
        // The checked entries are collected into a list and compared as a whole, so a second
        // checked entry fails the test just as a missing one does.
        QStringList checked_texts;
        for (QAction* action : menu_named(window, "View")->actions())
            if (action->isChecked())
                checked_texts << action->text();
        QCOMPARE(checked_texts, QStringList{checked});
    }

    // The tray gets the larger of its hint and a third of the total, and the rest goes to the part
    // above. With 600 in all, the third is 200: a hint of 150 leaves 400 and 200, while a hint of
    // 250 wins and leaves 350 and 250. The third is an integer division, so 100 gives 33 and 67.
    void tray_opening_sizes_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("hint");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("a third") << 600 << 150 << QList<int>{400, 200};
        QTest::newRow("the tray's minimum") << 600 << 250 << QList<int>{350, 250};
        QTest::newRow("integer third") << 100 << 0 << QList<int>{67, 33};
    }

    void tray_opening_sizes()
    {
        QFETCH(int, total);
        QFETCH(int, hint);
        QFETCH(QList<int>, sizes);
        // Only the sum of the two sizes going in matters: 590 and 10 make 600, and the 10 the tray
        // had before must not show in the result.
        QCOMPARE(zar::zel::opened_tray_sizes({total - 10, 10}, hint), sizes);
    }

    void reopening_the_tray_restores_the_one_third_split()
    {
        main_window window(nullptr, zar::test_support::without_devices());
        window.resize(1000, 800);
        window.show();
        // The splitter has real sizes only once the window has been laid out on screen, so the
        // test waits before it reads any.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* logs = window.findChild<QPushButton*>("LogsButton");

        logs->click();
        QVERIFY(window.tray()->isVisible());
        QVERIFY(logs->isChecked());
        const QList<int> opened = window.splitter()->sizes();
        // Stands for a user who drags the tray almost shut. The sum stays the same, so a later
        // difference can come only from how the space is split.
        window.splitter()->setSizes({opened[0] + opened[1] - 10, 10});

        logs->click();
        QVERIFY(!window.tray()->isVisible());
        QVERIFY(!logs->isChecked());
        logs->click();
        // Reopening must bring back the split of the first opening, not the small tray that was
        // left behind when it was closed.
        QCOMPARE(window.splitter()->sizes(), opened);
        const int total = opened[0] + opened[1];
        // The same rule as in tray_opening_sizes, now with the real minimum of the tray: whichever
        // is larger, a third of the height or the hint, decides.
        QCOMPARE(opened[1], std::max(total / 3, window.tray()->minimumSizeHint().height()));
    }

    void an_error_opens_the_tray_and_a_warning_does_not()
    {
        main_window window(nullptr, zar::test_support::without_devices());
        window.show();
        // The second argument tells a warning (true) from an error (false); it alone decides here
        // whether the tray opens.
        window.add_error("slow", true, {});
        QVERIFY(!window.tray()->isVisible());
        window.add_error("broken", false, {});
        QVERIFY(window.tray()->isVisible());
        // Nobody clicked the button. It has to follow the tray when the window opens it, or the
        // next click would go the wrong way.
        QVERIFY(window.findChild<QPushButton*>("LogsButton")->isChecked());
        // Both calls add a row, so the warning is kept in the table even though the tray stayed
        // closed for it.
        QCOMPARE(window.tray()->table()->rowCount(), 2);
    }

    void error_dialog_goes_through_the_dialog_seam()
    {
        // Has to exist before the window asks for a dialog. It records the request in place of a
        // real modal dialog, which would wait for someone to close it.
        zar::test_support::scripted_dialogs dialogs;
        main_window window(nullptr, zar::test_support::without_devices());
        window.create_error_dialog("<b>X60001</b> can no longer be found");
        QCOMPARE(dialogs.seen.size(), 1);
        QCOMPARE(dialogs.seen[0].kind, QString("critical"));
        QCOMPARE(dialogs.seen[0].title, QString("Error"));
        // The markup arrives unchanged: the text is neither escaped nor stripped on its way to the
        // dialog.
        QCOMPARE(dialogs.seen[0].text, QString("<b>X60001</b> can no longer be found"));
    }

    void window_has_its_size_icon_and_loader()
    {
        const main_window window(nullptr, zar::test_support::without_devices());
        // The sizes are multiples of the font height, so they grow with the user's font. A height
        // of 16, for example, gives a minimum of 960 by 640 for the window and 448 by 176 for the
        // loader.
        const int h = QFontMetrics(QApplication::font()).height();
        QCOMPARE(window.minimumSize(), QSize(60 * h, 40 * h));
        QVERIFY(!window.windowIcon().isNull());
        // QCOMPARE wants the same type on both sides, hence the cast of the home page to QWidget.
        QCOMPARE(window.stack()->currentWidget(), static_cast<QWidget*>(window.home()));
        QCOMPARE(window.fw_loader()->windowTitle(), QString("Firmware Loader"));
        // While the loader is shown, this modality blocks input to every other window of the
        // application.
        QCOMPARE(window.fw_loader()->windowModality(), Qt::ApplicationModal);
        QCOMPARE(window.fw_loader()->size(), QSize(28 * h, 11 * h));
    }
};

ZAR_QTEST(main_window_test)
#include "main_window_test.moc"
