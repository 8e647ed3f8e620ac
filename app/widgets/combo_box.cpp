/*
 * Extends the Qt combo box in three ways: it can take its size from one named item, it puts off
 * making the popup, and it places the popup under the box. The size hints and the font handling
 * both avoid work until the popup is opened.
 */
#include "app/widgets/combo_box.hpp"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cmath>

namespace zar::zel {

combo_box::combo_box(QWidget* parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

combo_box::combo_box(const QStringList& items, QWidget* parent) : QComboBox(parent)
{
    addItems(items);
}

void combo_box::size_by(const QString& widest_item)
{
    widest_item_ = widest_item;
    updateGeometry();
}

QSize combo_box::sizeHint() const
{
    return widest_item_.isNull() ? QComboBox::sizeHint() : hint_for_widest();
}

QSize combo_box::minimumSizeHint() const
{
    return widest_item_.isNull() ? QComboBox::minimumSizeHint() : hint_for_widest();
}

// What the box would measure for its widest item: the text, one line high, with the style's frame
// and arrow around it.
QSize combo_box::hint_for_widest() const
{
    const QFontMetrics metrics = fontMetrics();
    // The line height is rounded up, kept to at least 14 and given 2 more: 12.3 becomes 16, 17.2
    // becomes 20.
    const QSize text(metrics.boundingRect(widest_item_).width(),
                     std::max(static_cast<int>(std::ceil(QFontMetricsF(metrics).height())), 14) + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
}

void combo_box::showPopup()
{
    // Must be asked before view() is called, since view() itself makes the popup.
    if (!popup_made()) {
        view()->window()->setFont(font());
        view()->doItemsLayout();
    }
    QComboBox::showPopup();
    // Moved after the base class has shown it, which overrides the place the style chose.
    if (QWidget* popup = view()->window())
        popup->move(mapToGlobal(QPoint(0, height())));
}

void combo_box::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange && !testAttribute(Qt::WA_WState_Polished) && !popup_made()) {
        QWidget::changeEvent(event);
        updateGeometry();
        return;
    }
    QComboBox::changeEvent(event);
}

bool combo_box::popup_made() const
{
    // Searches the children because asking view() would create what is being looked for.
    return findChild<QAbstractItemView*>() != nullptr;
}

} // namespace zar::zel
