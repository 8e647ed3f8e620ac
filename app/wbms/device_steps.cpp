/*
 * Works through a queue of device calls: run() starts the first when none is under way, and each
 * result handler calls start_next again, so the page's controls come back only once the queue is
 * empty.
 */
#include "app/wbms/device_steps.hpp"

#include "app/widgets/busy_bar.hpp"

namespace zar::zel {

device_steps::device_steps(busy_bar* bar, QWidget* controls, QWidget* parent) : QObject(parent), bar_(bar)
{
    set_controls({controls});
}

void device_steps::set_controls(const std::vector<QWidget*>& controls)
{
    controls_.assign(controls.begin(), controls.end());
}

void device_steps::enable_controls(bool on)
{
    for (const QPointer<QWidget>& control : controls_) {
        if (control)
            control->setEnabled(on);
    }
}

void device_steps::start_next()
{
    if (waiting_.empty()) {
        running_ = false;
        if (bar_)
            bar_->hide();
        enable_controls(true);
        return;
    }
    running_ = true;
    // Moved out first, since pop_front destroys the slot the step was stored in.
    std::function<void()> next = std::move(waiting_.front());
    waiting_.pop_front();
    next();
}

void device_steps::show_busy(const QString& doing)
{
    if (bar_)
        bar_->show_doing(doing);
    enable_controls(false);
}

} // namespace zar::zel
