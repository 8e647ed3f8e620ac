#pragma once

#include "zarorv/transports/dxx/dxx_backend.hpp"
#include "zarorv/transports/platform/usb_tty_ports.hpp"

#include <utility>

namespace zarorv {

// The system's USB chips: serial-chip ports as the kernel's ttyUSB devices, FIFO chips as USB
// devices that no kernel driver serves (reached through usbfs), HID devices through hidraw.
class SystemDxxBackend : public DxxBackend {
public:
    explicit SystemDxxBackend(SerialSearchPaths paths = {}) : paths(std::move(paths)) {}

    std::optional<std::vector<DxxInterface>> interfaces() override;
    std::unique_ptr<DxxChannel> open(const std::string& path, uint32_t kind) override;

private:
    std::optional<std::vector<DxxInterface>> serialChipPorts() const;
    std::vector<DxxInterface> fifoChips() const;

    SerialSearchPaths paths;
};

} // namespace zarorv
