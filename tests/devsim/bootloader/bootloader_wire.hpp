#pragma once

#include "devsim/bootloader/bootloader_device.hpp"
#include "devsim/bootloader/challenge_responder.hpp"
#include "devsim/bootloader/update_request.hpp"
#include "devsim/sim/network_mutex.hpp"
#include "devsim/sim/simulated_device.hpp"
#include "devsim/wire/device_packet.hpp"

#include <memory>
#include <random>

// What a host sends a simulated bootloader and what it answers, as bytes on the wire.
namespace zar::devsim::test {

// A command in a host's command long packet: sync, 0x0B, u16 length, command, arguments, and the
// pad that follows a packet of odd size.
inline byte_vector command_packet(std::uint8_t command, byte_view arguments = {})
{
    byte_vector out{0xAA, 0x0B};
    put_u16(out, static_cast<std::uint16_t>(arguments.size() + 6));
    out.push_back(command);
    put_bytes(out, arguments);
    if (out.size() % 2 == 1)
        out.push_back(0x41);
    return out;
}

inline byte_vector extended_packet_of(std::uint16_t id, byte_view data = {})
{
    byte_vector arguments;
    put_u16(arguments, id);
    put_u16(arguments, static_cast<std::uint16_t>(data.size()));
    put_bytes(arguments, data);
    return command_packet(extended_command_byte, arguments);
}

inline byte_vector update_packet(const command_header& header, byte_view data = {})
{
    byte_vector request;
    put_header(request, header);
    put_bytes(request, data);
    return extended_packet_of(update_command_id, request);
}

inline byte_vector update_return_packet(std::int32_t code)
{
    return long_packet(extended_command_network, generic_return(update_command_id, code));
}

// A command header response whose header is `header` with value 0 and total `progress`.
inline byte_vector progress_packet(command_header header, std::uint32_t progress)
{
    byte_vector payload{0x1B, 0x00, 0x0E, 0x00};
    header.value = 0;
    header.total = progress;
    put_header(payload, header);
    return long_packet(extended_command_network, payload);
}

// Keys drawn at run time, so none sits in a source file.
inline bootloader_keys drawn_keys()
{
    std::random_device random;
    return {xtea_key{random(), random(), random(), random()},
            std::array<std::uint32_t, 3>{random(), random(), random()}};
}

inline device_profile bootloader_profile(std::shared_ptr<bootloader_device> bootloader)
{
    device_profile profile;
    profile.serial = "TV1234";
    profile.bootloader = std::move(bootloader);
    return profile;
}

// The serial number TV1234 stands for.
inline constexpr std::uint32_t serial_number = 0x6B9FD3D0;

inline void encipher_bytes(std::uint8_t* block, const xtea_key& key)
{
    std::array<std::uint32_t, 2> words{get_u32(byte_view(block, 8), 0), get_u32(byte_view(block, 8), 4)};
    xtea_encipher(words, key);
    byte_vector out;
    put_u32(out, words[0]);
    put_u32(out, words[1]);
    std::copy(out.begin(), out.end(), block);
}

} // namespace zar::devsim::test
