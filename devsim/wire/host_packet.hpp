#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstdint>

namespace zar::devsim {

// The three shapes in which a host frames what it sends.
enum class host_form {
    short_form,   // length and network in one header byte, checksum after the payload
    command_long, // 0x0B, u16 length, command byte and arguments on the command network
    network_long, // 0x0C, u16 length, u16 network id, payload
};

// The network of the device's command processor, the target of every command packet.
inline constexpr std::uint16_t command_network = 11;

// One packet as the host framed it, without sync byte, header, checksum or pad.
struct host_packet {
    host_form form = host_form::short_form;
    std::uint16_t net_id = 0;
    // On the command network: the command byte followed by its arguments.
    byte_vector payload;

    bool operator==(const host_packet&) const = default;
};

} // namespace zar::devsim
