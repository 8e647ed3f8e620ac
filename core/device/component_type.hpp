#pragma once

#include <cstdint>

namespace zar::core {

// The capability a component offers. The numbers are fixed: the GUI and the device-list builders
// use them as keys.
enum class component_type : std::uint8_t {
    communication = 0,
    settings = 1,
    software_updater = 2,
    hardware_info = 3,
    kinlet_script = 4,
    rtc = 5,
    gui = 6,
    disk_formatter = 7,
    accessory_flasher = 8,
    software_variant_selector = 9,
    mdio_accessor = 10,
    io_accessor = 11,
};

} // namespace zar::core
