#pragma once

#include "app/editor/editor_delegate.hpp"

namespace zar::zel {

// Edits a cell as an unsigned decimal number up to `max`; the model receives the text. A typed number
// beyond `max` is refused and told.
class uint_validator_delegate : public editor_delegate {
    Q_OBJECT

public:
    uint_validator_delegate(quint64 max, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    quint64 max;
};

} // namespace zar::zel
