/*
 * Draws a filled circle 8 pixels wide, centred in a transparent 10 by 10 pixmap, which leaves room
 * for its smoothed edge.
 */
#include "app/shell/status_dot.hpp"

#include <QPainter>

namespace zar::zel {

QPixmap status_dot(bool open)
{
    QPixmap dot(10, 10);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(open ? "#4CAF50" : "#606060"));
    painter.drawEllipse(1, 1, 8, 8);
    return dot;
}

} // namespace zar::zel
