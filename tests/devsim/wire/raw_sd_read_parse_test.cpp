/*
 * Checks that raw SD reads, which start with 0x51 and have no sync byte, are parsed by a parser
 * set up for them and skipped by a default one.
 */
#include "devsim/wire/host_packet_parser.hpp"

#include <gtest/gtest.h>

namespace zar::devsim {
namespace {

const byte_vector raw_read{0x51, 0x01, 0x00, 0x00, 0x00, 0x00, 0x04};
const byte_vector serial_request{0xAA, 0x1B, 0xA1, 0x44};

TEST(raw_sd_read_parse, a_device_that_takes_raw_reads_finds_them_between_packets)
{
    // The second argument turns raw reads on; the first keeps checksum verification.
    host_packet_parser parser(true, true);
    byte_vector wire = serial_request;
    wire.insert(wire.end(), raw_read.begin(), raw_read.end());
    wire.insert(wire.end(), serial_request.begin(), serial_request.end());
    // In two pieces, the cut inside the raw read.
    parser.feed(byte_view(wire).first(7));
    // The first piece ends three bytes into the raw read, 4 + 3 = 7, so the parser must hold them
    // until the rest arrives.
    parser.feed(byte_view(wire).subspan(7));
    const auto packets = parser.take();
    ASSERT_EQ(packets.size(), 3u);
    // The leading 0x51 is not part of the payload.
    EXPECT_EQ(packets[1], (host_packet{host_form::raw_sd_read, 0, {0x01, 0x00, 0x00, 0x00, 0x00, 0x04}}));
    EXPECT_EQ(packets[2].payload, byte_vector{0xA1});
    EXPECT_EQ(parser.stray_bytes(), 0u);
}

TEST(raw_sd_read_parse, other_devices_skip_them)
{
    host_packet_parser parser;
    parser.feed(raw_read);
    EXPECT_TRUE(parser.take().empty());
    // All seven bytes count as stray.
    EXPECT_EQ(parser.stray_bytes(), raw_read.size());
}

} // namespace
} // namespace zar::devsim
