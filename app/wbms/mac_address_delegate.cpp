/*
 * Builds the line edit for a list entry and sets its validator to eight octets before the edit is
 * handed to the view.
 */
#include "app/wbms/mac_address_delegate.hpp"

#include "app/editor/mac_address_validator.hpp"

#include <QLineEdit>

namespace zar::zel {

QWidget* mac_address_delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    auto* validator = new mac_address_validator(editor);
    validator->octets = 8;
    editor->setValidator(validator);
    return editor;
}

} // namespace zar::zel
