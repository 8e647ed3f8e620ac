#include "app/progress/fw_progress_window.hpp"

#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"
#include "app/shell/device_connections.hpp"
#include "app/shell/main_window.hpp"

#include <QCloseEvent>
#include <QProgressBar>
#include <utility>

namespace zar::zel {

fw_progress_window::fw_progress_window(main_window& owner) : progress_window("Flashing firmware"), owner_(owner) {}

void fw_progress_window::set_flash_running(bool running)
{
    flash_running_ = running;
}

void fw_progress_window::finish(device_handle flashed)
{
    flashed_ = std::move(flashed);
    flash_running_ = false;
    close();
}

void fw_progress_window::closeEvent(QCloseEvent* event)
{
    if (flash_running_) {
        event->ignore();
        return;
    }
    // While the program stops, the devices go anyway.
    if (!owner_.stopping())
        decide_for_device();
    emit about_to_close();
    owner_.setEnabled(true);
    QWidget::closeEvent(event);
}

void fw_progress_window::decide_for_device()
{
    // Decided once: a close without a new flash has no device.
    const device_handle flashed = std::exchange(flashed_, device_handle());
    if (!flashed.names_device()) {
        owner_.create_error_dialog("Failed to find current device when closing FWLoader");
        return;
    }
    // Gone meanwhile, its going reported: whatever is selected now was not flashed.
    device* d = flashed.get();
    if (d == nullptr)
        return;
    // A bar still reset has seen no progress since the flash began.
    if (failed() || progress_bar()->value() < 0) {
        owner_.connections().close_and_detach(*d);
        return;
    }
    if (device_view* view = view_of(*d); view != nullptr && d->is_open())
        view->reload_gui("Firmware");
}

} // namespace zar::zel
