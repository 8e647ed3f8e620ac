/*
 * Stands in for the program's dialogs: each call logs what it was asked to show and returns at
 * once with the next scripted reply. Most boxes go through record, which appends to the log and
 * then runs the test's callback, and only afterwards is a reply taken from the front of a queue.
 * Yes/no boxes share one queue and the two single-file dialogs share another, so a test has to
 * fill them in the order the program opens the boxes. An empty queue gives the declining reply.
 */
#include "tests/app/support/scripted_dialogs.hpp"

namespace zar::test_support {

void scripted_dialogs::critical(QWidget*, const QString& title, const QString& text)
{
    record({"critical", title, text});
}

bool scripted_dialogs::question(QWidget*, const QString& title, const QString& text)
{
    record({"question", title, text});
    return next_answer();
}

bool scripted_dialogs::confirm(QWidget*, const QString& title, const QString& text, const QString&)
{
    record({"confirm", title, text});
    return next_answer();
}

void scripted_dialogs::warning(QWidget*, const QString& title, const QString& text)
{
    record({"warning", title, text});
}

QMessageBox::StandardButton scripted_dialogs::ask(QWidget*, const QString& title, const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton default_button)
{
    record({"ask", title, text, buttons, default_button});
    // Looked at only after record, so the callback can still queue the button for the box that is
    // open.
    if (pressed.empty())
        return QMessageBox::NoButton;
    const QMessageBox::StandardButton button = pressed.front();
    pressed.pop_front();
    return button;
}

bool scripted_dialogs::offer(QWidget*, const QString& title, const QString& text, const QString&)
{
    record({"offer", title, text});
    return next_answer();
}

QStringList scripted_dialogs::open_file_names(QWidget*, const QString& caption, const QString&, const QString& filter)
{
    // The filter is logged in the place of the text; the dialogs for a single file leave the text
    // empty.
    record({"open files", caption, filter});
    if (file_lists.empty())
        return {};
    QStringList files = file_lists.front();
    file_lists.pop_front();
    return files;
}

QString scripted_dialogs::open_file_name(QWidget*, const QString& caption, const QString&, const QString&)
{
    record({"open", caption, QString()});
    return next_file_name();
}

QString scripted_dialogs::save_file_name(QWidget*, const QString& caption, const QString&, const QString&)
{
    record({"save", caption, QString()});
    return next_file_name();
}

// Takes the entry by value: a callback that opens another dialog makes the list grow, and the
// reference it was handed stays valid because it points to this copy, not into the list.
void scripted_dialogs::record(shown box)
{
    seen.append(box);
    if (while_open)
        while_open(box);
}

bool scripted_dialogs::next_answer()
{
    if (answers.empty())
        return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

QString scripted_dialogs::next_file_name()
{
    if (file_names.empty())
        return QString();
    QString name = file_names.front();
    file_names.pop_front();
    return name;
}

std::optional<QString> scripted_dialogs::key(QWidget*, const QString& text)
{
    // Appended directly instead of through record, so the callback does not run for the key
    // dialog.
    seen.append({"key", "", text});
    if (keys.empty())
        return std::nullopt;
    // Swapped out rather than copied: g++ 12 at -O2 takes the copy of an engaged optional<QString> for a
    // read of uninitialised memory (-Wmaybe-uninitialized).
    std::optional<QString> answer;
    answer.swap(keys.front());
    keys.pop_front();
    return answer;
}

} // namespace zar::test_support
