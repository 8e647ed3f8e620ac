#pragma once

#include "app/devices/device_handle.hpp"
#include "app/progress/progress_window.hpp"

namespace zar::zel {

class main_window;

// The firmware loader of the main window. While a flash runs it refuses to be closed by the user:
// closing decides what becomes of the device, which must wait for the flash's end.
class fw_progress_window : public progress_window {
    Q_OBJECT

public:
    explicit fw_progress_window(main_window& owner);

    // Set while a flash or a connect-time re-flash runs.
    void set_flash_running(bool running);
    bool flash_running() const { return flash_running_; }

public slots:
    // The end of the flash or re-flash of `flashed`: the one close that goes through while it ran,
    // which decides about that device. Each flash names its own, so one asked for meanwhile does
    // not change what this close decides about.
    void finish(zar::zel::device_handle flashed);

protected:
    // Decides what becomes of the flashed device: a failed flash closes and detaches it, a
    // successful one rebuilds its pages and shows "Firmware". A device gone meanwhile is left alone.
    void closeEvent(QCloseEvent* event) override;

private:
    void decide_for_device();

    main_window& owner_;
    bool flash_running_ = false;
    device_handle flashed_;
};

} // namespace zar::zel
