#pragma once

#include <QStyledItemDelegate>

namespace zar::zel {

// Paints the navigation rows: bold group headers with their fold arrow, page rows in the style's
// own panel, and a dot that is filled while the row's network is enabled. A name too long for its
// row loses its middle, so numbered names stay apart, and never runs under the arrow or the dot.
class nav_list_delegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit nav_list_delegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The row width that shows the whole name of the row at `index`, with its indent and its arrow
    // or dot.
    static int full_width(const QModelIndex& index);
    // Where the name of the row at `index` goes when the row is drawn in `row`: after its indent,
    // and left of a header's arrow or a page's dot.
    static QRect text_rect(const QModelIndex& index, const QRect& row);
    // Where a header's arrow goes.
    static QRect arrow_rect(const QRect& row);
    // The name as drawn in `row`, cut in its middle when it does not fit.
    static QString shown_label(const QModelIndex& index, const QRect& row);
};

} // namespace zar::zel
