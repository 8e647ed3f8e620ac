#include "app/dialogs/qt_dialogs.hpp"

#include "app/wbms/key_dialog.hpp"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

namespace zar::zel {
namespace {

// A page can go while its box is open (its device is detached inside the box's loop): the box
// belongs to the page's window instead, which stays.
QWidget* owner_of(QWidget* parent)
{
    return parent != nullptr ? parent->window() : nullptr;
}

// Box texts often carry a device's or a file's words: they are never read as markup.
std::unique_ptr<QMessageBox> make_box(QMessageBox::Icon icon, QMessageBox::StandardButtons buttons, QWidget* parent,
                                      const QString& title, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(icon, QString(), QString(), buttons, owner_of(parent));
    box->setWindowTitle(title);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    return box;
}

// Runs the box modally and answers what `answer` reads of it once it is closed. The window that owns
// the box may still be deleted inside the box's loop, taking the box with it: then the box counts as
// closed without a button, and it is not deleted a second time.
template <typename Answer>
Answer run_box(std::unique_ptr<QMessageBox> made, Answer closed, Answer (*answer)(const QMessageBox&))
{
    const QPointer<QMessageBox> box(made.release());
    box->exec();
    if (box.isNull())
        return closed;
    const Answer result = answer(*box);
    delete box.data();
    return result;
}

QMessageBox::StandardButton pressed_button(const QMessageBox& box)
{
    return box.standardButton(box.clickedButton());
}

bool accepted(const QMessageBox& box)
{
    return box.buttonRole(box.clickedButton()) == QMessageBox::AcceptRole;
}

// The files chosen in a file dialog run as QFileDialog's own functions run it, but on the heap and
// guarded as the boxes are: those functions keep theirs on the stack, where a parent that goes
// deletes it a second time.
QStringList chosen_files(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                         QFileDialog::FileMode mode, QFileDialog::AcceptMode accept)
{
    const QPointer<QFileDialog> dialog(new QFileDialog(owner_of(parent), caption, folder, filter));
    dialog->setFileMode(mode);
    dialog->setAcceptMode(accept);
    QStringList files;
    if (dialog->exec() == QDialog::Accepted && !dialog.isNull())
        files = dialog->selectedFiles();
    delete dialog.data();
    return files;
}

QString chosen_file(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                    QFileDialog::FileMode mode, QFileDialog::AcceptMode accept)
{
    const QStringList files = chosen_files(parent, caption, folder, filter, mode, accept);
    return files.isEmpty() ? QString() : files.front();
}

} // namespace

std::unique_ptr<QMessageBox> critical_box(QWidget* parent, const QString& title, const QString& text)
{
    auto box = make_box(QMessageBox::Critical, QMessageBox::Ok, parent, title, text);
    box->setDefaultButton(QMessageBox::NoButton);
    return box;
}

std::unique_ptr<QMessageBox> question_box(QWidget* parent, const QString& title, const QString& text)
{
    return make_box(QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, parent, title, text);
}

std::unique_ptr<QMessageBox> warning_box(QWidget* parent, const QString& title, const QString& text)
{
    return make_box(QMessageBox::Warning, QMessageBox::Ok, parent, title, text);
}

std::unique_ptr<QMessageBox> ask_box(QWidget* parent, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button)
{
    auto box = make_box(QMessageBox::Question, buttons, parent, title, text);
    box->setDefaultButton(default_button);
    for (QAbstractButton* button : box->buttons())
        button->setIcon(QIcon());
    return box;
}

std::unique_ptr<QMessageBox> offer_box(QWidget* parent, const QString& title, const QString& text,
                                       const QString& accept_label)
{
    auto box = make_box(QMessageBox::NoIcon, QMessageBox::Cancel, parent, title, text);
    box->addButton(accept_label, QMessageBox::AcceptRole);
    return box;
}

void qt_dialogs::critical(QWidget* parent, const QString& title, const QString& text)
{
    run_box(critical_box(parent, title, text), QMessageBox::NoButton, &pressed_button);
}

bool qt_dialogs::question(QWidget* parent, const QString& title, const QString& text)
{
    return run_box(question_box(parent, title, text), QMessageBox::NoButton, &pressed_button) == QMessageBox::Yes;
}

bool qt_dialogs::confirm(QWidget* parent, const QString& title, const QString& text, const QString& accept_label)
{
    auto box = make_box(QMessageBox::NoIcon, QMessageBox::Ok | QMessageBox::Cancel, nullptr, title, text);
    if (parent != nullptr)
        box->setWindowIcon(parent->windowIcon());
    box->button(QMessageBox::Ok)->setText(accept_label);
    return run_box(std::move(box), QMessageBox::NoButton, &pressed_button) == QMessageBox::Ok;
}

void qt_dialogs::warning(QWidget* parent, const QString& title, const QString& text)
{
    run_box(warning_box(parent, title, text), QMessageBox::NoButton, &pressed_button);
}

QMessageBox::StandardButton qt_dialogs::ask(QWidget* parent, const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton default_button)
{
    return run_box(ask_box(parent, title, text, buttons, default_button), QMessageBox::NoButton, &pressed_button);
}

bool qt_dialogs::offer(QWidget* parent, const QString& title, const QString& text, const QString& accept_label)
{
    return run_box(offer_box(parent, title, text, accept_label), false, &accepted);
}

QStringList qt_dialogs::open_file_names(QWidget* parent, const QString& caption, const QString& folder,
                                        const QString& filter)
{
    return chosen_files(parent, caption, folder, filter, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen);
}

QString qt_dialogs::open_file_name(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter)
{
    return chosen_file(parent, caption, folder, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
}

QString qt_dialogs::save_file_name(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter)
{
    return chosen_file(parent, caption, folder, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave);
}

std::optional<QString> qt_dialogs::key(QWidget* parent, const QString& text)
{
    KeyDialog dialog(parent);
    dialog.hold(text);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.key_edit->text();
}

} // namespace zar::zel
