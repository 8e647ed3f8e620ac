#include "app/dialogs/qt_dialogs.hpp"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>

namespace zar::zel {
namespace {

// Box texts often carry a device's or a file's words: they are never read as markup.
int run_box(QMessageBox& box, const QString& title, const QString& text)
{
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    return box.exec();
}

} // namespace

void qt_dialogs::critical(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QString(), QString(), QMessageBox::Ok, parent);
    box.setDefaultButton(QMessageBox::NoButton);
    run_box(box, title, text);
}

bool qt_dialogs::question(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No, parent);
    return run_box(box, title, text) == QMessageBox::Yes;
}

bool qt_dialogs::confirm(QWidget* parent, const QString& title, const QString& text, const QString& accept_label)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
    if (parent != nullptr)
        box.setWindowIcon(parent->windowIcon());
    box.button(QMessageBox::Ok)->setText(accept_label);
    return run_box(box, title, text) == QMessageBox::Ok;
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

} // namespace zar::zel
