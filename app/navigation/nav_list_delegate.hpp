#pragma once

#include <QStyledItemDelegate>

namespace zar::zel {

// Paints the navigation rows: bold group headers with their fold arrow, page rows in the style's
// own panel, and a dot that is filled while the row's network is enabled.
class nav_list_delegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit nav_list_delegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace zar::zel
