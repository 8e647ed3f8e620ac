/*
 * Shows an address in a line edit and stores what the subclass's complete makes of the typed text,
 * so the tree can hold a whole address while the field still shows a partial one.
 */
#include "app/editor/address_setting.hpp"

#include <QLineEdit>

namespace zar::zel {

address_setting::address_setting(const std::string& id, core::value* value)
    : generic_setting(id, value_type::string, value)
{}

QWidget* address_setting::init_ui(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setValidator(make_validator(edit));
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [this](const QString& text) { set_value(core::value(complete(text).toStdString())); });
    return edit;
}

void address_setting::refresh()
{
    // Both clear and setText can emit textChanged; without the guard, loading would write the
    // completed text back into the value.
    const loading_guard loading(*this);
    auto* edit = static_cast<QLineEdit*>(widget);
    if (!value->is_string()) {
        warn_wrong_kind("an empty field");
        edit->clear();
        return;
    }
    edit->setText(QString::fromStdString(value->get_string()));
}

} // namespace zar::zel
