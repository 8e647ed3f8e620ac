#pragma once

#include "core/device/device.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/firmware/fw_repo.hpp"

#include <memory>
#include <vector>

namespace zar::core {

using device_list = std::vector<std::unique_ptr<device>>;

// Every attached device as a fresh, closed device object with its components: the library's
// devices in the library's order, then the SFP modules. `lock` is the FW.bin the program was
// started with, or null; it recovers devices in their bootloader in place of the cache. A device
// that cannot be built is logged as an error with its description and left out; without an event
// manager to log it the search throws instead, naming the device. A device node or adapter that the
// kernel refuses this process is logged as a warning the first time the search meets it.
device_list find_devices(event_manager* events, const std::shared_ptr<const fw_repo>& lock);
device_list find_orvix_devices(event_manager* events, const std::shared_ptr<const fw_repo>& lock);
device_list build_orvix_devices(event_manager* events, const std::shared_ptr<const fw_repo>& lock);
// The maker's SFP modules in the plugged carriers: carriers in serial order, slot 1 then 2. Each
// carrier is left on its last slot with a module or not.
device_list find_sfp_devices(event_manager* events);

} // namespace zar::core
