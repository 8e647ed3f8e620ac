/*
 * Checks the About, About Qt and Supported Devices dialogs, first built directly and then opened
 * through the main window's Help menu. The direct tests look widgets up by object name, so those
 * names are part of what is tested, and compare titles, sizes, texts and layout. The menu test
 * covers what depends on the window: parent, modality and deletion on close. The helpers turn
 * widgets into strings, so a failed comparison shows what was found.
 */
#include "app/about/about_dialog.hpp"
#include "app/about/about_qt_dialog.hpp"
#include "app/about/product_info.hpp"
#include "app/about/supported_devices.hpp"
#include "app/about/supported_devices_dialog.hpp"
#include "app/application/application.hpp"
#include "app/shell/main_window.hpp"
#include "tests/app/support/no_devices.hpp"
#include "tests/app/support/qtest_registry.hpp"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <memory>

using zar::zel::main_window;

namespace {

// Menu and entry are matched by their exact text, and nullptr comes back when either is absent.
// Callers trigger the result directly, so a renamed entry has to be renamed in the tests too.
QAction* help_action(const main_window& window, const QString& text)
{
    for (QAction* menu : window.menuBar()->actions())
        if (menu->text() == "Help")
            for (QAction* action : menu->menu()->actions())
                if (action->text() == text)
                    return action;
    return nullptr;
}

QStringList list_lines(const QListWidget& list)
{
    QStringList lines;
    for (int row = 0; row < list.count(); ++row)
        lines << list.item(row)->text();
    return lines;
}

QString named_label_text(const QWidget& dialog, const char* name)
{
    const auto* label = dialog.findChild<QLabel*>(name);
    // A missing label becomes readable text such as "<missing versionNumber>", so the comparison
    // fails with the name instead of dereferencing null.
    return label != nullptr ? label->text() : QString("<missing %1>").arg(name);
}

// The two widgets of a row and their stretch.
QString row_of(const QWidget& dialog, const char* name)
{
    auto* row = dialog.findChild<QHBoxLayout*>(name);
    // The count is checked first because both items are dereferenced below. A good row reads like
    // "versionLabel 20, versionNumber 80".
    if (row == nullptr || row->count() != 2)
        return "<missing row>";
    return QString("%1 %2, %3 %4")
        .arg(row->itemAt(0)->widget()->objectName())
        .arg(row->stretch(0))
        .arg(row->itemAt(1)->widget()->objectName())
        .arg(row->stretch(1));
}

} // namespace

class about_dialogs_test : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and data row. The application instance is shared
    // by all of them, so devices left in it would carry over into the next test.
    void cleanup() { zar::zel::application::instance().devices().clear(); }

    void supported_devices_are_listed_in_order_with_the_noted_model_last()
    {
        const QStringList expected{
            "Orvix TOVEN 2",
            "Orvix TOVEN 3",
            "Orvix TOVEN3 FlexRay",
            "Orvix TOVEN3 T1S/LIN",
            "Orvix SALK 2",
            "Tesk-A2B",
            "Tesk-Kelder 2",
            "Tesk-Kelder 3",
            "Tesk-Norrel",
            "Tesk-NorrelXL",
            "Tesk-Sennet",
            "Tesk-Sennet 2",
            "Tesk-Morvane",
            "Tesk-Morvane 2",
            "Tesk-Lusk 2",
            "Tesk-Lusk 3",
            "Tesk-Lusk T1S",
            "Tesk-wBMS",
            "Brelo 4-1",
            "Brelo 4-2",
            "Brelo 4-2EL",
            "Brelo 4-4",
            "Brelo 4 Industrial",
            "Marlo",
            "Tesk-Hadrel* (Missing Switch Panel)",
        };
        // The order has 24 entries while the dialog shows 25 lines, so one line is added on top of
        // it. A change to the supported models has to update this number as well as the expected
        // list.
        QCOMPARE(zar::zel::supported_device_order().size(), std::size_t(24));
        zar::zel::supported_devices_dialog dialog;
        QCOMPARE(list_lines(*dialog.support_list()), expected);
    }

    void supported_devices_dialog_has_its_form()
    {
        zar::zel::supported_devices_dialog dialog;
        QCOMPARE(dialog.objectName(), QString("supported_devices_dialog"));
        QCOMPARE(dialog.windowTitle(), QString("Supported Devices"));
        QCOMPARE(dialog.size(), QSize(300, 325));
        QVERIFY(dialog.findChild<QHBoxLayout*>("horizontalLayout") != nullptr);
        QListWidget* list = dialog.findChild<QListWidget*>("support_list");
        // The accessor must hand out the same widget that is found by name, not a second list.
        QCOMPARE(list, dialog.support_list());
        QCOMPARE(list->focusPolicy(), Qt::NoFocus);
        QCOMPARE(list->selectionMode(), QAbstractItemView::NoSelection);
        // The click goes to the viewport, which is the widget that receives mouse input in a Qt
        // item view. It tests the effect of NoSelection on a real row, the third, and not just the
        // property.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QVERIFY(list->selectedItems().isEmpty());
    }

    void about_dialog_shows_version_and_copyright()
    {
        zar::zel::about_dialog dialog;
        QCOMPARE(dialog.objectName(), QString("AboutDialog"));
        QCOMPARE(dialog.windowTitle(), QString("About ") + zar::zel::product_full_name);
        QCOMPARE(dialog.size(), QSize(378, 93));
        QVERIFY(dialog.findChild<QVBoxLayout*>("verticalLayout_2") != nullptr);
        // The numbers are stretch factors, so the caption and its value share the width 20 to 80
        // in both rows and line up.
        QCOMPARE(row_of(dialog, "horizontalLayout"), QString("versionLabel 20, versionNumber 80"));
        QCOMPARE(row_of(dialog, "horizontalLayout_2"), QString("copyrightLabel 20, copyrightInfo 80"));
        QCOMPARE(named_label_text(dialog, "versionLabel"), QString("Version:"));
        QCOMPARE(named_label_text(dialog, "copyrightLabel"), QString("Copyright:"));
        QVERIFY(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$")
                    .match(named_label_text(dialog, "versionNumber"))
                    .hasMatch());
        QCOMPARE(named_label_text(dialog, "copyrightInfo").split('\n').size(), 2);
        // QLabel guesses the format by default and may render text that looks like markup, so each
        // label has to be set to plain text explicitly.
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    void about_and_supported_devices_name_the_product_and_close_data()
    {
        QTest::addColumn<bool>("about");
        QTest::newRow("about") << true;
        QTest::newRow("supported devices") << false;
    }

    // Runs once per data row; the flag chooses which dialog is built, and the rest works through
    // the common QDialog base.
    void about_and_supported_devices_name_the_product_and_close()
    {
        QFETCH(bool, about);
        std::unique_ptr<QDialog> dialog;
        if (about)
            dialog = std::make_unique<zar::zel::about_dialog>();
        else
            dialog = std::make_unique<zar::zel::supported_devices_dialog>();
        // Only the About dialog has a product name label to compare, so the other row skips this
        // check.
        if (about)
            QCOMPARE(named_label_text(*dialog, "productName"),
                     QString(zar::zel::product_full_name) + " " + zar::zel::release_version);
        dialog->show();
        // The dialog has to be on screen first, because one that was never shown is also not
        // visible and would pass the last check without closing.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto* close = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close);
        QVERIFY(close != nullptr);
        close->click();
        QVERIFY(!dialog->isVisible());
    }

    void about_qt_dialog_shows_the_qt_notice()
    {
        zar::zel::about_qt_dialog dialog;
        QCOMPARE(dialog.objectName(), QString("AboutQtDialog"));
        QCOMPARE(dialog.windowTitle(), QString("About Qt"));
        QCOMPARE(dialog.size(), QSize(400, 300));
        QVERIFY(dialog.findChild<QVBoxLayout*>("verticalLayout_2") != nullptr);
        auto* browser = dialog.findChild<QTextBrowser*>("textBrowser");
        QVERIFY(browser != nullptr);
        const QString text = browser->toPlainText();
        QVERIFY(text.contains("LGPL"));
        QVERIFY(text.contains("The Qt Company"));
        // The link target is looked for in the HTML, since the plain text form drops the href
        // attribute.
        QVERIFY(browser->toHtml().contains("href=\"https://www.qt.io\""));
    }

    void help_entries_open_modeless_dialogs_that_go_when_closed_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("object_name");
        QTest::newRow("About") << "About"
                               << "AboutDialog";
        QTest::newRow("About Qt") << "About Qt"
                                  << "AboutQtDialog";
        QTest::newRow("Supported Devices") << "Supported Devices"
                                           << "supported_devices_dialog";
    }
    // Each row opens the same entry twice, then closes one dialog and checks that the other is
    // untouched.
    void help_entries_open_modeless_dialogs_that_go_when_closed()
    {
        QFETCH(QString, entry);
        QFETCH(QString, object_name);
        main_window window(nullptr, zar::test_support::without_devices());
        help_action(window, entry)->trigger();
        help_action(window, entry)->trigger();
        // Only dialogs in the window's object tree are found, so this search already relies on the
        // window being their ancestor. Two results mean the second trigger opened a new dialog and
        // did not reuse the first.
        const QList<QDialog*> dialogs = window.findChildren<QDialog*>(object_name);
        QCOMPARE(dialogs.size(), 2);
        for (QDialog* dialog : dialogs) {
            QVERIFY(dialog->isVisible());
            QVERIFY(!dialog->isModal());
            QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
            QCOMPARE(dialog->parentWidget(), &window);
        }
        // QPointer turns null when its object is destroyed, so the dialogs can be tested after
        // closing without touching a dangling pointer.
        const QPointer<QDialog> closed = dialogs[0];
        const QPointer<QDialog> kept = dialogs[1];
        QVERIFY(closed->close());
        // Deletion on close is deferred to the event loop, so the check is repeated while events
        // are processed; a plain check right after close could come too early.
        QTRY_VERIFY(closed.isNull());
        QVERIFY(!kept.isNull());
        // The dialog kept open is a child of the window and is destroyed with it at the end of the
        // test.
        QVERIFY(kept->isVisible());
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in a source file
// and not in a header.
ZAR_QTEST(about_dialogs_test)
#include "about_dialogs_test.moc"
