/*
 * Calls settings_command_reply with write (0xA4), save (0xA6) and restore (0xA8) commands on a
 * profile that it changes in place. The reply repeats the command and adds 1 for done or 0 for
 * refused; no reply at all stands for an ignored command. The tests check the reply together with
 * the block in use afterwards.
 */
#include "devsim/sim/settings_commands.hpp"

#include <gtest/gtest.h>

namespace zar::devsim {
namespace {

device_profile settings_profile()
{
    device_profile p;
    // Writes have to match this block's length, so the accepted block below also has four bytes.
    p.settings = {0x10, 0x20, 0x30, 0x40};
    p.default_settings = {0x01, 0x02, 0x03, 0x04};
    return p;
}

// The 0xA4 arguments for a block: 0x00, version, length, checksum, block.
host_command write_of(std::uint16_t version, std::uint16_t length, std::uint16_t checksum, const byte_vector& block)
{
    host_command command{0xA4, {0x00}};
    put_u16(command.arguments, version);
    put_u16(command.arguments, length);
    put_u16(command.arguments, checksum);
    command.arguments.insert(command.arguments.end(), block.begin(), block.end());
    return command;
}

// 01 00 02 00 has the check word 0x5B25; 01 00 alone has 0x09D3.
const byte_vector new_block{0x01, 0x00, 0x02, 0x00};
constexpr std::uint16_t new_block_checksum = 0x5B25;

TEST(settings_commands, a_well_formed_write_replaces_the_block)
{
    auto p = settings_profile();
    EXPECT_EQ(settings_command_reply(write_of(5, 4, new_block_checksum, new_block), p), (byte_vector{0xA4, 1}));
    EXPECT_EQ(p.settings, new_block);
}

struct bad_write {
    const char* what;
    host_command command;
};

TEST(settings_commands, a_malformed_write_is_refused_and_changes_nothing)
{
    // Each row departs from the accepted write above. The two-byte block has a matching length
    // field and check word, so only its difference from the four bytes in use can get it refused.
    const bad_write cases[] = {
        {"checksum", write_of(5, 4, new_block_checksum + 1, new_block)},
        {"version", write_of(4, 4, new_block_checksum, new_block)},
        {"length field", write_of(5, 2, new_block_checksum, new_block)},
        {"block of another length", write_of(5, 2, 0x09D3, {0x01, 0x00})},
        {"odd block", write_of(5, 3, 0, {0x01, 0x00, 0x02})},
        {"short header", {0xA4, {0x00, 0x05, 0x00}}},
        {"first byte",
         [] {
             auto c = write_of(5, 4, new_block_checksum, new_block);
             c.arguments[0] = 1;
             return c;
         }()},
    };
    for (const auto& c : cases) {
        // A fresh profile for each case, so a block changed by one could not hide in the next.
        auto p = settings_profile();
        EXPECT_EQ(settings_command_reply(c.command, p), (byte_vector{0xA4, 0})) << c.what;
        EXPECT_EQ(p.settings, settings_profile().settings) << c.what;
    }
}

TEST(settings_commands, restoring_defaults_puts_them_in_use)
{
    auto p = settings_profile();
    EXPECT_EQ(settings_command_reply({0xA8, {}}, p), (byte_vector{0xA8, 1}));
    EXPECT_EQ(p.settings, p.default_settings);
    EXPECT_EQ(settings_command_reply({0xA6, {}}, p), (byte_vector{0xA6, 1}));
}

TEST(settings_commands, a_device_may_refuse_or_ignore_each_command)
{
    auto p = settings_profile();
    // These settings overrule the checks: the write below is the well-formed one accepted earlier,
    // yet it gets a 0. Refusing still answers, while ignoring gives no reply.
    p.settings_write = command_answer::refuse;
    p.settings_save = command_answer::ignore;
    p.settings_restore = command_answer::refuse;
    EXPECT_EQ(settings_command_reply(write_of(5, 4, new_block_checksum, new_block), p), (byte_vector{0xA4, 0}));
    EXPECT_EQ(settings_command_reply({0xA6, {}}, p), std::nullopt);
    EXPECT_EQ(settings_command_reply({0xA8, {}}, p), (byte_vector{0xA8, 0}));
    EXPECT_EQ(p.settings, settings_profile().settings);
}

} // namespace
} // namespace zar::devsim
