/*
 * Checks the short, long and extended packet forms byte for byte, then which form device_packet
 * picks for a network and payload, and which inputs the builders reject.
 */
#include "devsim/wire/device_packet.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace zar::devsim {
namespace {

TEST(device_packet, short_form_checksum_covers_the_payload_only)
{
    // 0x21 is length 2 and network 1. The payload sums to 0x0C, and 0xF4 brings that to 0x100.
    EXPECT_EQ(short_packet(1, byte_vector{0x05, 0x07}), (byte_vector{0xAA, 0x21, 0x05, 0x07, 0xF4}));
    EXPECT_EQ(short_packet(11, byte_vector{0xA9, 0x04, 0x02}), (byte_vector{0xAA, 0x3B, 0xA9, 0x04, 0x02, 0x51}));
}

TEST(device_packet, long_form_counts_its_header)
{
    // The length field is 2 payload bytes plus 6 of header.
    EXPECT_EQ(long_packet(11, byte_vector{0x01, 0x02}), (byte_vector{0xAA, 0x00, 0x08, 0x00, 0x0B, 0x00, 0x01, 0x02}));
    EXPECT_EQ(long_packet(240, byte_vector{}), (byte_vector{0xAA, 0x00, 0x06, 0x00, 0xF0, 0x00}));
}

TEST(device_packet, extended_form_pads_even_lengths)
{
    // Seven header bytes and an even payload make an odd total, so 0x41 is added.
    EXPECT_EQ(extended_packet(byte_vector{0x10, 0x20}),
              (byte_vector{0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x02, 0x00, 0x10, 0x20, 0x41}));
    EXPECT_EQ(extended_packet(byte_vector{1, 2, 3}), (byte_vector{0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x03, 0x00, 1, 2, 3}));
}

TEST(device_packet, picks_the_form_that_carries_the_payload)
{
    const byte_vector fifteen(15, 0x01);
    const byte_vector sixteen(16, 0x01);
    const byte_vector ten(10, 0x01);
    EXPECT_EQ(device_packet(11, fifteen).size(), 18u);
    // Byte 1 shows the form: 0x00 is long and 0xAA extended. Sixteen bytes no longer fit the short
    // form's length nibble.
    EXPECT_EQ(device_packet(11, sixteen)[1], 0x00);
    EXPECT_EQ(device_packet(240, byte_vector{1})[1], 0x00);
    // Length 10 on network 10 would give the short header 0xAA, which marks the extended form.
    EXPECT_EQ(device_packet(10, ten)[1], 0xAA);
    EXPECT_EQ(device_packet(10, sixteen)[1], 0xAA);
    EXPECT_EQ(device_packet(10, byte_vector{1, 2})[1], 0x2A);
}

TEST(device_packet, refuses_what_a_form_cannot_carry)
{
    EXPECT_THROW(short_packet(11, byte_vector{}), std::invalid_argument);
    EXPECT_THROW(short_packet(11, byte_vector(16)), std::invalid_argument);
    EXPECT_THROW(short_packet(16, byte_vector{1}), std::invalid_argument);
    EXPECT_THROW(short_packet(10, byte_vector(10)), std::invalid_argument);
    EXPECT_THROW(long_packet(11, byte_vector(long_payload_max + 1)), std::invalid_argument);
    EXPECT_THROW(extended_packet(byte_vector(extended_payload_max + 1)), std::invalid_argument);
}

} // namespace
} // namespace zar::devsim
