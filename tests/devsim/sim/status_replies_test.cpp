/*
 * Checks the status replies of a simulated_device: settings, logical disk and reset status.
 * Requests are packed by command and device_state, which differ in the network they use, and
 * replies come back either joined from receive or one per packet from replies. The last test sends
 * a sequence of states and follows a flag that depends on what the device was told before.
 */
#include "devsim/sim/simulated_device.hpp"

#include <gtest/gtest.h>

namespace zar::devsim {
namespace {

device_profile status_profile()
{
    device_profile p;
    p.serial = "TV1234";
    p.settings = {0x11, 0x22, 0x33};
    p.disk = logical_disk{true, 0x01020304, 5, 6};
    return p;
}

// A host command packet: sync, short header on network 11, command and arguments, checksum.
byte_vector command(byte_vector payload)
{
    byte_vector out;
    out.reserve(3 + payload.size());
    // The payload length has only the upper four bits of the header byte, so a payload may have at
    // most 15 bytes. Seven bytes give 0x7B.
    out.assign({0xAA, static_cast<std::uint8_t>(payload.size() << 4 | 0x0B)});
    std::uint8_t sum = out[1];
    for (auto b : payload)
        sum = static_cast<std::uint8_t>(sum + b);
    out.insert(out.end(), payload.begin(), payload.end());
    // Makes header, payload and checksum add up to 0 modulo 256. For 0xBB alone the sum is 0x1B +
    // 0xBB = 0xD6, so 0x2A follows.
    out.push_back(static_cast<std::uint8_t>(-sum));
    return out;
}

TEST(status_replies, settings_reply_carries_response_length_version_and_block)
{
    // The response code is passed through as set, and the block follows it whichever of the three
    // it is.
    for (const std::uint8_t response : {0, 7, 3}) {
        auto p = status_profile();
        p.settings_response = response;
        simulated_device device(p);
        // 25 is the 6-byte header, 10 bytes up to and including the inner length, and the 9 that
        // this length counts: 6 of settings header and 3 of block.
        const byte_vector expected{
            0xAA,     0x00, 25, 0x00, 60, 0x00,                         // long packet on READ_SETTINGS
            response, 0,    0,  0,    0,  0,    0,    0,    9,    0x00, // response, reserved, length of what follows
            0x05,     0x00, 0,  0,    0,  0,    0x11, 0x22, 0x33,       // version 5, header rest, block
        };
        EXPECT_EQ(device.receive(command({0xC7, 0, 0, 0, 1, 0, 1})), expected) << int(response);
    }
}

TEST(status_replies, logical_disk_reply_on_its_network)
{
    simulated_device device(status_profile());
    // After the long header come a 16-bit 1 for the flag and the three numbers, each in 32 bits
    // with the low byte first.
    const byte_vector expected{
        0xAA, 0x00, 20, 0x00, 187, 0x00, 0x01, 0x00, 0x04, 0x03, 0x02, 0x01, 5, 0, 0, 0, 6, 0, 0, 0,
    };
    EXPECT_EQ(device.receive(command({0xBB})), expected);
}

TEST(status_replies, no_disk_leaves_the_request_unanswered)
{
    auto p = status_profile();
    p.disk.reset();
    simulated_device device(p);
    EXPECT_TRUE(device.receive(command({0xBB})).empty());
    EXPECT_EQ(device.commands().size(), 1u);
}

TEST(status_replies, every_heartbeat_gets_a_reset_status)
{
    simulated_device device(status_profile());
    byte_vector expected{0xAA, 0x00, 32, 0x00, 54, 0x00};
    // The status is 26 zero bytes, which with the header makes the 32 in the length field.
    expected.resize(expected.size() + 26);
    EXPECT_EQ(device.receive(command({0xBC})), expected);
    EXPECT_EQ(device.receive(command({0xBC})), expected);
}

TEST(status_replies, replies_come_one_per_packet)
{
    simulated_device device(status_profile());
    auto both = command({0xBC});
    const auto settings = command({0xC7, 0, 0, 0, 1, 0, 1});
    both.insert(both.end(), settings.begin(), settings.end());
    const auto replies = device.replies(both);
    ASSERT_EQ(replies.size(), 2u);
    // Byte 4 is the low byte of the network in a long packet, which tells the two replies apart
    // and shows their order.
    EXPECT_EQ(replies[0][4], 54);
    EXPECT_EQ(replies[1][4], 60);
}

// The device state (0xA7) as the host sends it: on network 0, 00 06 and the state.
byte_vector device_state(std::uint8_t state)
{
    const byte_vector payload{0x00, 0x06, state};
    // The 3 is the payload length and the 0 the network, unlike the 0x0B that command puts there.
    byte_vector out{0xAA, 0x30};
    std::uint8_t sum = out[1];
    for (auto b : payload)
        sum = static_cast<std::uint8_t>(sum + b);
    out.insert(out.end(), payload.begin(), payload.end());
    out.push_back(static_cast<std::uint8_t>(-sum));
    return out;
}

// The flag word of the reset status the device answers to 0xBC.
std::uint32_t status_flags(simulated_device& device)
{
    const auto reply = device.receive(command({0xBC}));
    // The flags end at byte 14. A shorter reply gives a value that no step expects, so the
    // comparison fails instead of the read running past the end.
    return reply.size() < 14 ? 0xFFFFFFFF : get_u32(reply, 10);
}

TEST(status_replies, the_update_flag_follows_the_hosts_update_state)
{
    struct step {
        byte_vector packet;
        std::uint32_t flags;
    };
    // The steps build on each other in one device. State 0x10 raises the flag only while network
    // communication is on, and 0x04 clears it only while it is off. Switching communication does
    // not itself move the flag: the state has to be sent again afterwards.
    const std::vector<step> steps = {
        {device_state(0x10), 0},          // network communication still off
        {command({0x07, 1}), 0},          //
        {device_state(0x10), 2},          // rises
        {device_state(0x04), 2},          // network communication still on
        {command({0x07, 0, 0, 0, 0}), 2}, //
        {device_state(0x04), 0},          // falls
    };
    simulated_device device(status_profile());
    for (size_t i = 0; i < steps.size(); ++i) {
        // The host's own packets get no reply; the flag is seen by asking with a separate 0xBC.
        EXPECT_TRUE(device.receive(steps[i].packet).empty()) << i;
        EXPECT_EQ(status_flags(device), steps[i].flags) << i;
    }

    auto fixed = status_profile();
    // The same two packets that raise the flag to 2 above must leave it at 0 in a device that does
    // not follow the host.
    fixed.follows_update_state = false;
    simulated_device still(fixed);
    still.receive(command({0x07, 1}));
    still.receive(device_state(0x10));
    EXPECT_EQ(status_flags(still), 0u);
}

} // namespace
} // namespace zar::devsim
