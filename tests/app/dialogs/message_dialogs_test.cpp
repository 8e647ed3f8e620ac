/*
 * Checks the message boxes twice over: the calls of main_window against scripted dialogs that
 * record what was asked, and the real qt_dialogs against boxes that come up on screen. A real box
 * blocks its caller in an event loop of its own, so a polling timer is started beforehand to find
 * the box from inside that loop and answer it. The last two tests delete the page or the window
 * under an open dialog and expect the call to return as if the dialog had been closed.
 */
#include "app/application/application.hpp"
#include "app/dialogs/qt_dialogs.hpp"
#include "app/shell/main_window.hpp"
#include "tests/app/support/no_devices.hpp"
#include "tests/app/support/qtest_registry.hpp"
#include "tests/app/support/scripted_dialogs.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <thread>

using zar::zel::main_window;

// Qt Test needs these to carry the types in data columns. The macros belong at global scope, and
// the second type is the one named asked_dialog below.
Q_DECLARE_METATYPE(std::function<void(QMessageBox&)>)
Q_DECLARE_METATYPE(std::function<QString(zar::zel::qt_dialogs&, QWidget*)>)

namespace {

// What the box showed when it came up.
struct seen_box {
    QString title;
    QString text;
    // Starts as AutoText, so a later PlainText can only have come from the box.
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
    bool has_parent = false;
    bool same_icon = false;
};

// Waits for the modal message box to come up, notes what it shows and answers it with `answer`.
void answer_next_box(seen_box& seen, const QIcon& icon, std::function<void(QMessageBox&)> answer)
{
    // Must be called before the box is opened, as the opening call does not return until the box
    // is closed. The caller's seen is kept by reference and has to outlive the box.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, &seen, icon, answer = std::move(answer)] {
        // Null while no modal widget is up, and also when the one that is up is no message box. In
        // both cases the timer tries again 10 ms later.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        poll->deleteLater();
        // deleteLater takes effect some time later, and until then the timer could fire again, so
        // it is stopped as well.
        poll->stop();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.format = box->textFormat();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        // The order of buttons in a box depends on the platform, so the texts are sorted before
        // they are compared.
        seen.buttons.sort();
        seen.has_parent = box->parentWidget() != nullptr;
        seen.same_icon = box->windowIcon().cacheKey() == icon.cacheKey();
        // Comes last because the answer closes the box, and everything to be noted has to be read
        // before that.
        answer(*box);
    });
    poll->start(10);
}

// Once a modal dialog is up, deletes `doomed` and then closes the dialog if it is still there.
void delete_under_next_dialog(QWidget* doomed)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, doomed] {
        // The dialog may belong to the widget about to be deleted. A QPointer turns null in that
        // case, so the check after the deletion never touches a dialog that is gone.
        const QPointer<QDialog> shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (shown.isNull())
            return;
        poll->deleteLater();
        poll->stop();
        delete doomed;
        if (!shown.isNull())
            shown->reject();
    });
    poll->start(10);
}

// Each kind of box and file dialog, asked on behalf of `page`, with its answer as text.
using asked_dialog = std::function<QString(zar::zel::qt_dialogs&, QWidget*)>;

// Fills the rows for both deletion tests. The "closed" column is the answer expected when nobody
// chose anything: "0" for a false answer and an empty text for a file dialog.
void add_dialog_kinds()
{
    QTest::addColumn<asked_dialog>("ask");
    QTest::addColumn<QString>("closed");
    // critical() gives no answer, so the fixed text merely shows that the call came back. The
    // warning row works in the same way.
    QTest::newRow("critical") << asked_dialog([](zar::zel::qt_dialogs& real, QWidget* page) {
        real.critical(page, "Error", "Failed");
        return QString("closed");
    }) << "closed";
    QTest::newRow("warning") << asked_dialog([](zar::zel::qt_dialogs& real, QWidget* page) {
        real.warning(page, "Import Failed", "Some files could not be imported");
        return QString("closed");
    }) << "closed";
    QTest::newRow("question") << asked_dialog([](zar::zel::qt_dialogs& real, QWidget* page) {
        return QString::number(real.question(page, "Enabling LIN 1", "Disable K-Line 1?"));
    }) << "0";
    // Yes is the default button here, yet a box that is closed must give NoButton, so closing it
    // is never taken as consent to overwrite.
    QTest::newRow("ask") << asked_dialog([](zar::zel::qt_dialogs& real, QWidget* page) {
        return QString::number(real.ask(page, "Firmware Already Present", "Overwrite it?",
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes));
    }) << QString::number(QMessageBox::NoButton);
    QTest::newRow("offer") << asked_dialog([](zar::zel::qt_dialogs& real, QWidget* page) {
        return QString::number(
            real.offer(page, "No Firmware Available", "No compatible firmware present.", "Open Firmware Manager"));
    }) << "0";
    // Several names would be joined with '|', and an empty list gives the empty text.
    QTest::newRow("open files") << asked_dialog([](zar::zel::qt_dialogs& real, QWidget* page) {
        return real.open_file_names(page, "Import Firmware", QString(), "All files (*)").join('|');
    }) << "";
    QTest::newRow("open") << asked_dialog([](zar::zel::qt_dialogs& real, QWidget* page) {
        return real.open_file_name(page, "Import Settings", QString(), "All files (*)");
    }) << "";
    QTest::newRow("save") << asked_dialog([](zar::zel::qt_dialogs& real, QWidget* page) {
        return real.save_file_name(page, "Export Settings", QString(), "All files (*)");
    }) << "";
}

// The box must contain the button asked for, because QMessageBox::button() returns null otherwise.
void click_button(QMessageBox& box, QMessageBox::StandardButton which)
{
    box.button(which)->click();
}

} // namespace

class message_dialogs_test : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { zar::zel::application::instance().devices().clear(); }

    void error_dialog_is_a_critical_box_titled_error()
    {
        zar::test_support::scripted_dialogs dialogs;
        main_window window(nullptr, zar::test_support::without_devices());
        // The markup in the message must reach the dialogs unchanged, neither escaped nor removed.
        window.create_error_dialog("Failed to write settings to <b>device</b>");
        QCOMPARE(dialogs.seen.size(), 1);
        QCOMPARE(dialogs.seen[0].kind, QString("critical"));
        QCOMPARE(dialogs.seen[0].title, QString("Error"));
        QCOMPARE(dialogs.seen[0].text, QString("Failed to write settings to <b>device</b>"));
    }

    void error_dialog_queued_from_a_worker_comes_after_its_earlier_calls()
    {
        zar::test_support::scripted_dialogs dialogs;
        main_window window(nullptr, zar::test_support::without_devices());
        QStringList order;
        std::thread([&] {
            // Both calls are queued from one thread to one receiver, so Qt delivers them in the
            // order they were posted. Neither runs before the GUI thread returns to its event loop
            // in the wait below.
            QMetaObject::invokeMethod(
                &window, [&] { order << "first"; }, Qt::QueuedConnection);
            // Called by name, so create_error_dialog has to be a slot or invokable. Q_ARG's value
            // is copied into the queued call and may outlast the worker.
            QMetaObject::invokeMethod(&window, "create_error_dialog", Qt::QueuedConnection,
                                      Q_ARG(QString, "Failed to update firmware"));
        }).join();
        QTRY_COMPARE(dialogs.seen.size(), 1);
        // The text is added once the dialog has been seen, so the list is right only if the first
        // call had run by then.
        order << dialogs.seen[0].text;
        QCOMPARE(order, QStringList({"first", "Failed to update firmware"}));
    }

    void confirm_asks_through_the_dialogs_and_passes_the_answer_on()
    {
        zar::test_support::scripted_dialogs dialogs;
        // The answers are used up in order: the first confirm gets true and the second false.
        dialogs.answers = {true, false};
        main_window window(nullptr, zar::test_support::without_devices());
        QVERIFY(window.confirm("Format the disk?"));
        QVERIFY(!window.confirm("Format the disk?"));
        QCOMPARE(dialogs.seen.size(), 2);
        QCOMPARE(dialogs.seen[0].kind, QString("confirm"));
        QCOMPARE(dialogs.seen[0].title, QString("Confirm"));
        QCOMPARE(dialogs.seen[0].text, QString("Format the disk?"));
    }

    void real_confirm_box_answers_data()
    {
        QTest::addColumn<std::function<void(QMessageBox&)>>("answer");
        QTest::addColumn<bool>("result");
        // Clicks the standard Ok button, which carries the caller's own text "Continue" in this
        // box.
        QTest::newRow("Continue") << std::function<void(QMessageBox&)>([](QMessageBox& box) {
            click_button(box, QMessageBox::Ok);
        }) << true;
        QTest::newRow("Cancel") << std::function<void(QMessageBox&)>([](QMessageBox& box) {
            click_button(box, QMessageBox::Cancel);
        }) << false;
        // Escape has to count as Cancel, although no button is clicked.
        QTest::newRow("Escape") << std::function<void(QMessageBox&)>([](QMessageBox& box) {
            QTest::keyClick(&box, Qt::Key_Escape);
        }) << false;
    }
    void real_confirm_box_answers()
    {
        QFETCH(std::function<void(QMessageBox&)>, answer);
        QFETCH(bool, result);
        QWidget owner;
        // A non-null icon is enough here. Its cache key is compared, not its pixels, so the pixmap
        // is left unpainted.
        owner.setWindowIcon(QIcon(QPixmap(16, 16)));
        seen_box seen;
        answer_next_box(seen, owner.windowIcon(), answer);
        zar::zel::qt_dialogs real;
        QCOMPARE(real.confirm(&owner, "Confirm", "Change the <i>disk</i> layout?", "Continue"), result);
        QCOMPARE(seen.title, QString("Confirm"));
        QCOMPARE(seen.text, QString("Change the <i>disk</i> layout?"));
        QCOMPARE(seen.format, Qt::PlainText);
        QCOMPARE(seen.buttons, QStringList({"Cancel", "Continue"}));
        // The owner was passed but is not the parent of the box. The icon is checked separately,
        // as the box has no parent to inherit it from.
        QVERIFY(!seen.has_parent);
        QVERIFY(seen.same_icon);
    }

    void real_error_box_shows_plain_text_with_ok()
    {
        QWidget owner;
        seen_box seen;
        answer_next_box(seen, QIcon(), [](QMessageBox& box) { click_button(box, QMessageBox::Ok); });
        zar::zel::qt_dialogs real;
        real.critical(&owner, "Error", "Serial <img src=\"file:///etc/hostname\"> failed");
        QCOMPARE(seen.title, QString("Error"));
        QCOMPARE(seen.text, QString("Serial <img src=\"file:///etc/hostname\"> failed"));
        QCOMPARE(seen.format, Qt::PlainText);
        QCOMPARE(seen.buttons, QStringList({"OK"}));
        // Unlike the confirm box, this one does have a parent.
        QVERIFY(seen.has_parent);
    }

    // A page is deleted while its box is open, as when its device is detached inside the box's loop.
    void a_box_outlives_its_page_data() { add_dialog_kinds(); }
    void a_box_outlives_its_page()
    {
        QFETCH(asked_dialog, ask);
        QFETCH(QString, closed);
        QWidget window;
        // Deleting the page takes it out of the window's children, so the window on the stack does
        // not delete it a second time.
        auto* page = new QWidget(&window);
        window.show();
        const QPointer<QWidget> watched(page);
        delete_under_next_dialog(page);
        zar::zel::qt_dialogs real;
        QCOMPARE(ask(real, page), closed);
        // Proves that the page really went while the dialog was open. Without this the answer
        // alone could come from a dialog that was merely closed.
        QVERIFY(watched.isNull());
    }

    // Even the window that owns the box may go while it is open.
    void a_box_whose_window_goes_counts_as_closed_data() { add_dialog_kinds(); }
    void a_box_whose_window_goes_counts_as_closed()
    {
        QFETCH(asked_dialog, ask);
        QFETCH(QString, closed);
        // Made with new because the timer deletes it during the call, and its page goes with it as
        // a child. The test must not touch either pointer after ask() returns.
        auto* window = new QWidget;
        auto* page = new QWidget(window);
        window->show();
        delete_under_next_dialog(window);
        zar::zel::qt_dialogs real;
        QCOMPARE(ask(real, page), closed);
    }
};

ZAR_QTEST(message_dialogs_test)
#include "message_dialogs_test.moc"
