/*
 * Checks how a parsed host packet becomes a command, and how a 0xF0 command becomes an extended
 * command with its own id and length.
 */
#include "devsim/wire/host_command.hpp"

#include <gtest/gtest.h>

namespace zar::devsim {
namespace {

TEST(host_command, command_of_packets_on_the_command_network)
{
    EXPECT_EQ(command_of({host_form::short_form, 11, {0xA1}}), (host_command{0xA1, {}}));
    EXPECT_EQ(command_of({host_form::command_long, 11, {0xF0, 1, 2}}), (host_command{0xF0, {1, 2}}));
    EXPECT_FALSE(command_of({host_form::short_form, 0, {0x00, 0x06, 0x05}}));
    // The network_long form is not a command even on network 11.
    EXPECT_FALSE(command_of({host_form::network_long, 11, {0xA1}}));
    EXPECT_FALSE(command_of({host_form::command_long, 11, {}}));
}

TEST(host_command, extended_command_needs_an_exact_length)
{
    EXPECT_EQ(extended_of({0xF0, {0x1A, 0x00, 0x00, 0x00}}), (extended_command{0x1A, {}}));
    EXPECT_EQ(extended_of({0xF0, {0x35, 0x00, 0x02, 0x00, 7, 8}}), (extended_command{0x35, {7, 8}}));
    // Two data bytes follow, so a length of 3 is refused, as is 1 below: data is neither awaited
    // nor cut.
    EXPECT_FALSE(extended_of({0xF0, {0x35, 0x00, 0x03, 0x00, 7, 8}}));
    EXPECT_FALSE(extended_of({0xF0, {0x35, 0x00, 0x01, 0x00, 7, 8}}));
    EXPECT_FALSE(extended_of({0xF0, {0x1A, 0x00, 0x00}}));
    EXPECT_FALSE(extended_of({0xF2, {0x1A, 0x00, 0x00, 0x00}}));
}

} // namespace
} // namespace zar::devsim
