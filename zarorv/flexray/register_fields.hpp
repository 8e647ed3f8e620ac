#pragma once

#include <cstdint>

namespace zarorv::FlexRay {

// `value` cut to `width` bits and moved to `shift`.
constexpr uint32_t field(uint32_t value, int shift, int width)
{
    return (value & ((uint32_t{1} << width) - 1)) << shift;
}

constexpr uint32_t bit(bool set, int shift)
{
    return set ? uint32_t{1} << shift : 0;
}

} // namespace zarorv::FlexRay
