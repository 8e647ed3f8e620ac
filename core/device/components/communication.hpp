#pragma once

#include "core/device/device_component.hpp"
#include "core/device/status_callback.hpp"

#include <cstdint>
#include <functional>

namespace zar::core {

// Opens, selects and closes a device, and tells when it is gone.
class communication : public device_component {
public:
    component_type type() const override { return component_type::communication; }

    // May take seconds and re-flash the firmware on the way; reports through `status` on the
    // calling thread. The meaning of `option` belongs to the implementation.
    virtual bool open(status_callback status, std::uint64_t option) = 0;
    // Open and not reported disconnected.
    virtual bool is_open() = 0;
    // Makes an already open device the one in use.
    virtual bool select() = 0;
    // The components stay and can open the device again.
    virtual bool close() = 0;
    // `handle` runs on the thread that noticed the disconnection; a new handle replaces the last.
    virtual void add_disconnect_handle(const std::function<void()>& handle) = 0;
};

} // namespace zar::core
