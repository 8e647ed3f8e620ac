#pragma once

#include "core/device/catalogue/device_info.hpp"
#include "core/device/component_map.hpp"
#include "core/device/components/communication.hpp"
#include "core/device/status_callback.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/firmware/fw_extract.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zar::core {

// One attached device as the application sees it: its catalogue record, how the device list shows
// it, and its components. The open, close and disconnect operations go to its communication
// component, which every device built by the device layer has.
class device {
public:
    // `recovery` is the firmware package for a device that sits in its bootloader, or null. It is
    // shared because the library's bootloader extension reads from it through an adapter.
    device(const device_info* info, event_manager* events, std::string description, std::string serial,
           std::shared_ptr<fw_extract> recovery);
    // Closes an open device first when close_on_destroy is set.
    ~device();
    device(const device&) = delete;
    device& operator=(const device&) = delete;

    // A component of a type already present is not taken and is destroyed.
    void add_component(std::unique_ptr<device_component> component);
    device_component* component(component_type type) const;
    bool has_component(component_type type) const;
    const component_map& components() const { return components_; }

    // The settings code.
    int model() const { return info_->model; }
    const char* firmware_key() const { return info_->key; }
    const char* product_name() const { return info_->name; }
    const device_info* info() const { return info_; }
    const std::string& serial() const { return serial_; }
    // The library's product name, a space and the serial: the key of the GUI's device map.
    const std::string& description() const { return description_; }
    event_manager* events() const { return events_; }
    const std::shared_ptr<fw_extract>& recovery() const { return recovery_; }

    bool open(status_callback status, std::uint64_t option);
    bool is_open() const;
    bool select();
    bool close();
    void add_disconnect_handle(const std::function<void()>& handle);

    // Cleared on a second object for a library device that another object already stands for, so
    // destroying it leaves the device open.
    bool close_on_destroy = true;

private:
    // The communication component, or null on a device built without one.
    communication* link() const;

    const device_info* info_;
    event_manager* events_;
    std::string description_;
    std::string serial_;
    component_map components_;
    std::shared_ptr<fw_extract> recovery_;
};

} // namespace zar::core
