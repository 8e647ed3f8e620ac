#pragma once

#include "core/device/catalogue/device_info.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/firmware/fw_dist_repo.hpp"
#include "core/firmware/fw_extract.hpp"
#include "core/firmware/fw_repo.hpp"
#include "zarorv/bootloader/bootloader_extension.hpp"
#include "zarorv/device/device.hpp"

#include <memory>

namespace zar::core {

// The package of the newest cached version other than 0.0.0.0 that holds `key` and loads; an
// invalid package is passed over for the next older one. Null when none qualifies.
std::shared_ptr<fw_extract> newest_recovery_package(const fw_dist_repo& cache, const char* key);

// Points the bootloader extension at the firmware it re-flashes a device in its bootloader from:
// the lock when there is one, else the newest cached package of the device's family. Returns the
// package for the device object to share, null with a lock or when none was found (then with a
// warning in the log, unless the device object was found without one at an earlier search too).
std::shared_ptr<fw_extract> prepare_recovery(zarorv::Bootloader::Extension& extension,
                                             const zarorv::Device& library_device, const device_info& info,
                                             event_manager* events, const std::shared_ptr<const fw_repo>& lock);

} // namespace zar::core
