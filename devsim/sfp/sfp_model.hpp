#pragma once

#include "devsim/wire/byte_order.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zar::devsim {

// One of the maker's SFP modules as zar-devsim plays it: what its tables, versions and factory
// settings hold.
struct sfp_model {
    std::string_view name;        // "sfp-km-a"
    std::string_view part_number; // "SFP-KM-A"
    std::string_view serial_prefix;
    std::array<std::uint8_t, 6> factory_head;
    // The profile block that follows the head on the KM-D; empty on the others.
    std::vector<std::uint8_t> factory_tail;
    std::uint8_t serdes_byte = 0; // A0h byte 99; 0 on modules without a SerDes rate
    bool has_phy = false;         // a 10GBASE-T1 PHY the controller flashes
};

const std::vector<sfp_model>& sfp_models();
// The 22-byte settings block of a fresh module: the head, then the tail or zeros.
byte_vector sfp_factory_block(const sfp_model& model);
const sfp_model* find_sfp_model(std::string_view name);

// Null when `serial` fits the model: its two letters, then up to 14 of 0-9 and A-Z; else why not.
std::optional<std::string> sfp_serial_error(const sfp_model& model, std::string_view serial);

// The identification (A0h) and diagnostics (A2h) tables of a module of `model`.
byte_vector sfp_identification_table(const sfp_model& model, std::string_view serial, bool in_bootloader);
byte_vector sfp_diagnostics_table();

// The check code of SFF-8472: the low byte of the sum of `bytes`.
std::uint8_t sfp_check_code(byte_view bytes);

} // namespace zar::devsim
