#include "tests/app/support/scripted_dialogs.hpp"

namespace zar::test_support {

void scripted_dialogs::critical(QWidget*, const QString& title, const QString& text)
{
    seen.append({"critical", title, text});
}

bool scripted_dialogs::question(QWidget*, const QString& title, const QString& text)
{
    seen.append({"question", title, text});
    return next_answer();
}

bool scripted_dialogs::confirm(QWidget*, const QString& title, const QString& text, const QString&)
{
    seen.append({"confirm", title, text});
    return next_answer();
}

QString scripted_dialogs::open_file_name(QWidget*, const QString& caption, const QString&, const QString&)
{
    seen.append({"open", caption, QString()});
    return next_file_name();
}

QString scripted_dialogs::save_file_name(QWidget*, const QString& caption, const QString&, const QString&)
{
    seen.append({"save", caption, QString()});
    return next_file_name();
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

} // namespace zar::test_support
