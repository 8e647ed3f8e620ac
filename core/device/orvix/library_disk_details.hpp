#pragma once

#include "core/device/components/disk_details.hpp"
#include "zarorv/device/disk_details.hpp"

namespace zar::core {

// Copies the library's description into `out`, field by field: as many disk records as the library
// lists, surplus ones removed and new ones starting all false and zero.
void copy_disk_details(const zarorv::DiskDetails& from, disk_details& out);

// The library's description of `details`.
zarorv::DiskDetails library_disk_details(const disk_details& details);

} // namespace zar::core
