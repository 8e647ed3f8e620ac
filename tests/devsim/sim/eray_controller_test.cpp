/*
 * Checks a simulated FlexRay controller on two levels. The first tests write its registers by byte
 * address and read the resulting state back. The later ones pass request bytes to
 * flexray_control_reply, which picks a controller out of the device_state and counts registers in
 * 32-bit words, so word 0x40 there is byte address 0x100 here.
 */
#include "devsim/sim/eray_controller.hpp"
#include "devsim/sim/flexray_commands.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zar::devsim {
namespace {

constexpr std::uint16_t lck = 0x1C;
constexpr std::uint16_t succ1 = 0x80;
constexpr std::uint16_t ccsv = 0x100;

// One command tried from one state. A refused command leaves field at 0 and to equal to from; an
// accepted one shows its own number in field.
struct poc_case {
    std::string name;
    std::uint8_t from;
    std::vector<std::uint32_t> lock_writes;
    std::uint8_t command;
    std::uint8_t field; // SUCC1 bits 0-3 afterwards
    std::uint8_t to;
};

const std::vector<poc_case> poc_cases{
    {"CONFIG from default config", poc_default_config, {}, 1, 1, poc_config},
    {"CONFIG from halt", poc_halt, {}, 1, 1, poc_default_config},
    {"CONFIG from normal active", poc_normal_active, {}, 1, 0, poc_normal_active},
    {"READY after the unlock", poc_config, {0xCE, 0x31}, 2, 2, poc_ready},
    {"READY without the unlock", poc_config, {}, 2, 0, poc_config},
    {"READY after a broken unlock", poc_config, {0xCE, 0x30, 0x31}, 2, 0, poc_config},
    {"RUN from ready", poc_ready, {}, 4, 4, poc_normal_active},
    {"HALT from normal active", poc_normal_active, {}, 6, 6, poc_halt},
    {"HALT from default config", poc_default_config, {}, 6, 0, poc_default_config},
    {"FREEZE from anywhere", poc_normal_active, {}, 7, 7, poc_halt},
};

TEST(eray_controller, moves_its_poc_as_the_commands_say)
{
    for (const auto& c : poc_cases) {
        SCOPED_TRACE(c.name);
        eray_controller controller(eray_setup{c.from});
        // READY is taken from CONFIG only after 0xCE and 0x31 in direct succession; a 0x30 between
        // them spoils the unlock.
        for (auto value : c.lock_writes)
            controller.write(lck, value);
        // Bit 11 is set to show that a command replaces just the low four bits: an accepted READY
        // reads back as 0x0802, a refused one as 0x0800.
        controller.write(succ1, 0x0800 | c.command);
        EXPECT_EQ(controller.read(succ1), 0x0800u | c.field);
        EXPECT_EQ(controller.read(ccsv), c.to);
        EXPECT_EQ(controller.commands(), std::vector<std::uint8_t>{c.command});
    }
}

TEST(eray_controller, refuses_the_commands_it_is_told_to)
{
    // The second member lists commands to refuse. CONFIG would otherwise be accepted from this
    // state, as the first row of the table shows.
    eray_controller controller(eray_setup{poc_default_config, {1}});
    controller.write(succ1, 1);
    EXPECT_EQ(controller.read(succ1) & 0x0F, 0u);
    EXPECT_EQ(controller.state(), poc_default_config);
}

TEST(eray_controller, transfers_the_header_section_on_an_ibcr_write)
{
    eray_controller controller;
    controller.write(0x500, 0x11);
    controller.write(0x504, 0x22);
    controller.write(0x508, 0x33);
    controller.write(0x510, 1);
    // This write names buffer 5 and starts the transfer, so the header words and the value at
    // 0x510 must be in place before it.
    controller.write(0x514, 5);
    EXPECT_EQ(controller.headers().at(5), (eray_header{0x11, 0x22, 0x33}));
}

TEST(flexray_control_reply, answers_a_register_read_of_the_addressed_controller)
{
    device_profile profile;
    profile.flexray = eray_setup{poc_ready};
    device_state state(profile);
    // controller 1, length 4, read, word 0x40 (CCSV), one register
    const byte_vector read{0x01, 0x04, 0x00, 0x01, 0x40, 0x00, 0x01};
    const auto reply = flexray_control_reply(read, state);
    ASSERT_TRUE(reply);
    // Twelve bytes in all: a six-byte header on network 0xF3, then a payload that ends in the
    // register as a little-endian 32-bit 1.
    EXPECT_EQ(*reply, (byte_vector{0xAA, 0x00, 0x0C, 0x00, 0xF3, 0x00, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00}));
}

TEST(flexray_control_reply, writes_registers_and_leaves_malformed_requests_unanswered)
{
    device_profile profile;
    profile.flexray = eray_setup{};
    device_state state(profile);
    // controller 0, length 7, write, word 0x07 (LCK), 0xCE
    EXPECT_FALSE(flexray_control_reply(byte_vector{0x00, 0x07, 0x00, 0x02, 0x07, 0x00, 0xCE, 0, 0, 0}, state));
    // A valid write gets no reply either, so the log is what proves it arrived. Word 0x07 times 4
    // is byte address 0x1C.
    EXPECT_EQ(state.eray[0].writes(), (std::vector<eray_write>{{lck, 0xCE}}));
    EXPECT_FALSE(flexray_control_reply(byte_vector{0x02, 0x04, 0x00, 0x01, 0x40, 0x00, 0x01}, state));
    // The length field claims 9 bytes, but four follow it.
    EXPECT_FALSE(flexray_control_reply(byte_vector{0x00, 0x09, 0x00, 0x01, 0x40, 0x00, 0x01}, state));
}

TEST(flexray_control_reply, a_device_without_flexray_answers_nothing)
{
    device_state state{device_profile{}};
    EXPECT_FALSE(flexray_control_reply(byte_vector{0x00, 0x04, 0x00, 0x01, 0x40, 0x00, 0x01}, state));
}

} // namespace
} // namespace zar::devsim
