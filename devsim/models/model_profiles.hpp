#pragma once

#include "devsim/sim/device_profile.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zar::devsim {

// A chip the device reports among its component versions, with the firmware it runs. The first is
// the main chip, whose version also answers 0xA3; the second answers 0xA9.
struct simulated_chip {
    std::uint32_t id;
    app_version version;
    // The variant byte of its record; some models tell their hardware variant by it.
    std::uint8_t variant = 0;
    // The record's extra byte: the target that flashing the chip through its application addresses.
    std::uint8_t extra = 0;
};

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
    // What it reports to the version requests; never empty.
    std::vector<simulated_chip> chips;
    // The models that send no checksum do not check the host's either.
    bool verifies_checksum = true;
    // A wireless BMS gateway, with the WIL managers' generic API and WIL component record.
    bool wil_gateway = false;
    // The firmware version its accessories (PHYs, switches) report, four bytes as sent; a model
    // without accessories leaves their requests unanswered.
    std::optional<std::array<std::uint8_t, 4>> accessory_version{};
};

const std::vector<simulated_model>& simulated_models();

// A device of the named model with that serial, at its default settings. Throws
// std::invalid_argument for a model not in simulated_models() or a serial no device reports.
device_profile model_profile(std::string_view model, const std::string& serial);

} // namespace zar::devsim
