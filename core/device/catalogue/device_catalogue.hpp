#pragma once

#include "core/device/catalogue/device_info.hpp"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zar::core {

// The records by the device library's device type (zarorv::DeviceType). Looking a device up is a
// find in this map.
extern const std::unordered_map<std::uint32_t, device_info> device_type_infos;

// One pointer per record of device_type_infos, filled on first use.
const std::vector<const device_info*>& orvix_device_infos();

// The records of the SFP module kinds.
const std::vector<const device_info*>& sfp_device_infos();

// Every record by settings code: the catalogue's, then the SFP kinds'; the first of a code wins.
const std::unordered_map<int, const device_info*>& device_infos();

// True for the firmware family key of some record; exact, case-sensitive.
bool is_family_key(std::string_view key);

} // namespace zar::core
