/*
 * Pairs a plain-text label with an endless progress bar in one row, hidden until show_doing sets
 * the text and shows it.
 */
#include "app/widgets/busy_bar.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace zar::zel {

busy_bar::busy_bar(QWidget* parent) : QWidget(parent), text_(new QLabel(this)), bar_(new QProgressBar(this))
{
    setObjectName("BusyIndicator");
    // The text names a device: never markup.
    text_->setTextFormat(Qt::PlainText);
    // A range of 0 to 0 makes Qt draw a moving busy bar instead of a share done.
    bar_->setRange(0, 0);
    bar_->setTextVisible(false);
    bar_->setMaximumHeight(12);
    bar_->setMaximumWidth(240);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->addWidget(text_);
    row->addStretch();
    row->addWidget(bar_);
    hide();
}

void busy_bar::show_doing(const QString& text)
{
    text_->setText(text);
    show();
}

} // namespace zar::zel
