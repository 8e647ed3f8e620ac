#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace zar::core {

// The JSON text of a module's identification (A0h) and diagnostics (A2h) tables: one member per
// field in table order, a number per one-byte field, an array of byte values per wider field, an
// object per group, indented by four spaces. Nothing is scaled or decoded.
std::string sfp_msa_json(std::span<const std::uint8_t, 256> table);
std::string sfp_dmi_json(std::span<const std::uint8_t, 256> table);

} // namespace zar::core
