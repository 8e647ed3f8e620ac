#pragma once

#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// A 10BASE-T1L port in an SFP slot. `tx_mode` is the device's number, carried without labels.
struct ethernet10t1l_settings {
    std::uint8_t tx_mode;
    reserved<7> reserved_0;
};

#pragma pack(pop)

ZAR_SETTINGS_FIELDS(ethernet10t1l_settings, 8, (tx_mode)(reserved_0));

} // namespace zar::core
