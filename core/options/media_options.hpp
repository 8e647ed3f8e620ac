#pragma once

#include "core/options/option_table.hpp"

#include <cstdint>

namespace zar::core {

// How a SerDes camera channel passes the video through.
enum class serdes_camera_mode : std::uint8_t {
    tap_repeater = 0,
    splitter = 1,
    custom = 2,
};

// Power over coax of the SerDes channels.
enum class serdes_poc_mode : std::uint8_t {
    disabled = 0,
    supply = 1,
    serializer = 2,
};

enum class a2b_node_type : std::uint8_t {
    monitor = 0,
    main = 1,
    subordinate = 2,
};

enum class a2b_tdm_mode : std::uint8_t {
    tdm2 = 0,
    tdm4 = 1,
    tdm8 = 2,
    tdm12 = 3,
    tdm16 = 4,
    tdm20 = 5,
    tdm24 = 6,
    tdm32 = 7,
};

// A 1-bit field: the larger size is 0.
enum class a2b_channel_size : std::uint8_t {
    bits_32 = 0,
    bits_16 = 1,
};

template <>
const option_table<serdes_camera_mode>& options_of<serdes_camera_mode>();
template <>
const option_table<serdes_poc_mode>& options_of<serdes_poc_mode>();
template <>
const option_table<a2b_node_type>& options_of<a2b_node_type>();
template <>
const option_table<a2b_tdm_mode>& options_of<a2b_tdm_mode>();
template <>
const option_table<a2b_channel_size>& options_of<a2b_channel_size>();

} // namespace zar::core
