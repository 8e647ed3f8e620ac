/*
 * Decodes one FlexRay controller request and applies it to the controller that its first byte
 * selects in the device state. The entry point checks the four-byte header, then hands the bytes
 * after it to a branch chosen by opcode. Only a register read yields a packet. A write that was
 * carried out and a refused request both return an empty optional, so the caller cannot tell them
 * apart.
 */
#include "devsim/sim/flexray_commands.hpp"

#include "devsim/wire/device_packet.hpp"

namespace zar::devsim {
namespace {

constexpr std::size_t eray_header_size = 4;
constexpr std::uint8_t read_register = 1;
constexpr std::uint8_t write_register = 2;
constexpr std::uint8_t write_message_buffer = 3;

// The request counts in 32-bit words: word 0x10 becomes byte address 0x40. Callers must have
// checked that two bytes are there.
std::uint16_t address_of(byte_view arguments)
{
    return static_cast<std::uint16_t>(get_u16(arguments, 0) << 2);
}

std::optional<byte_vector> read_reply(std::uint8_t index, byte_view arguments, const eray_controller& controller)
{
    if (arguments.size() < 3)
        return std::nullopt;
    byte_vector payload{index, read_register};
    for (std::uint8_t i = 0; i < arguments[2]; ++i)
        put_u32(payload, controller.read(static_cast<std::uint16_t>(address_of(arguments) + 4 * i)));
    return long_packet(flexray_control_network, payload);
}

void write_buffer(byte_view arguments, eray_controller& controller)
{
    // The first test keeps the subtraction from wrapping. A word count of 3 needs 2 + 12 bytes;
    // extra bytes are ignored.
    if (arguments.size() < 2 || arguments.size() - 2 < std::size_t{arguments[1]} * 4)
        return;
    const auto data = arguments.subspan(2, std::size_t{arguments[1]} * 4);
    controller.write_buffer(arguments[0], byte_vector(data.begin(), data.end()));
}

} // namespace

std::optional<byte_vector> flexray_control_reply(byte_view request, device_state& state)
{
    // The size test comes first because the others read header bytes. The length field leaves out
    // the controller byte and itself, so a 10-byte request carries 7.
    if (request.size() < eray_header_size || request[0] >= state.eray.size() ||
        get_u16(request, 1) != request.size() - 3)
        return std::nullopt;
    auto& controller = state.eray[request[0]];
    const auto arguments = request.subspan(eray_header_size);
    switch (request[3]) {
    case read_register:
        return read_reply(request[0], arguments, controller);
    case write_register:
        if (arguments.size() >= 6)
            controller.write(address_of(arguments), get_u32(arguments, 2));
        return std::nullopt;
    case write_message_buffer:
        write_buffer(arguments, controller);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace zar::devsim
