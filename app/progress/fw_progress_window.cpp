#include "app/progress/fw_progress_window.hpp"

#include "app/shell/main_window.hpp"

#include <QCloseEvent>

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
    if (owner_.current_device() == nullptr)
        owner_.create_error_dialog("Failed to find current device when closing FWLoader");
    emit about_to_close();
    owner_.setEnabled(true);
    QWidget::closeEvent(event);
}

} // namespace zar::zel
