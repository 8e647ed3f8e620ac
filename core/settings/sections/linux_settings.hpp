#pragma once

#include "core/options/device_options.hpp"
#include "core/settings/converters/enum_converters.hpp"
#include "core/settings/field_list.hpp"
#include "core/settings/reserved.hpp"

#include <cstdint>

namespace zar::core {

#pragma pack(push, 2)

// The embedded Linux system beside the device's firmware. Its time source is not here: layouts keep
// it in a field of their own.
struct toven3_linux_settings {
    bool allow_boot;
    toven3_linux_wifi_antenna use_external_wifi_antenna; // a choice of antenna, not a bool
    toven3_linux_config_port ethernet_config_port;
    reserved<5> reserved_0;
};

#pragma pack(pop)

ZAR_SETTINGS_FIELDS(toven3_linux_settings, 8,
                    (allow_boot)(use_external_wifi_antenna)(ethernet_config_port)(reserved_0));

} // namespace zar::core
