/*
 * Edits a cell in a line edit whose validator keeps the number between 0 and `max`, and passes the
 * text itself to the model, so nothing here converts it.
 */
#include "app/editor/uint_validator_delegate.hpp"

#include "app/editor/numeric_validator.hpp"
#include "app/editor/range_mark.hpp"

#include <QLineEdit>

namespace zar::zel {

uint_validator_delegate::uint_validator_delegate(quint64 max, QObject* parent) : editor_delegate(parent), max(max) {}

QWidget* uint_validator_delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                               const QModelIndex& index) const
{
    auto* edit = new QLineEdit(parent);
    // The edit is the validator's parent, so both are destroyed together.
    edit->setValidator(new numeric_validator<unsigned long long>(0, max, edit));
    tell_refusals(edit, edit);
    edit->setText(index.data(Qt::DisplayRole).toString());
    watch(edit);
    return edit;
}

void uint_validator_delegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The cast holds because createEditor makes only QLineEdit editors.
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::DisplayRole).toString());
}

void uint_validator_delegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
}

} // namespace zar::zel
