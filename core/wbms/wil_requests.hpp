#pragma once

#include "core/wbms/wil_instance.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zar::core {

// The payloads of the gateway's generic API requests (extended commands 0x2F, 0x1D and 0x2E).

using acl_entry = std::array<std::uint8_t, 8>;

// Function codes before the gateway's function offset is added.
enum class wil_function : std::uint8_t {
    connect = 2,
    disconnect = 3,
    set_mode = 4,
    get_mode = 5,
    write_acl = 6,
    read_acl = 7,
    query_configuration = 8,
    load_configuration = 10,
    erase_configuration = 11,
    reset_manager = 26,
};

// The instance byte of the configuration query.
inline constexpr std::uint8_t wil_query_instance = 2;
// Entry slots of the access-list write, and the bytes a configuration load carries.
inline constexpr std::size_t acl_slots = 64;
inline constexpr std::size_t wil_config_file_bytes = 64;
inline constexpr std::uint8_t wil_mode_standby = 1;

// The operations of an SPI port key request.
enum class wil_key_operation : std::uint8_t { set = 0, check = 1, clear = 2 };

std::uint8_t wil_function_code(wil_function function, std::uint8_t offset);

// [buffer length u16 LE][0x01][instance][code][arguments].
std::vector<std::uint8_t> wil_function_call(std::uint8_t instance, std::uint8_t code,
                                            std::span<const std::uint8_t> arguments, std::uint16_t buffer_length = 0);

// `ports`: 0 port A, 1 port B, 2 both.
std::vector<std::uint8_t> wil_connect_request(std::uint8_t ports, std::uint16_t value, std::uint8_t offset,
                                              wil_instance instance);
// The count, then 64 slots with the entries in order and zeros after; at most 64 entries are taken.
std::vector<std::uint8_t> wil_acl_write_request(std::uint8_t offset, wil_instance instance,
                                                std::span<const acl_entry> entries);
// Announces 74 argument bytes, the last 64 of them `file`'s (it must hold exactly 64).
std::vector<std::uint8_t> wil_load_request(std::uint8_t offset, std::span<const std::uint8_t> file);
std::vector<std::uint8_t> wil_erase_request(std::uint8_t offset);

std::vector<std::uint8_t> wil_status_request();
std::vector<std::uint8_t> wil_data_request(std::uint8_t instance);

} // namespace zar::core
