#include "app/toasts/popup_message.hpp"

#include "app/widgets/fonts.hpp"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace zar::zel {
namespace {

constexpr int edge_gap = 12;

QList<QWidget*>& toasts()
{
    static QList<QWidget*> list;
    return list;
}

} // namespace

popup_message::popup_message(const QString& text, QWidget* parent) : QWidget(parent)
{
    // Named before its size is taken: sizing polishes the toast, and the style sheet's rules for
    // the name apply only when it is known by then.
    setObjectName("PopupMessage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    // The text may carry a device's or a file's words: never read as markup.
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(label_font(true));
    layout->addWidget(label);
    setLayout(layout);
    adjustSize();

    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    const auto now = timing().clock();
    start_timer(now, now + timing().lifetime);
    for (QWidget* older : toasts())
        static_cast<popup_message*>(older)->extend(now, timing().extension);

    toasts().append(this);
    place_toasts(parent);
    raise();
    connect(timer_, &QTimer::timeout, this, &popup_message::fade_out);
}

popup_message::~popup_message()
{
    // A toast destroyed with its window leaves no pointer behind for the next placing.
    toasts().removeAll(this);
}

const QList<QWidget*>& popup_message::shown()
{
    return toasts();
}

toast_timing& popup_message::timing()
{
    static toast_timing in_use;
    return in_use;
}

void popup_message::start_timer(time_point now, time_point due)
{
    fade_due_ = due;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - now);
    timer_->start(std::max(wait, std::chrono::milliseconds(0)));
}

void popup_message::extend(time_point now, std::chrono::milliseconds extra)
{
    // A fading toast is on its way out; its fade is not started a second time.
    if (animation_ == nullptr)
        start_timer(now, fade_due_ + extra);
}

void popup_message::fade_out()
{
    timer_->stop();
    auto* effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(effect);
    animation_ = new QPropertyAnimation(effect, "opacity", this);
    animation_->setDuration(static_cast<int>(timing().fade.count()));
    animation_->setStartValue(1.0);
    animation_->setEndValue(0.0);
    animation_->setEasingCurve(QEasingCurve::InQuad);
    connect(animation_, &QPropertyAnimation::finished, this, [this] {
        toasts().removeAll(this);
        deleteLater();
    });
    animation_->start();
}

void popup_message::paintEvent(QPaintEvent*)
{
    // Lets the style sheet's "PopupMessage" rules draw the background and the border.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void place_toasts(QWidget* window)
{
    if (window == nullptr)
        return;
    int y = window->height() - edge_gap;
    for (QWidget* toast : toasts()) {
        if (toast->parentWidget() != window)
            continue;
        toast->move(window->width() - toast->width() - edge_gap, y - toast->height());
        y -= toast->height() + edge_gap;
    }
}

} // namespace zar::zel
