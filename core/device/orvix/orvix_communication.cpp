/*
 * Runs the connection of one library device and the accessory work that goes over it. Opening
 * first clears the thread's old library error, so that a failure logged afterwards carries this
 * attempt's reason. The component holds at most one disconnect registration, known by its callback
 * id, and gives it up when a new handle is added or the component is destroyed. Extended data and
 * accessory flashing are handed to helpers that work on the same library device.
 */
#include "core/device/orvix/orvix_communication.hpp"

#include "core/device/device.hpp"
#include "core/device/orvix/accessory_flash.hpp"
#include "core/device/orvix/extended_data.hpp"
#include "core/device/orvix/library_event_forwarding.hpp"
#include "core/device/orvix/library_failure.hpp"
#include "core/device/orvix/library_open.hpp"
#include "zarorv/events/event_manager.hpp"

#include <utility>

namespace zar::core {

orvix_communication::orvix_communication(const std::shared_ptr<zarorv::Device>& library_device, event_manager* events)
    : library_device(library_device)
{
    forward_library_events(events);
}

orvix_communication::~orvix_communication()
{
    remove_disconnect_handle();
}

bool orvix_communication::open(status_callback status, std::uint64_t)
{
    // An error earlier work left on this thread is not this open's.
    take_library_failure();
    // The handler borrows `status` by reference, so it is usable only until this function returns.
    const bool opened =
        library_device->open(library_open_flags, [&status](zarorv::Device::OpenStatusType kind, const std::string& text,
                                                           std::optional<double> progress) {
            status(kind, text, progress);
            return library_proceed;
        });
    // The library's reason is taken only when there is a log to put it in. Without an owning
    // device or its event manager the failure shows in the return value alone.
    if (!opened && device && device->events())
        device->events()->log("Failed to open " + device->description() + ": " + take_library_failure(),
                              event_level::error);
    return opened;
}

bool orvix_communication::is_open()
{
    // A device the library still holds open but marks as disconnected counts as not open here.
    return library_device->isOpen() && !library_device->isDisconnected();
}

bool orvix_communication::select()
{
    return true;
}

bool orvix_communication::close()
{
    return library_device->close();
}

void orvix_communication::add_disconnect_handle(const std::function<void()>& handle)
{
    // The old registration goes first because the id field holds just one: overwriting it would
    // leave a callback registered that nothing could remove.
    remove_disconnect_handle();
    auto filter = std::make_shared<zarorv::EventFilter>();
    filter->type = zarorv::APIEvent::Type::DeviceDisconnected;
    // Without an owning device the serial comes from the library device, so the filter is still
    // tied to one serial.
    filter->serial = device ? device->serial() : library_device->getSerial();
    disconnect_callback_id = zarorv::EventManager::GetInstance().addEventCallback(
        zarorv::EventCallback{[handle](std::shared_ptr<zarorv::APIEvent>) { handle(); }, std::move(filter)});
}

bool orvix_communication::read_extended_data(std::uint32_t kind, std::uint32_t index, std::uint8_t* out,
                                             std::uint32_t length)
{
    return core::read_extended_data(*library_device, kind, index, out, length);
}

bool orvix_communication::write_extended_data(std::uint32_t kind, std::uint32_t index, const std::uint8_t* data,
                                              std::uint32_t length)
{
    return core::write_extended_data(*library_device, kind, index, data, length);
}

bool orvix_communication::flash_accessory_firmware(std::uint8_t accessory, const std::vector<std::uint8_t>& image,
                                                   const status_callback& status, bool slow_write)
{
    // A null event manager is passed on when there is no owning device to log through.
    event_manager* events = device ? device->events() : nullptr;
    return accessory_flash(*library_device, events, timing, accessory, image, status, slow_write).run();
}

void orvix_communication::remove_disconnect_handle()
{
    // Negative means no registration. Resetting to -1 after a removal makes a second call, such as
    // the destructor's, do nothing.
    if (disconnect_callback_id < 0)
        return;
    zarorv::EventManager::GetInstance().removeEventCallback(disconnect_callback_id);
    disconnect_callback_id = -1;
}

} // namespace zar::core
