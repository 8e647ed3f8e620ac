#pragma once

#include "core/options/option_table.hpp"

#include <cstdint>

namespace zar::core {

enum class tesk_gptp_profile : std::uint8_t {
    standard = 0,
    automotive = 1,
};

enum class tesk_gptp_role : std::uint8_t {
    disabled = 0,
    passive = 1,
    master = 2,
    slave = 3,
};

// The gPTP port: twelve automotive-Ethernet ports, three Ethernet ports, then four more
// automotive-Ethernet ports, in the order of the multiple-master port bits.
enum class tesk_gptp_port : std::uint8_t {
    disabled = 0,
    ae_1 = 1,
    ae_2 = 2,
    ae_3 = 3,
    ae_4 = 4,
    ae_5 = 5,
    ae_6 = 6,
    ae_7 = 7,
    ae_8 = 8,
    ae_9 = 9,
    ae_10 = 10,
    ae_11 = 11,
    ae_12 = 12,
    eth_1 = 13,
    eth_2 = 14,
    eth_3 = 15,
    ae_13 = 16,
    ae_14 = 17,
    ae_15 = 18,
    ae_16 = 19,
};

template <>
const option_table<tesk_gptp_profile>& options_of<tesk_gptp_profile>();
template <>
const option_table<tesk_gptp_role>& options_of<tesk_gptp_role>();
template <>
const option_table<tesk_gptp_port>& options_of<tesk_gptp_port>();

} // namespace zar::core
