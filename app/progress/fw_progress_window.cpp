#include "app/progress/fw_progress_window.hpp"

#include "app/device_view/device_view.hpp"
#include "app/devices/gui_component.hpp"
#include "app/shell/device_connections.hpp"
#include "app/shell/main_window.hpp"

#include <QCloseEvent>
#include <QProgressBar>

namespace zar::zel {

fw_progress_window::fw_progress_window(main_window& owner) : progress_window("Flashing firmware"), owner_(owner) {}

void fw_progress_window::set_flash_running(bool running)
{
    flash_running_ = running;
}

void fw_progress_window::finish()
{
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
    device* current = owner_.current_device();
    if (current == nullptr) {
        owner_.create_error_dialog("Failed to find current device when closing FWLoader");
        return;
    }
    // A bar still reset has seen no progress since the flash began.
    if (failed() || progress_bar()->value() < 0) {
        owner_.connections().close_and_detach(*current);
        return;
    }
    if (device_view* view = view_of(*current); view != nullptr && current->is_open())
        view->reload_gui("Firmware");
}

} // namespace zar::zel
