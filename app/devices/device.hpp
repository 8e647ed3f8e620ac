#pragma once

#include <QString>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// What the shell uses of a device, until the device layer's `zar::core::device` takes this place:
// then this file aliases `device` to it and `stop_library_event_forwarding` to the layer's own.
namespace zar::zel {

class device {
public:
    virtual ~device() = default;
    // The product name, a space and the serial number: the key of the device map.
    virtual const std::string& description() const = 0;
    virtual bool is_open() = 0;
    virtual bool close() = 0;

    // Cleared on a second object for a device already listed, so dropping it leaves the link open.
    bool close_on_destroy = true;
};

using device_list = std::vector<std::unique_ptr<device>>;
// The device list of the application, keyed by description.
using device_map = std::unordered_map<QString, std::unique_ptr<device>>;

// The device layer forwards library events to the event manager; this ends it before that goes.
inline void stop_library_event_forwarding() {}

} // namespace zar::zel
