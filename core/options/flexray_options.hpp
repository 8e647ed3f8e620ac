#pragma once

#include "core/options/option_table.hpp"

#include <cstdint>

namespace zar::core {

// FlexRay configuration of the device: which controller channels are in use.
enum class flexray_mode : std::uint16_t {
    disabled = 0,
    single_channel_1a = 1,
    dual_channel_1a_1b = 2,
    two_single_channel_1a_2a = 3,
    cold_start = 4,
};

// Termination of one FlexRay channel; stored in a 4-bit field, so 3 to 15 can occur unnamed.
enum class flexray_termination_channel : std::uint8_t {
    disabled = 0,
    ohm_100 = 1,
    kohm_2_6 = 2,
};

template <>
const option_table<flexray_mode>& options_of<flexray_mode>();
template <>
const option_table<flexray_termination_channel>& options_of<flexray_termination_channel>();

} // namespace zar::core
