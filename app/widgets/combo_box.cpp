#include "app/widgets/combo_box.hpp"

#include <QAbstractItemView>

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
    QComboBox::showPopup();
    if (QWidget* popup = view()->window())
        popup->move(mapToGlobal(QPoint(0, height())));
}

} // namespace zar::zel
