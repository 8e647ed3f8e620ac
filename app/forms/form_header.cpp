/*
 * Lays out switches and short controls on one horizontal line. The public add methods build or
 * size their widgets and pass them to append, which packs them to the left of a trailing stretch.
 * Settings go through add_labeled_widget, so their label pointer is set there.
 */
#include "app/forms/form_header.hpp"

#include "app/editor/generic_setting.hpp"
#include "app/forms/row_parts.hpp"
#include "app/widgets/fonts.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zar::zel {

form_header::form_header(QWidget* parent)
    : QWidget(parent), column_(new QVBoxLayout(this)), row_widget_(new QWidget(this)),
      row_layout_(new QHBoxLayout(row_widget_))
{
    column_->setContentsMargins(2, 2, 2, 2);
    column_->setSpacing(4);
    column_->addWidget(row_widget_);
    row_layout_->setContentsMargins(0, 0, 0, 0);
    // The stretch has to go in before any item, since append counts on it being the last one.
    row_layout_->addStretch();
    // The card's title font is not meant for the controls below it.
    setFont(default_font());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QLabel* form_header::add_label(const QString& text, bool bold)
{
    QLabel* made = make_label(text, bold);
    made->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    append(made);
    return made;
}

void form_header::add_labeled_widget(const QString& text, QWidget* w, bool bold, generic_setting* s)
{
    QLabel* made = make_label(text, bold);
    made->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (row_parts::is_check_box(w)) {
        w->setMaximumHeight(row_parts::line_height);
        append(w);
        append(made);
    } else {
        append(made);
        append(w);
    }
    if (s != nullptr)
        s->label = made;
}

void form_header::add_setting(generic_setting* s, bool bold)
{
    add_labeled_widget(QString::fromStdString(s->id), s->init(row_widget_), bold, s);
}

void form_header::add_widget(QWidget* w)
{
    // A widget without a label may take up to 250 by 30 pixels, the same width limit a label gets.
    w->setMaximumSize(row_parts::label_width, row_parts::line_height);
    w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    append(w);
}

QBoxLayout* form_header::layout() const
{
    // Hides QWidget::layout(), which gives column_. That function is not virtual, so a call
    // through a QWidget pointer still returns column_.
    return row_layout_;
}

QLabel* form_header::make_label(const QString& text, bool bold)
{
    QLabel* made = row_parts::label(text, label_font(bold), row_widget_);
    made->setMaximumWidth(row_parts::label_width);
    return made;
}

void form_header::append(QWidget* w)
{
    // With the stretch alone count() is 1 and the item goes to index 0; with two items before the
    // stretch count() is 3 and the next goes to index 2.
    row_layout_->insertWidget(row_layout_->count() - 1, w);
}

} // namespace zar::zel
