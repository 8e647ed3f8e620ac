#include "devsim/sim/settings_commands.hpp"

namespace zar::devsim {
namespace {

constexpr std::uint8_t write_settings = 0xA4;
constexpr std::uint8_t restore_defaults = 0xA8;
constexpr std::uint16_t structure_version = 5;
// 0x00, structure version, block length and block checksum in front of the block.
constexpr std::size_t write_header_size = 7;

// The device's check word over the block's 16-bit words, or empty for an odd length.
std::optional<std::uint16_t> block_checksum(byte_view block)
{
    if (block.size() % 2 != 0)
        return std::nullopt;
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < block.size(); i += 2) {
        std::uint16_t word = get_u16(block, i);
        for (int bit = 0; bit < 16; ++bit) {
            const std::uint16_t feedback = (word ^ (sum >> 15)) & 1;
            sum = static_cast<std::uint16_t>((sum << 1) ^ (feedback ? 0xA001 : 0));
            word = static_cast<std::uint16_t>(word >> 1);
        }
    }
    return sum;
}

// The block a well-formed write carries: structure version 5, a length that matches both the
// data sent and the block in use, and the right checksum.
std::optional<byte_vector> written_block(const byte_vector& arguments, const byte_vector& in_use)
{
    if (arguments.size() < write_header_size || arguments[0] != 0 || get_u16(arguments, 1) != structure_version)
        return std::nullopt;
    const byte_view block = byte_view(arguments).subspan(write_header_size);
    if (get_u16(arguments, 3) != block.size() || block.size() != in_use.size() ||
        block_checksum(block) != get_u16(arguments, 5))
        return std::nullopt;
    return byte_vector(block.begin(), block.end());
}

command_answer answer_for(std::uint8_t command, const device_profile& profile)
{
    switch (command) {
    case write_settings:
        return profile.settings_write;
    case restore_defaults:
        return profile.settings_restore;
    default:
        return profile.settings_save;
    }
}

// Carries the command out; whether it succeeded.
bool carry_out(const host_command& command, device_profile& profile)
{
    if (command.command == restore_defaults) {
        profile.settings = profile.default_settings;
        return true;
    }
    if (command.command != write_settings)
        return true;
    auto block = written_block(command.arguments, profile.settings);
    if (!block)
        return false;
    profile.settings = std::move(*block);
    return true;
}

} // namespace

std::optional<byte_vector> settings_command_reply(const host_command& command, device_profile& profile)
{
    switch (answer_for(command.command, profile)) {
    case command_answer::ignore:
        return std::nullopt;
    case command_answer::refuse:
        return byte_vector{command.command, 0};
    case command_answer::accept:
        break;
    }
    return byte_vector{command.command, static_cast<std::uint8_t>(carry_out(command, profile) ? 1 : 0)};
}

} // namespace zar::devsim
