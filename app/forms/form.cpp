/*
 * Builds a titled group box with a form layout inside it and hands out rows for callers to fill.
 * Rows and header are created with the group box as their parent, which later lets a row find the
 * card's layout and trade its place there for a label and a field. add_row and prepend_row keep
 * rows_ in layout order; the header is not part of it.
 */
#include "app/forms/form.hpp"

#include "app/forms/form_header.hpp"
#include "app/forms/form_row.hpp"
#include "app/widgets/fonts.hpp"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace zar::zel {

form::form(const QString& title, QWidget* parent)
    : QWidget(parent), card_(new QGroupBox(title, this)), layout_(new QFormLayout(card_))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    card_->setFont(title_font());
    layout_->setLabelAlignment(Qt::AlignLeft);
    layout_->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    layout_->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout_->setVerticalSpacing(4);
    outer->addWidget(card_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

form_row* form::add_row()
{
    form_row* row = make_row();
    layout_->addRow(row);
    rows_.push_back(row);
    return row;
}

form_header* form::add_header(const QString& title)
{
    // A title passed after the first call is dropped.
    if (header_ != nullptr)
        return header_;
    if (!title.isEmpty())
        card_->setTitle(title);
    header_ = new form_header(card_);
    layout_->insertRow(0, header_);
    return header_;
}

form_header* form::header()
{
    return add_header(QString());
}

form_row* form::prepend_row()
{
    form_row* row = make_row();
    // Layout and rows_ both insert at the front so that their orders match: with rows A and B, a
    // prepended C gives C, A, B.
    layout_->insertRow(0, row);
    rows_.insert(rows_.begin(), row);
    return row;
}

void form::add_setting(generic_setting* s)
{
    add_row()->add_setting(s);
}

void form::add_settings(const std::vector<generic_setting*>& settings)
{
    for (generic_setting* s : settings)
        add_setting(s);
}

QString form::title() const
{
    return card_->title();
}

void form::set_title(const QString& t)
{
    card_->setTitle(t);
}

form_row* form::make_row()
{
    return new form_row(card_);
}

} // namespace zar::zel
