#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace zar::zel {

// Every modal box and file dialog of the program goes through the one provider, so tests script the
// answers instead of meeting a modal window. Texts are shown as plain text. A box belongs to the window
// of its `parent`, so it outlives a page deleted while it is open; whoever asked checks afterwards
// that its page is still there.
class dialog_provider {
public:
    virtual ~dialog_provider() = default;

    // A box with the Ok button; returns when it is closed.
    virtual void critical(QWidget* parent, const QString& title, const QString& text) = 0;
    // Yes and No; true for Yes.
    virtual bool question(QWidget* parent, const QString& title, const QString& text) = 0;
    // Ok, relabelled `accept_label`, and Cancel; true for the first. The box takes the parent's icon
    // but no parent.
    virtual bool confirm(QWidget* parent, const QString& title, const QString& text, const QString& accept_label) = 0;
    // A warning with the Ok button; returns when it is closed.
    virtual void warning(QWidget* parent, const QString& title, const QString& text) = 0;
    // A question with `buttons`, whose icons are cleared; the button pressed, or NoButton when the
    // box was closed otherwise.
    virtual QMessageBox::StandardButton ask(QWidget* parent, const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton default_button) = 0;
    // A box with one button `accept_label` (accept role) and Cancel; true for
    // the first.
    virtual bool offer(QWidget* parent, const QString& title, const QString& text, const QString& accept_label) = 0;
    // The chosen file, or empty when the dialog was cancelled.
    virtual QString open_file_name(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter) = 0;
    // The chosen files, or none when the dialog was cancelled.
    virtual QStringList open_file_names(QWidget* parent, const QString& caption, const QString& folder,
                                        const QString& filter) = 0;
    virtual QString save_file_name(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter) = 0;
    // The key dialog of an SPI port, opened holding `text` (a key refused before, shown); the text
    // it was accepted with, or nothing when it was cancelled.
    virtual std::optional<QString> key(QWidget* parent, const QString& text) = 0;
};

// The provider in use: the real dialogs unless a scoped_dialogs replaces them.
dialog_provider& dialogs();

// The "Confirm" box whose Ok button reads "Continue"; true when the user continues.
bool confirm_continue(QWidget* parent, const QString& text);

// Puts `replacement` in use for the life of this object.
class scoped_dialogs {
public:
    explicit scoped_dialogs(dialog_provider& replacement);
    ~scoped_dialogs();
    scoped_dialogs(const scoped_dialogs&) = delete;
    scoped_dialogs& operator=(const scoped_dialogs&) = delete;

private:
    dialog_provider* previous_;
};

} // namespace zar::zel
