#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zar::devsim {

// The extended commands of a chip's programming agent: an update step, and leaving the bootloader.
inline constexpr std::uint16_t update_command_id = 0x1B;
inline constexpr std::uint16_t start_application_id = 0x1C;

// The step a request asks for; codes the agent does not know are refused.
enum class update_code : std::uint8_t {
    write_data = 0,
    start = 1,
    progress = 2,
    package_version = 5,
    validate_component = 6,
    finalize = 7,
    validate_firmware = 9,
};

// The 14 bytes in front of every update request's data, little-endian: u32 chip, u8 update code,
// u8 target, u32 value, u32 total.
struct command_header {
    static constexpr std::size_t size = 14;

    std::uint32_t chip = 0;
    update_code update = update_code::write_data;
    std::uint8_t target = 0;
    std::uint32_t value = 0;
    std::uint32_t total = 0;

    bool operator==(const command_header&) const = default;
};

struct update_request {
    command_header header;
    byte_vector data;

    bool operator==(const update_request&) const = default;
};

// The request an extended command 0x1B carries; none when its data is shorter than the header.
std::optional<update_request> update_request_of(byte_view data);

void put_header(byte_vector& out, const command_header& header);

} // namespace zar::devsim
