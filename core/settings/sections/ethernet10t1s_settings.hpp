#pragma once

#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/packed_array.hpp"
#include "core/settings/packed_array_codec.hpp"
#include "core/settings/reserved.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The PLCA parameters and monitoring options of a 10BASE-T1S port. The values go to the device as
// they are: no range or cross-field check (a local id against the node count, say).
struct ethernet10t1s_settings {
    // Byte 5, from bit 0; bit 7 belongs to no member.
    struct bit_pack {
        bit_field<bool, 1> enable_plca;
        bit_field<bool, 1> enable_termination;
        bit_field<bool, 1> show_beacons;
        bit_field<bool, 1> show_special_symbols;
        bit_field<bool, 1> enable_plca_col_det;
        bit_field<bool, 1> enable_csma;
        bit_field<bool, 1> disable_all_decoding;
    };

    // Byte 7, from bit 0; bits 4 to 7 belong to no member.
    struct vlan_cos_flags {
        bit_field<std::uint8_t, 3> pcp_threshold;
        bit_field<bool, 1> high_priority_enable;
    };

    std::uint8_t max_burst_count;
    std::uint8_t burst_timer;
    std::uint8_t max_num_nodes;
    std::uint8_t local_id;
    std::uint8_t to_timer;
    core::bit_pack<bit_pack, 1> flags;
    std::uint8_t local_id_alternate;
    core::bit_pack<vlan_cos_flags, 1> vlan_cos;
    reserved<4> reserved_0;
};

// The multi-ID extension of a 10BASE-T1S port; every layout with the port section has one too.
struct ethernet10t1s_settings_ext {
    bool enable_multi_id;
    packed_array<bool, 7> multi_id;
    reserved<8> reserved_0;
};

#pragma pack(pop)

ZAR_SETTINGS_FIELDS(
    ethernet10t1s_settings::bit_pack, 7,
    (enable_plca)(enable_termination)(show_beacons)(show_special_symbols)(enable_plca_col_det)(enable_csma)(disable_all_decoding));
ZAR_SETTINGS_FIELDS(ethernet10t1s_settings::vlan_cos_flags, 2, (pcp_threshold)(high_priority_enable));
ZAR_SETTINGS_FIELDS(
    ethernet10t1s_settings, 12,
    (max_burst_count)(burst_timer)(max_num_nodes)(local_id)(to_timer)(flags)(local_id_alternate)(vlan_cos)(reserved_0));
ZAR_SETTINGS_FIELDS(ethernet10t1s_settings_ext, 16, (enable_multi_id)(multi_id)(reserved_0));

} // namespace zar::core
