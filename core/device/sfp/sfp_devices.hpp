#pragma once

#include "core/device/device.hpp"
#include "core/device/sfp/sfp_updater.hpp"
#include "core/sfp/kapposfp_handle.hpp"

#include <memory>
#include <string>

namespace zar::core {

// "<product> <serial> [<slot - 1>]", the key the device list knows a module by.
std::string sfp_description(const device_info& info, const std::string& serial, std::uint8_t slot);

// The device of the module in `slot` of `carrier`, or null when the slot holds none of the maker's
// known modules. The slot must be selected. `clock` times the updaters' waits.
std::unique_ptr<device> build_sfp_device(const std::shared_ptr<kapposfp_handle>& carrier,
                                         const std::string& carrier_serial, std::uint8_t slot, event_manager* events,
                                         const sfp_flash_clock& clock = sfp_flash_clock::real());

} // namespace zar::core
