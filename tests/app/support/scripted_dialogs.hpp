#pragma once

#include "app/dialogs/dialog_provider.hpp"

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

namespace zar::test_support {

// Answers every dialog at once from a script and records what each showed.
class scripted_dialogs : public zar::zel::dialog_provider {
public:
    struct shown {
        QString kind;
        QString title;
        QString text;
        // The standard buttons of an `ask`.
        QMessageBox::StandardButtons buttons = QMessageBox::NoButton;
        QMessageBox::StandardButton default_button = QMessageBox::NoButton;
    };

    scripted_dialogs() : scope_(*this) {}

    void critical(QWidget* parent, const QString& title, const QString& text) override;
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    bool confirm(QWidget* parent, const QString& title, const QString& text, const QString& accept_label) override;
    void warning(QWidget* parent, const QString& title, const QString& text) override;
    QMessageBox::StandardButton ask(QWidget* parent, const QString& title, const QString& text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton default_button) override;
    bool offer(QWidget* parent, const QString& title, const QString& text, const QString& accept_label) override;
    QStringList open_file_names(QWidget* parent, const QString& caption, const QString& folder,
                                const QString& filter) override;
    QString open_file_name(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter) override;
    QString save_file_name(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter) override;
    // Records the text it was opened with as the `text` of a "key" entry.
    std::optional<QString> key(QWidget* parent, const QString& text) override;

    // Answers of the yes/no boxes (and of `offer`) in order; false once they run out.
    std::deque<bool> answers;
    // Buttons pressed on the `ask` boxes in order; NoButton (closed) once they run out.
    std::deque<QMessageBox::StandardButton> pressed;
    // Chosen file lists of `open_file_names` in order; none once they run out.
    std::deque<QStringList> file_lists;
    // Chosen file names in order; empty (cancelled) once they run out.
    std::deque<QString> file_names;
    // Answers of the key dialog in order (nothing = cancelled); cancelled once they run out.
    std::deque<std::optional<QString>> keys;
    QList<shown> seen;
    // Runs while each box but the key dialog is "open", after it is recorded and before it answers;
    // a box's nested event loop runs there in the program.
    std::function<void(const shown&)> while_open;

private:
    void record(shown box);
    bool next_answer();
    QString next_file_name();

    zar::zel::scoped_dialogs scope_;
};

} // namespace zar::test_support
