#pragma once

class QWidget;

namespace zar::zel {

// Makes the style sheet look at the widget again after its object name or a property changed.
void repolish(QWidget* widget);

} // namespace zar::zel
