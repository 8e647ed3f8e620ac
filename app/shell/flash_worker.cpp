#include "app/shell/flash_worker.hpp"

#include "app/application/application.hpp"
#include "app/devices/device_handle.hpp"
#include "app/devices/device_work.hpp"
#include "app/devices/thread_handover.hpp"
#include "app/progress/fw_progress_window.hpp"
#include "app/shell/device_connections.hpp"
#include "app/shell/main_window.hpp"
#include "core/device/components/accessory_flasher.hpp"
#include "core/device/components/software_updater.hpp"
#include "core/diagnostics/event_manager.hpp"

#include <utility>

namespace zar::zel {
namespace {

constexpr auto failure_kind = zarorv::Device::OpenStatusType(3);

bool flash_succeeds(const flash_call& flash, const core::status_callback& status, std::string& failure)
{
    try {
        return flash(status, failure);
    } catch (...) {
        // Running out of memory for an image archive, say: the flash failed like any other.
        return false;
    }
}

// What the box says of a failed flash: what the flash told of it, else the plain line.
QString failure_text(bool accessory, const std::string& failure)
{
    if (!failure.empty())
        return QString::fromStdString(failure);
    return accessory ? accessory_flash_failed : device_flash_failed;
}

void report_failure(main_window& window, const QString& text)
{
    post_to(&window, [&window, text] { window.create_error_dialog(text); });
    if (core::event_manager* events = application::instance().event_manager())
        events->log(text.toStdString(), core::event_level::error);
}

} // namespace

void run_flash(main_window& window, const flash_call& flash, bool accessory, device_handle flashed)
{
    const core::status_callback status = [&window](zarorv::Device::OpenStatusType type, const std::string& text,
                                                   std::optional<double> progress) {
        emit window.flash_status_change(type, QString::fromStdString(text), progress);
    };
    std::string failure;
    const bool ok = flash_succeeds(flash, status, failure);
    if (!ok) {
        const QString text = failure_text(accessory, failure);
        // The loader marks the flash as failed by its last line.
        if (accessory)
            status(failure_kind, accessory_flash_failed, std::nullopt);
        report_failure(window, text);
    }
    post_to(window.fw_loader(),
            [loader = window.fw_loader(), flashed = std::move(flashed)] { loader->finish(flashed); });
    if (!ok && !accessory)
        post_to(&window, [&window] { window.refresh_devices(); });
    post_to(&device_work::instance(), [] {
        // What was held back starts before the flash counts as ended, so nothing waiting for
        // idleness runs between the two.
        device_work::instance().release();
        device_work::instance().ended();
    });
}

void main_window::flash_device(core::software_updater* updater, std::shared_ptr<const core::fw_repo> repo)
{
    flash_call flash = [updater, repo = std::move(repo)](const core::status_callback& status, std::string& failure) {
        const bool ok = updater->flash(*repo, status);
        if (!ok)
            failure = updater->failure();
        return ok;
    };
    start_flash(std::move(flash), false, updater);
}

void main_window::flash_accessory(core::accessory_flasher* flasher, unsigned accessory,
                                  std::vector<std::uint8_t>&& image)
{
    flash_call flash = [flasher, accessory, image = std::move(image)](const core::status_callback& status,
                                                                      std::string&) {
        return flasher->flash(accessory, image, status);
    };
    start_flash(std::move(flash), true, flasher);
}

void main_window::start_flash(flash_call flash, bool accessory, const core::device_component* part)
{
    connections_->join_flash();
    // Named by a handle from here on: by the time the flash starts or ends, `part` may have gone
    // with its device, and its address may belong to another.
    const device_handle flashed = device_handle::holding(part);
    fw_loader_->reset();
    setEnabled(false);
    // Pages start no device work from here on.
    fw_loader_->set_flash_running(true);
    device_work::instance().hold();
    fw_loader_->show();
    // The flash replaces the device's link: work still running on it ends first.
    tasks_->when_idle(this, [this, flash = std::move(flash), accessory, flashed]() mutable {
        // A listed device may be dropped while its flash waits, and its components with it.
        if (flashed.names_device() && flashed.get() == nullptr)
            flash = [](const core::status_callback&, std::string&) { return false; };
        device_work::instance().started();
        connections_->start_flash([this, flash = std::move(flash), accessory, flashed]() mutable {
            run_flash(*this, flash, accessory, std::move(flashed));
        });
    });
}

} // namespace zar::zel
