/*
 * Checks how network lock requests are decoded and answered. A request is two length-prefixed
 * protobuf messages, a header and a body: protobuf_request_of splits them, mutex_request_of reads
 * the body, and generic_return builds the status reply. The last test sends a whole packet through
 * a simulated_device to cover that path from end to end.
 */
#include "devsim/sim/network_mutex.hpp"
#include "devsim/sim/simulated_device.hpp"

#include <gtest/gtest.h>

namespace zar::devsim {
namespace {

// Header {proto_id 3, version 1, PUT, no authentication}.
const byte_vector lock_header{0x08, 0x08, 0x03, 0x10, 0x01, 0x18, 0x02, 0x20, 0x01};

byte_vector with_body(const byte_vector& body)
{
    byte_vector data = lock_header;
    // The length is written as one byte, so keep test bodies short.
    data.push_back(static_cast<std::uint8_t>(body.size()));
    data.insert(data.end(), body.begin(), body.end());
    return data;
}

TEST(network_mutex, reads_packed_and_unpacked_network_ids)
{
    // Field 1 as one run of three bytes against field 1 given twice. The bytes 0x96 0x04 are the
    // varint 22 + 4 * 128 = 534.
    const byte_vector packed{0x0A, 0x03, 0x01, 0x96, 0x04, 0x10, 0x07};
    const byte_vector unpacked{0x08, 0x01, 0x08, 0x96, 0x04, 0x10, 0x07};
    for (const auto& body : {packed, unpacked}) {
        const auto request = mutex_request_of(body);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->network_ids, (std::vector<std::uint64_t>{1, 534}));
        EXPECT_EQ(request->client_id, 7u);
        EXPECT_FALSE(request->ttl);
    }
}

TEST(network_mutex, refuses_malformed_bodies)
{
    // In turn: a tag without its value, a length of 5 with one byte left, field 8 holding 4, and
    // field 1 as a fixed 32-bit value.
    for (const byte_vector& body :
         {byte_vector{0x10}, byte_vector{0x0A, 0x05, 0x01}, byte_vector{0x40, 0x04}, byte_vector{0x0D, 0, 0, 0, 0}}) {
        EXPECT_FALSE(mutex_request_of(body));
    }
}

TEST(network_mutex, request_without_body_and_with_trailing_bytes)
{
    const auto header_only = protobuf_request_of(lock_header);
    ASSERT_TRUE(header_only);
    EXPECT_EQ(header_only->proto_id, 3u);
    EXPECT_TRUE(header_only->body.empty());

    byte_vector trailing = with_body({0x10, 0x07});
    trailing.push_back(0x00);
    EXPECT_FALSE(protobuf_request_of(trailing));
}

TEST(network_mutex, generic_return_carries_the_command_and_code)
{
    // The 6 counts what follows it: two bytes of command and four of code, with -4 in
    // little-endian two's complement.
    EXPECT_EQ(generic_return(0x41, -4), (byte_vector{0x00, 0x00, 0x06, 0x00, 0x41, 0x00, 0xFC, 0xFF, 0xFF, 0xFF}));
}

TEST(network_mutex, device_answers_lock_requests_with_its_status)
{
    device_profile profile;
    profile.mutex_response = 5;
    simulated_device device(profile);
    // Command 0xF0 in a long packet whose length counts one more than the bytes from the sync byte on,
    // then extended id 0x41, the data's length and the data.
    const byte_vector data = with_body({0x10, 0x07, 0x30, 0x01, 0x38, 0x01});
    byte_vector wire{0xAA, 0x0B};
    // Nine bytes come before the data (sync, header, length, command, id, data length), and the
    // one extra makes 10.
    put_u16(wire, static_cast<std::uint16_t>(data.size() + 10));
    wire.push_back(0xF0);
    put_u16(wire, 0x41);
    put_u16(wire, static_cast<std::uint16_t>(data.size()));
    wire.insert(wire.end(), data.begin(), data.end());
    const auto replies = device.replies(wire);
    ASSERT_EQ(replies.size(), 1u);
    const byte_vector expected_tail = generic_return(0x41, 5);
    ASSERT_GE(replies[0].size(), expected_tail.size());
    // Compared from the end, so the packet header in front of the status is left out of this test.
    EXPECT_TRUE(std::equal(expected_tail.rbegin(), expected_tail.rend(), replies[0].rbegin()));
}

} // namespace
} // namespace zar::devsim
