/*
 * Puts a checkable title button above a scroll area whose height is animated between zero and that
 * of its content. A click reaches on_press, which calls expand or collapse; both make sure the
 * content is built before they run the one shared animation group, forwards to open and backwards
 * to close. The heights the group runs between are worked out when the content is built, so it has
 * no ranges before that.
 */
#include "app/widgets/collapsible_section.hpp"

#include "app/widgets/fonts.hpp"

#include <QGridLayout>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QToolButton>

namespace zar::zel {
namespace {

constexpr int animation_ms = 50;

// A creator may hand back a widget without a layout; its own hint stands in then.
QSize content_hint(const QWidget* content)
{
    return content->layout() != nullptr ? content->layout()->sizeHint() : content->sizeHint();
}

} // namespace

collapsible_section::collapsible_section(const QString& title, creator content_creator, QWidget* parent)
    : QWidget(parent), grid_(new QGridLayout(this)), toggle_(new QToolButton(this)),
      animation_(new QParallelAnimationGroup(this)), content_area_(new QScrollArea(this)),
      content_creator_(std::move(content_creator))
{
    toggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle_->setArrowType(Qt::RightArrow);
    toggle_->setText(title);
    toggle_->setCheckable(true);
    toggle_->setChecked(false);
    toggle_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    toggle_->setFont(title_font());
    toggle_->setObjectName("CollapsibleSettingsButton");

    content_area_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    content_area_->setMinimumHeight(0);
    content_area_->setMaximumHeight(0);

    // The order matters: set_animation_range treats the last animation as the scroll area's and
    // those before it as the section's own.
    animation_->addAnimation(new QPropertyAnimation(this, "maximumHeight"));
    animation_->addAnimation(new QPropertyAnimation(this, "minimumHeight"));
    animation_->addAnimation(new QPropertyAnimation(content_area_, "maximumHeight"));

    grid_->setVerticalSpacing(0);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->addWidget(toggle_, 0, 0, 1, -1);
    grid_->addWidget(content_area_, 1, 0, 1, 3);

    // Connected to clicked, which setChecked does not emit, so only a press of the button opens or
    // closes the section.
    connect(toggle_, &QToolButton::clicked, this, &collapsible_section::on_press);
}

void collapsible_section::build_content()
{
    if (content_ != nullptr)
        return;
    // The range is measured only here, so the creator must return the content with its full size
    // hint in place.
    content_ = content_creator_(content_area_);
    content_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    content_area_->setWidget(content_);
    content_area_->setMinimumWidth(content_hint(content_).width() + 10);
    content_area_->setWidgetResizable(true);
    set_animation_range();
}

// The section runs from its collapsed height and the scroll area from 0, both growing by the same
// amount. With a collapsed height of 24, a button hint of 24 and content of 200, the section goes
// from 24 to 248 and the area from 0 to 224.
void collapsible_section::set_animation_range()
{
    const int collapsed = sizeHint().height();
    const int open_extra = content_hint(content_).height() + toggle_->sizeHint().height();
    const int count = animation_->animationCount();
    for (int i = 0; i < count; ++i) {
        auto* animation = static_cast<QPropertyAnimation*>(animation_->animationAt(i));
        const int start = i < count - 1 ? collapsed : 0;
        animation->setDuration(animation_ms);
        animation->setStartValue(start);
        animation->setEndValue(start + open_extra);
    }
}

void collapsible_section::expand()
{
    if (expanded_)
        return;
    build_content();
    toggle_->setArrowType(Qt::DownArrow);
    // Turning the direction while the group still runs sends it back from where it is; start()
    // then does nothing.
    animation_->setDirection(QAbstractAnimation::Forward);
    animation_->start();
    expanded_ = true;
}

void collapsible_section::collapse()
{
    if (!expanded_)
        return;
    build_content();
    toggle_->setArrowType(Qt::RightArrow);
    animation_->setDirection(QAbstractAnimation::Backward);
    animation_->start();
    expanded_ = false;
}

void collapsible_section::on_press(bool checked)
{
    if (checked)
        expand();
    else
        collapse();
}

} // namespace zar::zel
