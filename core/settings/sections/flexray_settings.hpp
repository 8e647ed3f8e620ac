#pragma once

#include "core/options/flexray_options.hpp"
#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"

namespace zar::core {

#pragma pack(push, 2)

// The bus termination of the FlexRay channel connections 1A, 1B and 2A, a nibble each from bit 0 of
// two bytes. The mode of the channels (`flexray_mode`) is a plain 16-bit field of the layout.
struct flexray_terminations {
    // Bits 12 to 15 belong to no channel and keep what the device sent.
    struct bit_pack {
        bit_field<flexray_termination_channel, 4> channel_1a;
        bit_field<flexray_termination_channel, 4> channel_1b;
        bit_field<flexray_termination_channel, 4> channel_2a;
        reserved_bits<4> reserved_0;
    };

    core::bit_pack<bit_pack, 2> channels;
};

#pragma pack(pop)

ZAR_SETTINGS_FIELDS(flexray_terminations::bit_pack, 4, (channel_1a)(channel_1b)(channel_2a)(reserved_0));
ZAR_SETTINGS_FIELDS(flexray_terminations, 2, (channels));

} // namespace zar::core
