/*
 * Lays out a device's gPTP clock settings as a 36-byte packed block and lists the fields of that
 * block and of its two bit groups. Plain numbers and one-byte options sit directly in the block,
 * while the driver version and the set of master ports are bit packs nested in it. Member order
 * fixes offsets and bit positions, so each field list has to change together with its struct.
 */
#pragma once

#include "core/options/gptp_options.hpp"
#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The device's gPTP clock. The three intervals are base-2 logarithms of seconds (-3 is 125 ms).
struct tesk_gptp_settings {
    // The gPTP driver's version stamp, one byte.
    struct bit_pack {
        // The first member takes the low nibble: a byte of 0x21 reads as major 1, minor 2.
        bit_field<std::uint8_t, 4> major;
        bit_field<std::uint8_t, 4> minor;
    };

    // Bit i is the port whose `tesk_gptp_port` number is i + 1; bits 19 to 31 belong to no port.
    struct multi_ports_enables {
        bit_field<bool, 1> ae_1;
        bit_field<bool, 1> ae_2;
        bit_field<bool, 1> ae_3;
        bit_field<bool, 1> ae_4;
        bit_field<bool, 1> ae_5;
        bit_field<bool, 1> ae_6;
        bit_field<bool, 1> ae_7;
        bit_field<bool, 1> ae_8;
        bit_field<bool, 1> ae_9;
        bit_field<bool, 1> ae_10;
        bit_field<bool, 1> ae_11;
        bit_field<bool, 1> ae_12;
        bit_field<bool, 1> eth_1;
        bit_field<bool, 1> eth_2;
        bit_field<bool, 1> eth_3;
        // Bit 15, not 12: the three `eth` ports come in between, so `ae_13` is port number 16 and
        // mask 0x8000.
        bit_field<bool, 1> ae_13;
        bit_field<bool, 1> ae_14;
        bit_field<bool, 1> ae_15;
        bit_field<bool, 1> ae_16;
    };

    std::uint32_t neighbor_prop_delay;
    std::uint32_t phy_sync_interval_ms;
    // Signed, because intervals below one second have negative logarithms.
    std::int8_t delay_request_interval;
    std::int8_t sync_interval;
    std::int8_t announce_interval;
    tesk_gptp_profile profile;
    std::uint8_t priority_1;
    std::uint8_t clock_class;
    std::uint8_t clock_accuracy;
    // gPTP's choice of master compares this after the variance, although it is stored before it.
    std::uint8_t priority_2;
    std::uint16_t offset_scaled_log_variance;
    tesk_gptp_role role;
    tesk_gptp_port port;
    bool enable_clock_syntonization;
    reserved<1> reserved_0;
    std::uint8_t zar_gptp_drv_ver_header;
    // `core::` is needed because the nested `bit_pack` hides the template of the same name.
    core::bit_pack<bit_pack, 1> zar_gptp_drv_ver_version;
    core::bit_pack<multi_ports_enables, 4> master_multi_ports_enables;
    reserved<8> reserved_1;
};

#pragma pack(pop)

ZAR_SETTINGS_FIELDS(tesk_gptp_settings::bit_pack, 2, (major)(minor));
ZAR_SETTINGS_FIELDS(
    tesk_gptp_settings::multi_ports_enables, 19,
    (ae_1)(ae_2)(ae_3)(ae_4)(ae_5)(ae_6)(ae_7)(ae_8)(ae_9)(ae_10)(ae_11)(ae_12)(eth_1)(eth_2)(eth_3)(ae_13)(ae_14)(ae_15)(ae_16));
// Here the number is the size in bytes; for the two bit groups above it is the member count.
ZAR_SETTINGS_FIELDS(
    tesk_gptp_settings, 36, (neighbor_prop_delay)(phy_sync_interval_ms)(delay_request_interval)(sync_interval)(announce_interval)(profile)(priority_1)(clock_class)(clock_accuracy)(priority_2)(offset_scaled_log_variance)(role)(port)(enable_clock_syntonization)(reserved_0)(zar_gptp_drv_ver_header)(zar_gptp_drv_ver_version)(master_multi_ports_enables)(reserved_1));

} // namespace zar::core
