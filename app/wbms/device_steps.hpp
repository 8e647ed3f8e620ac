#pragma once

#include "app/devices/run_off_gui.hpp"

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace zar::zel {

class busy_bar;

// Runs a wireless BMS page's device calls one after the other off the GUI thread. While one runs or
// waits, the page shows `bar` and its `controls` are disabled; each result is applied on the GUI thread
// before the next call starts, so chains keep their order. It is a child of the page's widget: work
// still on its way when the widget goes is dropped with it. The controls must hold no settings
// widget: those track their own enabled state, which a disabled ancestor would hide from them.
class device_steps : public QObject {
    Q_OBJECT

public:
    device_steps(busy_bar* bar, QWidget* controls, QWidget* parent);

    // `work` runs on the pool and must not touch widgets or the page; `done` gets its result.
    template <typename Work, typename Done>
    void run(const QString& doing, Work work, Done done)
    {
        waiting_.push_back([this, doing, work = std::move(work), done = std::move(done)]() mutable {
            show_busy(doing);
            run_off_gui(this, std::move(work), [this, done = std::move(done)](auto result) mutable {
                done(std::move(result));
                start_next();
            });
        });
        if (!running_)
            start_next();
    }

    bool busy() const { return running_; }
    void set_controls(const std::vector<QWidget*>& controls);

private:
    void start_next();
    void show_busy(const QString& doing);
    void enable_controls(bool on);

    QPointer<busy_bar> bar_;
    std::vector<QPointer<QWidget>> controls_;
    std::deque<std::function<void()>> waiting_;
    bool running_ = false;
};

} // namespace zar::zel
