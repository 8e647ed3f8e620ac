#pragma once

#include "zarorv/transports/platform/node_access.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarorv {

// Where the USB serial ports are looked for, and how their nodes answer: tests put a fake tree and
// a kernel of their own in place of the system's.
struct SerialSearchPaths {
    std::filesystem::path sysfs = "/sys";
    std::filesystem::path dev = "/dev";
    NodeAccessCheck nodeAccess = &nodeAccessError;
};

struct UsbTtyPort {
    std::string serial; // the first six characters of the USB device's serial
    std::string path;   // the device node, for example /dev/ttyACM0
};

// The ttyACM ports of the USB devices with `vendorId` whose serial has at least six characters,
// in port-number order. Empty when the tty class cannot be listed at all.
std::optional<std::vector<UsbTtyPort>> findUsbTtyPorts(const SerialSearchPaths& paths, uint16_t vendorId);

// The names in the tty class folder that start with `prefix`, in port-number order. Empty when the
// folder cannot be listed.
std::optional<std::vector<std::string>> ttyPortNames(const std::filesystem::path& ttyClass, std::string_view prefix);

} // namespace zarorv
