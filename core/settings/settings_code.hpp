#pragma once

#include <cstdint>

namespace zar::core {

// Names the layout of a model's raw settings block. The catalogue, the serializer factory and the
// settings pages share this one code space; some codes share a layout (Brelo 4-1 and 4-2, say).
using settings_code = std::int32_t;

namespace settings_codes {

inline constexpr settings_code toven2 = 0;
inline constexpr settings_code toven3 = 1;
inline constexpr settings_code salk2 = 2;
inline constexpr settings_code teska2b = 3;
inline constexpr settings_code teskmorvane = 4;
inline constexpr settings_code teskmorvane2 = 5;
inline constexpr settings_code teskkelder2 = 6;
inline constexpr settings_code teskkelder3 = 7;
// Code 8 belongs to no model.
inline constexpr settings_code unassigned = 8;
inline constexpr settings_code tesklusk2 = 9;
inline constexpr settings_code tesklusk3 = 10;
inline constexpr settings_code teskluskt1s = 11;
inline constexpr settings_code tesksennet = 12;
inline constexpr settings_code tesksennet2 = 13;
inline constexpr settings_code teskulver2 = 14;
inline constexpr settings_code brelo4_1 = 15;
inline constexpr settings_code brelo4_2 = 16;
inline constexpr settings_code brelo4_4 = 17;
inline constexpr settings_code brelo4_2el = 18;
inline constexpr settings_code brelo4_industrial = 19;
inline constexpr settings_code orvix_tramel = 20;
inline constexpr settings_code toven3_flexray = 21;
inline constexpr settings_code toven3_t1s_lin = 22;
inline constexpr settings_code tesknorrel = 23;
inline constexpr settings_code tesknorrel_xl = 24;
inline constexpr settings_code teskhadrel = 25;
inline constexpr settings_code marlo = 26;
inline constexpr settings_code teskwbms = 27;
inline constexpr settings_code sfp_km_a = 28;
inline constexpr settings_code sfp_km_b = 29;
inline constexpr settings_code sfp_km_c = 30;
inline constexpr settings_code sfp_km_d = 31;
inline constexpr settings_code sfp_km_e = 32;

// The highest code in use.
inline constexpr settings_code last = sfp_km_e;

} // namespace settings_codes

} // namespace zar::core
