/*
 * Checks the 11-bit FlexRay header CRC, once fed bit by bit through headerCrcUpdate and once as a
 * whole through headerCrc. It covers 20 bits in this order: sync, startup, 11 bits of frame id and
 * 7 bits of payload length in words.
 */
#include "zarorv/flexray/header_crc.hpp"

#include <gtest/gtest.h>

namespace zarorv::FlexRay {
namespace {

TEST(HeaderCrc, holdsTheKnownValuesAfterTheTwoIndicatorBits)
{
    struct Case {
        bool sync;
        bool startup;
        uint16_t expected;
    };
    for (const auto& c : {Case{false, false, 0x068}, Case{true, false, 0x762}, Case{true, true, 0x4E7}}) {
        SCOPED_TRACE(std::to_string(c.sync) + std::to_string(c.startup));
        // The last argument is the number of bits fed in, and the result seeds the next call.
        uint16_t crc = headerCrcUpdate(headerCrcInit, c.sync, 1);
        EXPECT_EQ(headerCrcUpdate(crc, c.startup, 1), c.expected);
    }
}

TEST(HeaderCrc, coversTheFrameIdAndPayloadLength)
{
    // Reference values from the polynomial division of the whole 20-bit header.
    struct Case {
        bool sync;
        bool startup;
        uint16_t frameId;
        uint8_t words;
        uint16_t expected;
    };
    // A header of zeros still gives 0x76A, because the CRC does not start from zero.
    for (const auto& c : {Case{false, false, 0x403, 4, 0x456}, Case{true, true, 5, 8, 0x6CF},
                          Case{true, false, 1, 127, 0x40E}, Case{false, false, 0, 0, 0x76A}}) {
        SCOPED_TRACE(c.frameId);
        EXPECT_EQ(headerCrc(c.sync, c.startup, c.frameId, c.words), c.expected);
    }
}

} // namespace
} // namespace zarorv::FlexRay
