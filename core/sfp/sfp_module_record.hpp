#pragma once

#include "core/device/catalogue/device_info.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace zar::core {

// The constant data of one of the maker's SFP modules, by part number.
struct sfp_module_record {
    const char* image_id;        // the controller's image in a firmware package
    const char* chip;            // the controller's name among the firmware components
    bool multi_gigabit;          // has rate_sel1 and a SerDes rate in its identification table
    std::uint32_t settings_kind; // 0 the 6-byte PHY block, 1 the 22-byte 10BASE-T1S profile block
};

inline constexpr std::uint32_t sfp_phy_settings_kind = 0;
inline constexpr std::uint32_t sfp_t1s_settings_kind = 1;

// The vendor name the maker's modules carry.
inline constexpr const char* sfp_maker_name = "Zarvane";

const std::unordered_map<std::string, sfp_module_record>& sfp_module_records();
// The catalogue record of each part number.
const std::unordered_map<std::string, device_info>& sfp_part_devices();

} // namespace zar::core
