/*
 * Edits a cell through a combo box over a fixed list: the box opens on the model's present text,
 * and the chosen text is written back when the view commits.
 */
#include "app/editor/combo_box_delegate.hpp"

#include "app/widgets/combo_box.hpp"

namespace zar::zel {

combo_box_delegate::combo_box_delegate(const QStringList& items, QObject* parent)
    : editor_delegate(parent), items(items)
{}

QWidget* combo_box_delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new combo_box(items, parent);
    // The shared filter swallows Return, Enter and focus loss for a box, so these do not end the
    // edit by themselves.
    watch(box);
    return box;
}

void combo_box_delegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = static_cast<combo_box*>(editor);
    const int found = box->findText(index.data(Qt::DisplayRole).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A text that is not in the list, even by case alone, leaves the box on its initial choice.
    if (found >= 0)
        box->setCurrentIndex(found);
}

void combo_box_delegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    model->setData(index, static_cast<combo_box*>(editor)->currentText(), Qt::EditRole);
}

} // namespace zar::zel
