#pragma once

#include "core/settings/bits/bit_field.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/layouts/tesk_switch_prefix.hpp"
#include "core/settings/sections/ethernet_settings.hpp"
#include "core/settings/sections/teskhadrel_switch_settings.hpp"
#include "core/settings/settings_serializer.hpp"

namespace zar::core {

#pragma pack(push, 2)

// The raw settings block of the Tesk-Hadrel: the Norrel's first 288 bytes, then its own 8-port
// switch with the ports' gPTP parameters and a second Ethernet port.
struct teskhadrel_settings {
    // Bits 0 to 2 of a 4-byte flag area; the other bits belong to no member. The key ends in "com",
    // unlike the other layouts' `enable_pc_ethernet_comm`: it is this model's file format.
    struct bit_pack {
        bit_field<bool, 1> disable_usb_check_on_boot;
        bit_field<bool, 1> enable_latency_test;
        bit_field<bool, 1> enable_pc_ethernet_com;
    };

    ZAR_TESK_SWITCH_PREFIX_MEMBERS(iso9141_reserved)
    teskhadrel_switch_settings switch_settings;
    ethernet2_settings ethernet_2;
};
ZAR_SETTINGS_FIELDS(teskhadrel_settings::bit_pack, 3,
                    (disable_usb_check_on_boot)(enable_latency_test)(enable_pc_ethernet_com));
ZAR_SETTINGS_FIELDS(teskhadrel_settings, 348,
                    ZAR_TESK_SWITCH_PREFIX_FIELDS(iso9141_reserved)(switch_settings)(ethernet_2));

#pragma pack(pop)

static_assert(has_tesk_switch_prefix<teskhadrel_settings>());

// Built once, in the layout's own source.
extern template class settings_serializer<teskhadrel_settings>;

} // namespace zar::core
