#pragma once

#include "core/settings/addresses.hpp"
#include "core/settings/field_list.hpp"

namespace zar::core {

#pragma pack(push, 2)

// Where the hardware frame packer of a 10G port streams its packed frames.
struct hwframepacker_stream_settings {
    mac_address stream_dest_mac;
};

#pragma pack(pop)

ZAR_SETTINGS_FIELDS(hwframepacker_stream_settings, 6, (stream_dest_mac));

} // namespace zar::core
