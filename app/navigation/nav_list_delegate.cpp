/*
 * Draws the rows of the navigation list from the roles the model answers and keeps no state of its
 * own. A header row goes to paint_header; a page row gets the style's panel, its name and, when it
 * carries a setting, a dot from paint_indicator. Painting takes its rectangles and cut names from
 * the static functions, and full_width adds up the same constants, so a changed indent or gap has
 * to hold in both places.
 */
#include "app/navigation/nav_list_delegate.hpp"

#include "app/editor/net_enable_setting.hpp"
#include "app/navigation/nav_list_model.hpp"
#include "app/widgets/fonts.hpp"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace zar::zel {
namespace {

constexpr int text_indent = 8;
constexpr int child_indent = 22;
constexpr int indicator_room = 18;
constexpr int header_top = 10;
constexpr int indicator_radius = 5;
// Measured from the row's right edge to the dot's centre: with radius 5 the dot reaches from 4 to
// 14 pixels, inside the 18 that indicator_room keeps free of text.
constexpr int indicator_inset = 9;
constexpr double indicator_pen_width = 1.5;
// Has to exceed header_top, which moves the name down inside this extra height: 10 pixels go above
// the name and 10 stay below.
constexpr int header_padding = 20;
constexpr int row_padding = 10;
// Between a header's name and its arrow.
constexpr int arrow_gap = 6;

const QString& collapsed_arrow()
{
    static const QString arrow = QStringLiteral("\u25B6");
    return arrow;
}

const QString& expanded_arrow()
{
    static const QString arrow = QStringLiteral("\u25BC");
    return arrow;
}

// The wider of the two arrows counts, so folding a group does not change the room left for its
// name.
int arrow_width()
{
    const QFontMetrics metrics(label_font(true));
    return std::max(metrics.horizontalAdvance(collapsed_arrow()), metrics.horizontalAdvance(expanded_arrow()));
}

// The text cut in its middle to fit `width`, so "…K-Line 01" and "…K-Line 02" stay apart.
QString fitted(const QString& text, const QFont& font, int width)
{
    // A row narrower than its indents gives a negative width, which is taken as 0.
    return QFontMetrics(font).elidedText(text, Qt::ElideMiddle, std::max(width, 0));
}

void paint_header(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    painter.setFont(label_font(true));
    painter.setPen(option.palette.color(QPalette::BrightText));
    painter.drawText(nav_list_delegate::text_rect(index, option.rect), Qt::AlignLeft | Qt::AlignTop,
                     nav_list_delegate::shown_label(index, option.rect));
    const bool collapsed = index.data(nav_list_model::collapsed_role).toBool();
    painter.drawText(nav_list_delegate::arrow_rect(option.rect), Qt::AlignRight | Qt::AlignTop,
                     collapsed ? collapsed_arrow() : expanded_arrow());
}

void paint_indicator(QPainter& painter, const QStyleOptionViewItem& option, const net_enable_setting& setting)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPointF centre(option.rect.right() - indicator_inset, option.rect.center().y());
    if (setting.get()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(option.palette.color(QPalette::Link));
    } else {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(option.palette.color(QPalette::Disabled, QPalette::WindowText), indicator_pen_width,
                            Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    }
    painter.drawEllipse(centre, indicator_radius, indicator_radius);
}

} // namespace

nav_list_delegate::nav_list_delegate(QObject* parent) : QStyledItemDelegate(parent) {}

void nav_list_delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The painter goes on to other rows, so font, pen and antialiasing must not leak out; the
    // early return for headers needs its own restore.
    painter->save();
    if (index.data(nav_list_model::header_role).toBool()) {
        paint_header(*painter, option, index);
        painter->restore();
        return;
    }
    QStyleOptionViewItem panel(option);
    initStyleOption(&panel, index);
    // Lets the selection cover the whole row instead of the text alone.
    panel.showDecorationSelected = true;
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, option.widget);

    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(label_font(false));
    painter->drawText(text_rect(index, option.rect), Qt::AlignLeft | Qt::AlignVCenter, shown_label(index, option.rect));

    // A row without a setting yields a null pointer here and gets no dot.
    if (const auto* setting = index.data(nav_list_model::net_enable_role).value<net_enable_setting*>())
        paint_indicator(*painter, option, *setting);
    painter->restore();
}

// Adds back what text_rect takes off, so a row this wide shows its name uncut: a child name of 100
// pixels needs 22 + 100 + 18 = 140.
int nav_list_delegate::full_width(const QModelIndex& index)
{
    const QString label = index.data(Qt::DisplayRole).toString();
    if (index.data(nav_list_model::header_role).toBool())
        return text_indent + QFontMetrics(label_font(true)).horizontalAdvance(label) + arrow_gap + arrow_width() +
               text_indent;
    const bool child = index.data(nav_list_model::child_role).toBool();
    return (child ? child_indent : text_indent) + QFontMetrics(label_font(false)).horizontalAdvance(label) +
           indicator_room;
}

QRect nav_list_delegate::text_rect(const QModelIndex& index, const QRect& row)
{
    if (index.data(nav_list_model::header_role).toBool())
        return row.adjusted(text_indent, header_top, -(text_indent + arrow_width() + arrow_gap), 0);
    const bool child = index.data(nav_list_model::child_role).toBool();
    return row.adjusted(child ? child_indent : text_indent, 0, -indicator_room, 0);
}

QRect nav_list_delegate::arrow_rect(const QRect& row)
{
    // The rectangle keeps the row's left edge; it is the right alignment in paint_header that puts
    // the arrow 8 pixels from the right.
    return row.adjusted(0, header_top, -text_indent, 0);
}

QString nav_list_delegate::shown_label(const QModelIndex& index, const QRect& row)
{
    const QFont font = label_font(index.data(nav_list_model::header_role).toBool());
    return fitted(index.data(Qt::DisplayRole).toString(), font, text_rect(index, row).width());
}

QSize nav_list_delegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const bool header = index.data(nav_list_model::header_role).toBool();
    const int height = QFontMetrics(label_font(header)).height() + (header ? header_padding : row_padding);
    // No width is asked for, since names are cut to the row they get; full_width tells what they
    // would need.
    return {0, height};
}

} // namespace zar::zel
