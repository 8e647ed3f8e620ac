#pragma once

#include "app/editor/editor_delegate.hpp"

#include <QStringList>

namespace zar::zel {

// Edits a cell by choosing one of a fixed list of texts.
class combo_box_delegate : public editor_delegate {
    Q_OBJECT

public:
    combo_box_delegate(const QStringList& items, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    QStringList items;
};

} // namespace zar::zel
