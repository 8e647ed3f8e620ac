#pragma once

#include "core/settings/field_list.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// A CAN bit timing in time quanta; `brp_1` is the bit-rate prescaler less one. No range is checked:
// the device gives the numbers their meaning.
struct can_tq_timing {
    std::uint8_t segment_1;
    std::uint8_t segment_2;
    std::uint8_t prop;
    std::uint8_t sync;
    std::uint16_t brp_1;
};
ZAR_SETTINGS_FIELDS(can_tq_timing, 6, (segment_1)(segment_2)(prop)(sync)(brp_1));

#pragma pack(pop)

} // namespace zar::core
