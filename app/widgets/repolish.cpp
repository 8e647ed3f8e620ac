/*
 * Unpolishes, then polishes a widget, so its current style is applied afresh.
 */
#include "app/widgets/repolish.hpp"

#include <QStyle>
#include <QWidget>

namespace zar::zel {

void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace zar::zel
