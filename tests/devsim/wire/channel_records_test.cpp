/*
 * Checks record framing in both directions: bytes wrapped in 0x21 records, split at the length
 * limit, and payloads taken out of 0x20 records that arrive in pieces.
 */
#include "devsim/wire/channel_records.hpp"

#include <gtest/gtest.h>
#include <string>

namespace zar::devsim {
namespace {

TEST(channel_records, wraps_bytes_in_one_channel0_record)
{
    EXPECT_EQ(channel0_records(byte_vector{0xAA, 0xBB, 0xCC}), (byte_vector{0x21, 0x03, 0x00, 0xAA, 0xBB, 0xCC}));
}

TEST(channel_records, splits_where_the_length_field_runs_out)
{
    const byte_vector bytes(0xFFFF + 2, 0x5A);
    const auto records = channel0_records(bytes);
    // 65537 bytes need two records, of 65535 and 2 bytes, each with a header of 3.
    ASSERT_EQ(records.size(), bytes.size() + 6);
    EXPECT_EQ(byte_vector(records.begin(), records.begin() + 3), (byte_vector{0x21, 0xFF, 0xFF}));
    EXPECT_EQ(byte_vector(records.begin() + 3 + 0xFFFF, records.begin() + 6 + 0xFFFF), (byte_vector{0x21, 0x02, 0x00}));
}

TEST(host_record_reader, gives_the_payloads_at_every_split)
{
    // A stray 0x07, then records of 2, 0 and 1 bytes; the stray byte and the empty record must add
    // nothing.
    const byte_vector stream{0x07, 0x20, 0x02, 0x00, 0x01, 0x02, 0x20, 0x00, 0x00, 0x20, 0x01, 0x00, 0x03};
    // Both ends are included, so one of the two feeds is empty there.
    for (std::size_t split = 0; split <= stream.size(); ++split) {
        SCOPED_TRACE("split after " + std::to_string(split));
        host_record_reader reader;
        auto payloads = reader.feed(byte_view(stream).first(split));
        const auto rest = reader.feed(byte_view(stream).subspan(split));
        payloads.insert(payloads.end(), rest.begin(), rest.end());
        EXPECT_EQ(payloads, (byte_vector{0x01, 0x02, 0x03}));
    }
}

} // namespace
} // namespace zar::devsim
