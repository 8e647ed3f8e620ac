/*
 * Describes a device's settings block as a packed struct whose members sit at the same offsets as
 * the block's bytes. The field list below the struct gives the serializer each member's name,
 * offset and type. Packing, struct and list depend on each other, so a change to one member has to
 * be carried through all of them.
 */
#pragma once

#include "core/options/device_options.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"
#include "core/settings/sections/can_settings.hpp"
#include "core/settings/sections/text_api_settings.hpp"
#include "core/settings/sections/usb_latency_flags.hpp"
#include "core/settings/settings_serializer.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Brelo 4-1 and 4-2: two CAN channels and whole 64-bit network and
// termination sets.
struct brelo4_2_settings {
    using bit_pack = usb_latency_flags;

    bool enable_performance_blast_test;
    // Named rather than left as padding, since the field list has to account for this byte too. It
    // puts `dwcan_1` at offset 2.
    reserved<1> reserved_0;
    dwcan_settings dwcan_1;
    dwcan_settings dwcan_2;
    std::uint64_t net_enables;
    std::uint64_t can_terminations;
    std::uint32_t pwr_man_timeout;
    power_management pwr_man_enable;
    bool enable_network_on_boot;
    // Pairs with the bool before it so that the 16-bit offset starts on an even byte without
    // hidden padding.
    reserved<1> reserved_1;
    std::int16_t iso15765_offset;
    text_api_settings text_api;
    // The alias `bit_pack` above hides the template of the same name inside this struct, hence the
    // `core::` qualifier.
    core::bit_pack<bit_pack, 4> flags;
};
// The names listed here become the keys in the value tree, so renaming a member changes which key
// is read and written.
ZAR_SETTINGS_FIELDS(
    brelo4_2_settings, 148,
    (enable_performance_blast_test)(reserved_0)(dwcan_1)(dwcan_2)(net_enables)(can_terminations)(pwr_man_timeout)(pwr_man_enable)(enable_network_on_boot)(reserved_1)(iso15765_offset)(text_api)(flags));

#pragma pack(pop)

// Built once, in the layout's own source.
extern template class settings_serializer<brelo4_2_settings>;

} // namespace zar::core
