/*
 * Makes the labels and sets the size limits that card rows and headers share, so that their lines
 * get the same height limit and their values the same least width.
 */
#include "app/forms/row_parts.hpp"

#include "app/widgets/fonts.hpp"

#include <QCheckBox>
#include <QLabel>

namespace zar::zel::row_parts {

QLabel* label(const QString& text, const QFont& font, QWidget* parent)
{
    auto* made = new QLabel(parent);
    made->setTextFormat(Qt::PlainText);
    made->setText(text);
    made->setFont(font);
    made->setMaximumHeight(line_height);
    return made;
}

void size_value(QWidget& w)
{
    if (!is_check_box(&w))
        w.setMinimumWidth(value_width);
    w.setMaximumHeight(line_height);
}

bool is_check_box(const QWidget* w)
{
    // A null widget gives false, and a class derived from QCheckBox counts as one.
    return qobject_cast<const QCheckBox*>(w) != nullptr;
}

QLabel* warning(const QString& text, QWidget* parent)
{
    constexpr int warning_points = 10;
    auto* made = new QLabel(parent);
    made->setTextFormat(Qt::PlainText);
    made->setText(text);
    // Changes a copy, so other labels keep their font.
    QFont font = label_font(true);
    font.setPointSize(warning_points);
    font.setItalic(true);
    made->setFont(font);
    made->setWordWrap(true);
    return made;
}

} // namespace zar::zel::row_parts
