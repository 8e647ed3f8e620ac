#pragma once

#include <QStyledItemDelegate>

namespace zar::zel {

// What the table delegates share: the editor fills its cell, and a line edit commits and closes on
// Return, Enter or losing the focus.
class editor_delegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    // Sends the editor's events through eventFilter; createEditor is const, the filter is not.
    void watch(QWidget* editor) const;
};

} // namespace zar::zel
