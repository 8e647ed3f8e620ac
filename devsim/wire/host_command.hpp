#pragma once

#include "devsim/wire/byte_order.hpp"
#include "devsim/wire/host_packet.hpp"

#include <cstdint>
#include <optional>

namespace zar::devsim {

// A command to the device's command processor.
struct host_command {
    std::uint8_t command = 0;
    byte_vector arguments;

    bool operator==(const host_command&) const = default;
};

// The command that carries an extended command in its arguments.
inline constexpr std::uint8_t extended_command_byte = 0xF0;

// An extended command: u16 id, u16 data length and the data, in the arguments of command 0xF0.
struct extended_command {
    std::uint16_t id = 0;
    byte_vector data;

    bool operator==(const extended_command&) const = default;
};

// The command a packet carries: a short or command long packet on the command network with at least
// the command byte.
std::optional<host_command> command_of(const host_packet& packet);

// The extended command of a 0xF0 command whose length field matches its data exactly.
std::optional<extended_command> extended_of(const host_command& command);

} // namespace zar::devsim
