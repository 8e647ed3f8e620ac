#pragma once

#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// How the device uses its storage disks: layout 0 spanned or 1 RAID0, a format code, and one bit per
// disk in use. `disk_enables` starts at offset 2.
struct disk_settings {
    std::uint8_t disk_layout;
    std::uint8_t disk_format;
    std::uint32_t disk_enables;
    reserved<8> reserved_0;
};
ZAR_SETTINGS_FIELDS(disk_settings, 14, (disk_layout)(disk_format)(disk_enables)(reserved_0));

#pragma pack(pop)

} // namespace zar::core
