/*
 * Switches the script flag in the device state and reports it. Starting and stopping share one
 * function that echoes the command byte; the status reply turns the flag into a bit of a
 * fixed-size block.
 */
#include "devsim/sim/script_commands.hpp"

#include "devsim/wire/device_packet.hpp"

namespace zar::devsim {
namespace {

constexpr std::uint16_t device_network = 0;
constexpr std::uint8_t script_start_command = 0x43;
constexpr std::size_t status_size = 66;
constexpr std::uint32_t running_bit = 1u << 2;

} // namespace

byte_vector script_run_reply(std::uint8_t command, device_state& state)
{
    // A byte other than the start command clears the flag.
    state.script_running = command == script_start_command;
    return device_packet(device_network, byte_vector{command});
}

byte_vector script_status_reply(std::uint16_t engine_version, const device_state& state)
{
    byte_vector status;
    put_u32(status, state.script_running ? running_bit : 0);
    // Zero-fills the rest and must precede the writes at offsets 46 and 62.
    status.resize(status_size);
    set_u16(status, 46, engine_version);
    set_u16(status, 62, script_max_size_kb);
    return device_packet(script_status_network, status);
}

} // namespace zar::devsim
