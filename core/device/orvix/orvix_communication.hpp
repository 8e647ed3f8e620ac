#pragma once

#include "core/device/components/communication.hpp"
#include "core/device/orvix/accessory_timing.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "zarorv/device/device.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace zar::core {

// The communication component of a device of the device library. The first one built starts the
// forwarding of library events to the event manager (see library_event_forwarding.hpp).
class orvix_communication : public communication {
public:
    orvix_communication(const std::shared_ptr<zarorv::Device>& library_device, event_manager* events);
    // Removes the disconnect registration.
    ~orvix_communication() override;

    // Answers every question of the library (a re-flash offered while opening) with "proceed" and
    // passes every report on to `status`; a failure is logged with the library's reason. `option`
    // is not used.
    bool open(status_callback status, std::uint64_t option) override;
    bool is_open() override;
    bool select() override;
    bool close() override;
    // Runs `handle` on a library thread when a live device with the owning device's serial reports
    // that it is gone. The serial is copied now, so the handle reaches neither this component nor
    // the device.
    void add_disconnect_handle(const std::function<void()>& handle) override;

    // Extended data of an accessory or PHY; see extended_data.hpp.
    bool read_extended_data(std::uint32_t kind, std::uint32_t index, std::uint8_t* out, std::uint32_t length);
    bool write_extended_data(std::uint32_t kind, std::uint32_t index, const std::uint8_t* data, std::uint32_t length);
    // Writes `image` into the accessory, reporting stages and failures through `status` and the
    // owning device's log. `slow_write` waits for an accessory whose write takes minutes.
    bool flash_accessory_firmware(std::uint8_t accessory, const std::vector<std::uint8_t>& image,
                                  const status_callback& status, bool slow_write);

    std::shared_ptr<zarorv::Device> library_device;
    accessory_timing timing;

private:
    void remove_disconnect_handle();

    int disconnect_callback_id = -1;
};

} // namespace zar::core
