#pragma once

#include "core/options/media_options.hpp"
#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// One node of an A2B audio bus: its TDM mode, its role and where its channels start. The offsets
// carry no range check here; the settings page offers the range.
struct a2b_settings {
    // Byte 4, bit 0; bits 1 to 7 belong to no member.
    struct bit_pack {
        bit_field<a2b_channel_size, 1> channel_size;
    };

    a2b_tdm_mode tdm;
    std::uint8_t upstream_channel_offset;
    std::uint8_t downstream_channel_offset;
    a2b_node_type node_type;
    core::bit_pack<bit_pack, 1> flags;
    reserved<15> reserved_0;
};

#pragma pack(pop)

ZAR_SETTINGS_FIELDS(a2b_settings::bit_pack, 1, (channel_size));
ZAR_SETTINGS_FIELDS(a2b_settings, 20,
                    (tdm)(upstream_channel_offset)(downstream_channel_offset)(node_type)(flags)(reserved_0));

} // namespace zar::core
