#pragma once

#include "app/devices/device.hpp"

#include <QGroupBox>
#include <chrono>
#include <functional>

class QLabel;
class QPushButton;

namespace zar::core {
class rtc;
}

namespace zar::zel {

// The device clock beside the computer's: reads it and sets it to the computer's time. The device
// is asked on the thread pool; while it answers, the buttons are disabled.
class rtc_section : public QGroupBox {
    Q_OBJECT

public:
    using wall_clock = std::function<std::chrono::system_clock::time_point()>;

    // `now` is the computer's time; it is read on a pool thread.
    rtc_section(
        core::device* device, QWidget* parent, wall_clock now = [] { return std::chrono::system_clock::now(); });

    // Shows the device time and its offset from the computer's.
    void refresh();
    // Sets the device clock to the computer's time, then shows it again.
    void sync();

    bool busy() const { return busy_; }
    QLabel* time_label() const { return time_label_; }
    QPushButton* sync_button() const { return sync_button_; }
    QPushButton* read_button() const { return read_button_; }

private:
    void set_busy(bool busy);
    void synced(bool accepted);

    core::rtc* rtc_;
    wall_clock now_;
    QLabel* time_label_;
    QPushButton* sync_button_;
    QPushButton* read_button_;
    bool busy_ = false;
};

} // namespace zar::zel
