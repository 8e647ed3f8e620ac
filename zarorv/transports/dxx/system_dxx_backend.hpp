#pragma once

#include "zarorv/transports/dxx/dxx_backend.hpp"
#include "zarorv/transports/dxx/hid_channel.hpp"
#include "zarorv/transports/platform/usb_tty_ports.hpp"

#include <functional>
#include <utility>

namespace zarorv {

// The system's USB chips: serial-chip ports as the kernel's ttyUSB devices, FIFO chips as USB
// devices that no kernel driver serves (reached through usbfs), HID devices through hidraw.
class SystemDxxBackend : public DxxBackend {
public:
    using HidLister = std::function<std::vector<DxxInterface>()>;

    // Tests give a sysfs tree, node access and a HID listing of their own.
    explicit SystemDxxBackend(SerialSearchPaths paths = {}, HidLister listHid = &hidInterfaces)
        : paths(std::move(paths)), listHid(std::move(listHid))
    {}

    std::optional<std::vector<DxxInterface>> interfaces() override;
    std::unique_ptr<DxxChannel> open(const std::string& path, uint32_t kind) override;
    int accessError(const std::string& path) override { return paths.nodeAccess(path); }

private:
    std::optional<std::vector<DxxInterface>> serialChipPorts() const;
    std::vector<DxxInterface> fifoChips() const;

    SerialSearchPaths paths;
    HidLister listHid;
};

} // namespace zarorv
