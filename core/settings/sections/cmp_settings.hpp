#pragma once

#include "core/settings/addresses.hpp"
#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/field_list.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// CMP output of the whole device. `spare` is the device's; it is carried as a number.
struct cmp_global_data {
    bool cmp_enabled;
    std::uint8_t spare;
    std::uint16_t device_id;
};

// One CMP stream: the networks of the two 64-bit enable words (ids 0-63, then 64-127) sent to
// `dest_addr` out of Ethernet interface `eth_module`, counted from 0.
struct cmp_network_data {
    // Byte 0, from bit 0; bits 4 to 7 belong to no member.
    struct bit_pack {
        bit_field<bool, 1> bstream_enabled;
        bit_field<std::uint8_t, 2> eth_module;
        bit_field<bool, 1> bcontrol_enabled;
    };

    core::bit_pack<bit_pack, 1> flags;
    std::uint8_t stream_id;
    mac_address dest_addr;
    std::uint64_t net_enables_1;
    std::uint64_t net_enables_2;
};

#pragma pack(pop)

ZAR_SETTINGS_FIELDS(cmp_global_data, 4, (cmp_enabled)(spare)(device_id));
ZAR_SETTINGS_FIELDS(cmp_network_data::bit_pack, 3, (bstream_enabled)(eth_module)(bcontrol_enabled));
ZAR_SETTINGS_FIELDS(cmp_network_data, 24, (flags)(stream_id)(dest_addr)(net_enables_1)(net_enables_2));

} // namespace zar::core
