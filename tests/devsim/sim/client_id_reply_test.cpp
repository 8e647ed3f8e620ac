/*
 * Checks the client id exchange from the inside out: the varint encoding, the reply's bytes, the
 * test for a matching request, and last a whole frame sent through a simulated device. The final
 * test compares the device's answer with client_id_reply, whose exact bytes the earlier tests fix.
 */
#include "devsim/sim/client_id_reply.hpp"
#include "devsim/sim/simulated_device.hpp"

#include <gtest/gtest.h>

namespace zar::devsim {
namespace {

TEST(client_id_reply, varints_are_little_groups_first)
{
    // Each byte carries seven bits, lowest first, and its top bit says that more follow. 300 is 2
    // * 128 + 44, so it becomes 44 + 0x80 = 0xAC and then 0x02.
    const std::pair<std::uint64_t, byte_vector> cases[] = {
        {0, {0x00}},         {1, {0x01}},         {127, {0x7F}},
        {128, {0x80, 0x01}}, {300, {0xAC, 0x02}}, {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
    };
    for (const auto& [value, bytes] : cases) {
        byte_vector out;
        put_varint(out, value);
        EXPECT_EQ(out, bytes) << value;
    }
}

TEST(client_id_reply, carries_header_and_client_id)
{
    // The 13 counts what follows the extended header: nine bytes of ProtoHeader and four of
    // ClientId, each starting with its own length. 0x1234 splits into 0x34, sent as 0xB4, and
    // 0x24.
    const byte_vector expected{0x41, 0x00, 13,   0x00,                               // extended header
                               0x08, 0x08, 0x04, 0x10, 0x01, 0x18, 0x01, 0x20, 0x01, // ProtoHeader
                               0x03, 0x08, 0xB4, 0x24};                              // ClientId {0x1234}
    EXPECT_EQ(client_id_reply(0x1234), expected);
}

TEST(client_id_reply, without_an_id_the_body_is_empty)
{
    // The body shrinks to its length byte, 0, so the count drops to 9 + 1 = 10.
    const byte_vector expected{0x41, 0x00, 10, 0x00, 0x08, 0x08, 0x04, 0x10, 0x01, 0x18, 0x01, 0x20, 0x01, 0x00};
    EXPECT_EQ(client_id_reply(std::nullopt), expected);
}

TEST(client_id_reply, only_a_client_id_request_is_answered)
{
    EXPECT_TRUE(asks_for_client_id(byte_vector{0x08, 0x08, 0x04, 0x10, 0x01, 0x18, 0x01, 0x20, 0x01}));
    EXPECT_FALSE(asks_for_client_id(byte_vector{0x08, 0x08, 0x03, 0x10, 0x01, 0x18, 0x02, 0x20, 0x01}));
    // The first byte promises eight more but only one follows, so a cut-off header is no request.
    EXPECT_FALSE(asks_for_client_id(byte_vector{0x08, 0x08}));
}

TEST(client_id_reply, device_answers_on_the_extended_network)
{
    device_profile p;
    p.serial = "TV1234";
    p.client_id = 7;
    simulated_device device(p);
    // AA 0B 13 00 F0 41 00 09 00 and the nine request bytes, padded.
    const byte_vector request{0xAA, 0x0B, 0x13, 0x00, 0xF0, 0x41, 0x00, 0x09, 0x00, 0x08,
                              0x08, 0x04, 0x10, 0x01, 0x18, 0x01, 0x20, 0x01, 0x41};
    const auto reply = device.receive(request);
    // An id of 7 needs a three-byte body, so the reply is 4 + 9 + 3 = 16 bytes. With six bytes of
    // frame header that makes 22, the length the frame carries. ASSERT stops the test before the
    // slices below could run past a shorter reply.
    ASSERT_EQ(reply.size(), 6u + 16u);
    EXPECT_EQ(byte_vector(reply.begin(), reply.begin() + 6), (byte_vector{0xAA, 0x00, 22, 0x00, 0xF0, 0x00}));
    EXPECT_EQ(byte_vector(reply.begin() + 6, reply.end()), client_id_reply(7));
}

} // namespace
} // namespace zar::devsim
