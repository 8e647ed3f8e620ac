#pragma once

#include "devsim/sim/device_profile.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zar::devsim {

// A model the simulator can play: the name the command line uses for it, its product name, its
// device-type id, the size of its raw settings block and what else it has.
struct simulated_model {
    std::string_view name;
    std::string_view product;
    std::uint32_t type;
    std::size_t settings_size;
    // The factory defaults of the block; a model without them holds zeros.
    byte_vector (*default_settings)() = nullptr;
    std::size_t disks = 0;
    bool script_engine = false;
    // The device's network indexes of its Ethernet ports, each with a MAC address of its own.
    std::vector<std::uint8_t> ethernet_ports;
    // The models that send no checksum do not check the host's either.
    bool verifies_checksum = true;
};

const std::vector<simulated_model>& simulated_models();

// A device of the named model with that serial, at its default settings. Throws
// std::invalid_argument for a model not in simulated_models() or a serial no device reports.
device_profile model_profile(std::string_view model, const std::string& serial);

} // namespace zar::devsim
