/*
 * Builds a scrolling column of centred slots and puts forms into them. add_section appends a slot,
 * and the slot's set_form places a widget in it and passes it back to the page's virtual
 * setup_form if it is a form. That detour lets a derived page add to a card at the moment it is
 * placed.
 */
#include "app/pages/margined_page.hpp"

#include "app/forms/form.hpp"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zar::zel {
namespace {

constexpr int widest_card_lines = 80;
constexpr int narrowest_card_lines = 40;
constexpr int column_gap = 20;

int text_height()
{
    return QFontMetrics(QApplication::font()).height();
}

} // namespace

margined_page::section::section(margined_page* page, QWidget* parent)
    : QWidget(parent), page_(page), card_host_(new QWidget(this)), row_(new QHBoxLayout(this)),
      card_column_(new QVBoxLayout(card_host_))
{
    const int h = text_height();
    // The limits follow the application font: with text 16 pixels high a card is 640 to 1280
    // pixels wide.
    card_host_->setMaximumWidth(widest_card_lines * h);
    card_host_->setMinimumWidth(narrowest_card_lines * h);
    card_host_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    card_column_->setContentsMargins(0, 0, 0, 0);
    row_->setContentsMargins(0, 0, 0, 0);
    // Equal stretches on both sides keep the card centred once it has reached its maximum width.
    row_->addStretch();
    row_->addWidget(card_host_);
    row_->addStretch();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
}

void margined_page::section::set_form(QWidget* widget)
{
    form_ = widget;
    card_column_->addWidget(widget);
    card_column_->addStretch();
    // Other widgets are placed but not set up, which is what lets setup_form cast without a check.
    if (qobject_cast<zel::form*>(widget) != nullptr)
        page_->setup_form(widget);
}

margined_page::margined_page(const std::string& title, QWidget* parent)
    : page(parent), title_(title), scroll_area_(new QScrollArea(this)), content_(new QWidget(scroll_area_)),
      column_(new QVBoxLayout(content_))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_area_);
    column_->setContentsMargins(0, column_gap, 0, column_gap);
    column_->setSpacing(column_gap);
    column_->setAlignment(Qt::AlignTop);
    scroll_area_->setWidget(content_);
    scroll_area_->setWidgetResizable(true);
}

const char* margined_page::page_name() const
{
    // The pointer belongs to title_ and is valid only as long as the page lives.
    return title_.c_str();
}

margined_page::section* margined_page::add_section()
{
    auto* made = new section(this, content_);
    column_->addWidget(made);
    sections_.push_back(made);
    return made;
}

void margined_page::setup_form(QWidget* form)
{
    static_cast<zel::form*>(form)->set_title(QString::fromStdString(title_));
}

} // namespace zar::zel
