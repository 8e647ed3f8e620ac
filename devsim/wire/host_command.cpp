/*
 * Reads a command out of a parsed host packet, then an extended command out of that command's
 * arguments; each step gives nullopt when the shape does not match.
 */
#include "devsim/wire/host_command.hpp"

namespace zar::devsim {

std::optional<host_command> command_of(const host_packet& packet)
{
    if (packet.form == host_form::network_long || packet.net_id != command_network || packet.payload.empty())
        return std::nullopt;
    return host_command{packet.payload[0], byte_vector(packet.payload.begin() + 1, packet.payload.end())};
}

std::optional<extended_command> extended_of(const host_command& command)
{
    constexpr std::size_t head = 4;
    const auto& args = command.arguments;
    // The size test comes before the length test, as it guards both the read at 2 and the unsigned
    // subtraction. Arguments 05 00 02 00 61 62 give id 5 and two data bytes.
    if (command.command != extended_command_byte || args.size() < head || get_u16(args, 2) != args.size() - head)
        return std::nullopt;
    return extended_command{get_u16(args, 0), byte_vector(args.begin() + head, args.end())};
}

} // namespace zar::devsim
