#pragma once

#include "app/dialogs/dialog_provider.hpp"

#include <QList>
#include <QString>
#include <deque>

namespace zar::test_support {

// Answers every dialog at once from a script and records what each showed.
class scripted_dialogs : public zar::zel::dialog_provider {
public:
    struct shown {
        QString kind;
        QString title;
        QString text;
    };

    scripted_dialogs() : scope_(*this) {}

    void critical(QWidget* parent, const QString& title, const QString& text) override;
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    bool confirm(QWidget* parent, const QString& title, const QString& text, const QString& accept_label) override;
    QString open_file_name(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter) override;
    QString save_file_name(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter) override;

    // Answers of the yes/no boxes in order; false once they run out.
    std::deque<bool> answers;
    // Chosen file names in order; empty (cancelled) once they run out.
    std::deque<QString> file_names;
    QList<shown> seen;

private:
    bool next_answer();
    QString next_file_name();

    zar::zel::scoped_dialogs scope_;
};

} // namespace zar::test_support
