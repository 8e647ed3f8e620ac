#pragma once

#include "app/sections/misc_io_values.hpp"
#include "core/network/cm_net.hpp"

#include <vector>

namespace zar::zel {

class device_settings;
class group_settings;

// Sections the TOVEN pages share.

// The "Storage Disk" page when the device has a disk formatter and its settings a `disk` field.
void add_storage_disk(device_settings& page);

// The page's MISC IO fields, null where the layout has none.
misc_io_values misc_io_fields(group_settings& page);

// The networks that can carry the text API.
const std::vector<core::cm_net>& toven_text_api_networks();

} // namespace zar::zel
