#include "app/widgets/combo_box.hpp"

#include <QAbstractItemView>
#include <QEvent>

namespace zar::zel {

combo_box::combo_box(QWidget* parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

combo_box::combo_box(const QStringList& items, QWidget* parent) : QComboBox(parent)
{
    addItems(items);
}

void combo_box::showPopup()
{
    if (!popup_made()) {
        view()->window()->setFont(font());
        view()->doItemsLayout();
    }
    QComboBox::showPopup();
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
    return findChild<QAbstractItemView*>() != nullptr;
}

} // namespace zar::zel
