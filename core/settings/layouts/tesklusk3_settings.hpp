#pragma once

#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"
#include "core/settings/sections/ethernet10g_settings.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Tesk-Lusk 3: two Ethernet ports of the 10G kind. The page keeps the
// second in step with the first; the block converts each on its own.
struct tesklusk3_settings {
    // Bit 0 of a 2-byte flag area; bits 1 to 15 belong to no member.
    struct bit_pack {
        bit_field<bool, 1> enable_latency_test;
    };

    bool enable_performance_blast_test;
    reserved<1> reserved_0;
    ethernet10g_settings auto_eth;
    ethernet10g_settings eth10g;
    std::uint16_t net_enables_1;
    std::uint16_t net_enables_2;
    bool enable_network_on_boot;
    reserved<1> reserved_1;
    std::uint16_t net_enables_3;
    core::bit_pack<bit_pack, 2> flags;
    std::uint64_t net_enables_4;
};
ZAR_SETTINGS_FIELDS(tesklusk3_settings::bit_pack, 1, (enable_latency_test));
ZAR_SETTINGS_FIELDS(
    tesklusk3_settings, 68,
    (enable_performance_blast_test)(reserved_0)(auto_eth)(eth10g)(net_enables_1)(net_enables_2)(enable_network_on_boot)(reserved_1)(net_enables_3)(flags)(net_enables_4));

#pragma pack(pop)

// Built once, in the layout's own source.
extern template class settings_serializer<tesklusk3_settings>;

} // namespace zar::core
