#pragma once

#include <QList>
#include <QWidget>
#include <chrono>
#include <functional>

class QPropertyAnimation;
class QTimer;

namespace zar::zel {

// How long toasts stay; tests shorten the durations and read the time from a clock of their own.
struct toast_timing {
    using clock_function = std::function<std::chrono::steady_clock::time_point()>;

    std::chrono::milliseconds lifetime{2000};
    // Added to every older toast's time when a new toast comes.
    std::chrono::milliseconds extension{2000};
    std::chrono::milliseconds fade{800};
    clock_function clock = [] { return std::chrono::steady_clock::now(); };
};

// A short confirmation in the bottom-right corner of its window that fades away by itself.
class popup_message : public QWidget {
    Q_OBJECT

public:
    using time_point = std::chrono::steady_clock::time_point;

    static constexpr int limit = 10;

    popup_message(const QString& text, QWidget* parent);
    ~popup_message() override;

    // Every toast that exists, fading ones included, oldest first.
    static const QList<QWidget*>& shown();
    static toast_timing& timing();

    // When the toast begins to fade, unless a newer toast comes first.
    time_point fade_due() const { return fade_due_; }
    QTimer* timer() const { return timer_; }
    QPropertyAnimation* animation() const { return animation_; }

    void fade_out();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Gives a waiting toast more time because a newer one came.
    void extend(time_point now, std::chrono::milliseconds extra);
    void start_timer(time_point now, time_point due);

    QPropertyAnimation* animation_ = nullptr;
    QTimer* timer_ = nullptr;
    time_point fade_due_;
};

// Stacks the window's toasts upwards from its bottom-right corner, the oldest lowest.
void place_toasts(QWidget* window);

} // namespace zar::zel
