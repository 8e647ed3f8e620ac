#pragma once

#include <QFont>

class QLabel;
class QString;
class QWidget;

// Sizes and pieces shared by the rows and headers of the cards.
namespace zar::zel::row_parts {

constexpr int label_width = 250;
// A label in a row of its own, outside the card's two columns.
constexpr int free_label_width = 275;
constexpr int description_width = 500;
constexpr int line_height = 30;
constexpr int value_width = 180;

// A plain-text label in the given font, at most one line high.
QLabel* label(const QString& text, const QFont& font, QWidget* parent);
// A value widget: at most one line high and, unless it is a check box, at least value_width wide.
void size_value(QWidget& w);
bool is_check_box(const QWidget* w);
// A warning of a whole row: plain text in bold italic type, wrapped.
QLabel* warning(const QString& text, QWidget* parent);

} // namespace zar::zel::row_parts
