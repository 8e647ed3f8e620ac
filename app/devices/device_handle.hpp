#pragma once

#include "app/devices/device.hpp"

#include <QPointer>

namespace zar::zel {

class device_view;

// Names one listed device across turns of the event loop. It finds the very device object it was
// taken from while the device list holds that object, and nothing once the object has left the
// list, whatever is listed after it: a device found again under the same description, or one whose
// objects reuse the freed addresses.
class device_handle {
public:
    // Names no device.
    device_handle() = default;
    // Names `d`, which is listed with its view.
    explicit device_handle(const device& d);
    // Names the listed device that holds `part`, or no device when none holds it.
    static device_handle holding(const core::device_component* part);

    // Whether it was taken from a listed device, gone since or not.
    bool names_device() const { return names_device_; }
    // The device while it is listed, else null.
    device* get() const;

private:
    // A device keeps its view for as long as it is listed, and no other device is given that view.
    QPointer<device_view> view_;
    bool names_device_ = false;
};

} // namespace zar::zel
