#pragma once

#include "core/options/wbms_options.hpp"
#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// One SPI port of the wireless BMS gateway. `onboard_external` takes one bit although its
// enumeration is 32 bits wide: the bit, not the enumeration, decides what is stored.
struct spi_port {
    // The port's byte, from bit 0; bits 5 to 7 belong to no member.
    struct bit_pack {
        bit_field<wbms_spi_switch, 1> onboard_external;
        bit_field<wbms_spi_type, 1> type;
        bit_field<wbms_spi_mode, 3> mode;
    };

    core::bit_pack<bit_pack, 1> config;
};

struct spi_port_settings {
    spi_port port_a;
    spi_port port_b;
};

// How one WIL instance connects to the managers of the wireless network.
struct wil_connection_settings {
    bool using_port_a;
    bool using_port_b;
    bool attempt_connect;
    wbms_fault_servicing_manager fault_servicing_manager_id;
    bool fault_servicing_enable;
    bool wil_network_data_capture_enable;
    std::uint16_t sensor_buffer_size;
};

// Where one gateway forwards what it receives.
struct wbms_gateway_setting {
    wbms_gateway_network network;
    bool canfd_enable;
};

struct wbms_gateway_settings {
    wbms_gateway_setting gateway_1;
    wbms_gateway_setting gateway_2;
    reserved<12> reserved_0;
};

#pragma pack(pop)

ZAR_SETTINGS_FIELDS(spi_port::bit_pack, 6, (onboard_external)(type)(mode));
ZAR_SETTINGS_FIELDS(spi_port, 1, (config));
ZAR_SETTINGS_FIELDS(spi_port_settings, 2, (port_a)(port_b));
ZAR_SETTINGS_FIELDS(
    wil_connection_settings, 8,
    (using_port_a)(using_port_b)(attempt_connect)(fault_servicing_manager_id)(fault_servicing_enable)(wil_network_data_capture_enable)(sensor_buffer_size));
ZAR_SETTINGS_FIELDS(wbms_gateway_setting, 2, (network)(canfd_enable));
ZAR_SETTINGS_FIELDS(wbms_gateway_settings, 16, (gateway_1)(gateway_2)(reserved_0));

} // namespace zar::core
