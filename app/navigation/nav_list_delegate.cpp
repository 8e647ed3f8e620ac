#include "app/navigation/nav_list_delegate.hpp"

#include "app/editor/net_enable_setting.hpp"
#include "app/navigation/nav_list_model.hpp"
#include "app/widgets/fonts.hpp"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace zar::zel {
namespace {

constexpr int text_indent = 8;
constexpr int child_indent = 22;
constexpr int indicator_room = 18;
constexpr int header_top = 10;
constexpr int indicator_radius = 5;
constexpr int indicator_inset = 9;
constexpr double indicator_pen_width = 1.5;
constexpr int header_padding = 20;
constexpr int row_padding = 10;

void paint_header(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    painter.setFont(label_font(true));
    painter.setPen(option.palette.color(QPalette::BrightText));
    painter.drawText(option.rect.adjusted(text_indent, header_top, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     index.data(Qt::DisplayRole).toString());
    const bool collapsed = index.data(nav_list_model::collapsed_role).toBool();
    painter.drawText(option.rect.adjusted(0, header_top, -text_indent, 0), Qt::AlignRight | Qt::AlignTop,
                     collapsed ? QStringLiteral("\u25B6") : QStringLiteral("\u25BC"));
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
    painter->save();
    if (index.data(nav_list_model::header_role).toBool()) {
        paint_header(*painter, option, index);
        painter->restore();
        return;
    }
    QStyleOptionViewItem panel(option);
    initStyleOption(&panel, index);
    panel.showDecorationSelected = true;
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, option.widget);

    const bool child = index.data(nav_list_model::child_role).toBool();
    const QRect text_rect = option.rect.adjusted(child ? child_indent : text_indent, 0, -indicator_room, 0);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(label_font(false));
    painter->drawText(text_rect, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());

    if (const auto* setting = index.data(nav_list_model::net_enable_role).value<net_enable_setting*>())
        paint_indicator(*painter, option, *setting);
    painter->restore();
}

QSize nav_list_delegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const bool header = index.data(nav_list_model::header_role).toBool();
    const int height = QFontMetrics(label_font(header)).height() + (header ? header_padding : row_padding);
    return {0, height};
}

} // namespace zar::zel
