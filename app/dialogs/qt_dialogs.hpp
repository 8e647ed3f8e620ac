/*
 * Puts message boxes and file choosers behind the dialog_provider interface, so code holding that
 * interface need not name the widgets. The free functions hand over a box that has not been run,
 * owned by the caller through the unique_ptr. The class methods instead show a dialog modally and
 * reduce its outcome to a plain result such as a bool, a button or a path.
 */
#pragma once

#include "app/dialogs/dialog_provider.hpp"

#include <memory>

class QMessageBox;

namespace zar::zel {

// The boxes as the dialogs below show them, ready to run; pictures of them are taken without a loop.
std::unique_ptr<QMessageBox> critical_box(QWidget* parent, const QString& title, const QString& text);
std::unique_ptr<QMessageBox> question_box(QWidget* parent, const QString& title, const QString& text);
std::unique_ptr<QMessageBox> warning_box(QWidget* parent, const QString& title, const QString& text);
// A QMessageBox can only preselect a button it shows, so default_button has to be one of buttons.
std::unique_ptr<QMessageBox> ask_box(QWidget* parent, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons, QMessageBox::StandardButton default_button);
std::unique_ptr<QMessageBox> offer_box(QWidget* parent, const QString& title, const QString& text,
                                       const QString& accept_label);

// The dialogs a user sees: QMessageBox and QFileDialog, run modally.
class qt_dialogs : public dialog_provider {
public:
    void critical(QWidget* parent, const QString& title, const QString& text) override;
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    bool confirm(QWidget* parent, const QString& title, const QString& text, const QString& accept_label) override;
    void warning(QWidget* parent, const QString& title, const QString& text) override;
    // Returns the button itself, so a caller can tell more than two answers apart, which the bool
    // methods cannot.
    QMessageBox::StandardButton ask(QWidget* parent, const QString& title, const QString& text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton default_button) override;
    bool offer(QWidget* parent, const QString& title, const QString& text, const QString& accept_label) override;
    // A cancelled QFileDialog yields no names, so an empty list means that nothing was chosen.
    QStringList open_file_names(QWidget* parent, const QString& caption, const QString& folder,
                                const QString& filter) override;
    QString open_file_name(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter) override;
    QString save_file_name(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter) override;
    // The optional keeps the absence of an answer apart from an answer that is an empty string.
    std::optional<QString> key(QWidget* parent, const QString& text) override;
};

} // namespace zar::zel
