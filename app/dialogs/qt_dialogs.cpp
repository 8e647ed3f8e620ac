#include "app/dialogs/qt_dialogs.hpp"

#include "app/wbms/key_dialog.hpp"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace zar::zel {
namespace {

// Box texts often carry a device's or a file's words: they are never read as markup.
std::unique_ptr<QMessageBox> make_box(QMessageBox::Icon icon, QMessageBox::StandardButtons buttons, QWidget* parent,
                                      const QString& title, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(icon, QString(), QString(), buttons, parent);
    box->setWindowTitle(title);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    return box;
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
    critical_box(parent, title, text)->exec();
}

bool qt_dialogs::question(QWidget* parent, const QString& title, const QString& text)
{
    return question_box(parent, title, text)->exec() == QMessageBox::Yes;
}

bool qt_dialogs::confirm(QWidget* parent, const QString& title, const QString& text, const QString& accept_label)
{
    auto box = make_box(QMessageBox::NoIcon, QMessageBox::Ok | QMessageBox::Cancel, nullptr, title, text);
    if (parent != nullptr)
        box->setWindowIcon(parent->windowIcon());
    box->button(QMessageBox::Ok)->setText(accept_label);
    return box->exec() == QMessageBox::Ok;
}

void qt_dialogs::warning(QWidget* parent, const QString& title, const QString& text)
{
    warning_box(parent, title, text)->exec();
}

QMessageBox::StandardButton qt_dialogs::ask(QWidget* parent, const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton default_button)
{
    auto box = ask_box(parent, title, text, buttons, default_button);
    box->exec();
    return box->standardButton(box->clickedButton());
}

bool qt_dialogs::offer(QWidget* parent, const QString& title, const QString& text, const QString& accept_label)
{
    auto box = offer_box(parent, title, text, accept_label);
    box->exec();
    return box->buttonRole(box->clickedButton()) == QMessageBox::AcceptRole;
}

QStringList qt_dialogs::open_file_names(QWidget* parent, const QString& caption, const QString& folder,
                                        const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

QString qt_dialogs::open_file_name(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString qt_dialogs::save_file_name(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

std::optional<QString> qt_dialogs::key(QWidget* parent, const QString& text)
{
    KeyDialog dialog(parent);
    dialog.key_edit->setText(text);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.key_edit->text();
}

} // namespace zar::zel
