#pragma once

#include "core/settings/field_list.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// Time master on one network, slave on another. The networks are time-sync codes (0 to 7 the DW CAN
// channels, 8 to 19 AE 01 to AE 12), not network ids; any byte is stored.
struct time_sync_settings {
    bool master_enable;
    bool slave_enable;
    std::uint8_t master_network;
    std::uint8_t slave_network;
};
ZAR_SETTINGS_FIELDS(time_sync_settings, 4, (master_enable)(slave_enable)(master_network)(slave_network));

#pragma pack(pop)

} // namespace zar::core
