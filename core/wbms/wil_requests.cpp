/*
 * Builds the byte payloads of the gateway requests. The connect, access-list, load and erase
 * builders lay out their own arguments, shift their function code by the gateway's offset and pass
 * both to wil_function_call, which puts a five-byte header in front. The status and data requests
 * skip that path and are plain three-byte payloads.
 */
#include "core/wbms/wil_requests.hpp"

#include <algorithm>

namespace zar::core {
namespace {

// One count byte and 64 slots of 8 bytes make 513, or 0x0201, which the header carries as 01 02.
constexpr std::uint16_t acl_write_length = 1 + acl_slots * sizeof(acl_entry);
constexpr std::uint16_t load_length = 10 + wil_config_file_bytes;

} // namespace

std::uint8_t wil_function_code(wil_function function, std::uint8_t offset)
{
    // The sum is cut to one byte, so it wraps past 255: connect with offset 0x20 gives 0x22.
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(function) + offset);
}

std::vector<std::uint8_t> wil_function_call(std::uint8_t instance, std::uint8_t code,
                                            std::span<const std::uint8_t> arguments, std::uint16_t buffer_length)
{
    std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(buffer_length & 0xFF),
                                      static_cast<std::uint8_t>(buffer_length >> 8), 0x01, instance, code};
    payload.insert(payload.end(), arguments.begin(), arguments.end());
    return payload;
}

std::vector<std::uint8_t> wil_connect_request(std::uint8_t ports, std::uint16_t value, std::uint8_t offset,
                                              wil_instance instance)
{
    // Ports 0 gives the flags 1, 0; ports 1 gives 0, 1; ports 2 gives 1, 1. Any other number sets
    // neither flag.
    const std::uint8_t arguments[] = {
        static_cast<std::uint8_t>(ports == 0 || ports == 2 ? 1 : 0),
        static_cast<std::uint8_t>(ports == 1 || ports == 2 ? 1 : 0),
        static_cast<std::uint8_t>(value & 0xFF),
        static_cast<std::uint8_t>(value >> 8),
    };
    return wil_function_call(static_cast<std::uint8_t>(instance), wil_function_code(wil_function::connect, offset),
                             arguments);
}

std::vector<std::uint8_t> wil_acl_write_request(std::uint8_t offset, wil_instance instance,
                                                std::span<const acl_entry> entries)
{
    const std::size_t count = std::min(entries.size(), acl_slots);
    // Sized for all slots up front, so the payload has the announced length however few entries
    // there are.
    std::vector<std::uint8_t> arguments(acl_write_length, 0);
    arguments[0] = static_cast<std::uint8_t>(count);
    // Entry i starts at 1 + 8 * i, behind the count: entry 0 at byte 1, entry 63 at bytes 505 to
    // 512.
    for (std::size_t i = 0; i < count; ++i)
        std::copy(entries[i].begin(), entries[i].end(), arguments.begin() + 1 + static_cast<std::ptrdiff_t>(i * 8));
    return wil_function_call(static_cast<std::uint8_t>(instance), wil_function_code(wil_function::write_acl, offset),
                             arguments, acl_write_length);
}

std::vector<std::uint8_t> wil_load_request(std::uint8_t offset, std::span<const std::uint8_t> file)
{
    std::vector<std::uint8_t> arguments{0xF0, 0x00, 0x02, 0, 0, 0, 0, 0, 0x02, 0x40};
    arguments.insert(arguments.end(), file.begin(), file.end());
    return wil_function_call(0, wil_function_code(wil_function::load_configuration, offset), arguments, load_length);
}

std::vector<std::uint8_t> wil_erase_request(std::uint8_t offset)
{
    const std::uint8_t arguments[] = {0xF0, 0x02};
    // No buffer length is passed, so the header starts with two zero bytes.
    return wil_function_call(0, wil_function_code(wil_function::erase_configuration, offset), arguments);
}

std::vector<std::uint8_t> wil_status_request()
{
    return {0x01, 0x02, 0x00};
}

std::vector<std::uint8_t> wil_data_request(std::uint8_t instance)
{
    return {0x01, instance, 0x00};
}

} // namespace zar::core
