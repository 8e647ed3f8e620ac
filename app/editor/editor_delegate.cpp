/*
 * Decides when a table cell's editor ends its edit. Once watch has installed the delegate as the
 * editor's event filter, Return, Enter or focus loss in a line edit commits and then closes it.
 * Those events go no further, and all others take the base class's course.
 */
#include "app/editor/editor_delegate.hpp"

#include <QKeyEvent>
#include <QLineEdit>

namespace zar::zel {
namespace {

bool ends_edit(const QEvent& event)
{
    if (event.type() == QEvent::FocusOut)
        return true;
    if (event.type() != QEvent::KeyPress)
        return false;
    // The cast is valid because only KeyPress events get this far.
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

void editor_delegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

void editor_delegate::watch(QWidget* editor) const
{
    editor->installEventFilter(const_cast<editor_delegate*>(this));
}

bool editor_delegate::eventFilter(QObject* object, QEvent* event)
{
    if (!ends_edit(*event))
        return QStyledItemDelegate::eventFilter(object, event);
    // A combo box editor keeps its choice until the view ends the edit.
    if (auto* edit = qobject_cast<QLineEdit*>(object)) {
        // The commit has to come first, as the view reads the text from the editor that
        // closeEditor then dismisses.
        emit commitData(edit);
        emit closeEditor(edit);
    }
    return true;
}

} // namespace zar::zel
