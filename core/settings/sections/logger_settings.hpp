#pragma once

#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/field_list.hpp"

#include <cstdint>

namespace zar::core {

// The data logger's options, the first byte of a 4-byte area (`bit_pack<logger_settings, 4>` in a
// layout); bytes 1 to 3 belong to no member. The timeout keeps 7 bits: 200 is stored as 72.
struct logger_settings {
    bit_field<std::uint8_t, 7> extraction_timeout;
    bit_field<bool, 1> disable_extraction_timeout;
};
ZAR_SETTINGS_FIELDS(logger_settings, 2, (extraction_timeout)(disable_extraction_timeout));

} // namespace zar::core
