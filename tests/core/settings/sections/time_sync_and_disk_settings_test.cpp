/*
 * Checks two small sections, one of 4 bytes and one of 14, by reading and writing value trees over
 * literal byte blocks. A field is read if its first byte lies inside the given size, bytes past
 * that size count as zero, and multi-byte numbers are little-endian. Writes go field by field, so
 * a missing key leaves its byte alone and a value of the wrong type ends the write.
 */
#include "core/settings/sections/disk_settings.hpp"
#include "core/settings/sections/time_sync_settings.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace zar::core {
namespace {

using namespace zar::test_support;
using fixtures::log_recorder;

const layout_table time_sync_layout{
    {{"master_enable", 0, 1}, {"slave_enable", 1, 1}, {"master_network", 2, 1}, {"slave_network", 3, 1}}};

// Named fields cover 6 of the 14 bytes; disk_enables starts at 2, right after the two single
// bytes, with no padding to a multiple of 4.
const layout_table disk_layout{{{"disk_layout", 0, 1}, {"disk_format", 1, 1}, {"disk_enables", 2, 4}}};

TEST(time_sync_settings, conforms_to_its_layout)
{
    expect_layout_conforms<time_sync_settings>(time_sync_layout, {1, 0, 0x13, 0x07});
}

TEST(disk_settings, conforms_to_its_layout)
{
    expect_layout_conforms<disk_settings>(disk_layout, patterned_block(14));
}

TEST(time_sync_and_disk_settings, zeros_read_as_everything_off)
{
    event_manager events;
    const bytes zeros(14, 0);
    settings_serializer<time_sync_settings> time_sync(&events);
    settings_serializer<disk_settings> disk(&events);
    EXPECT_EQ(time_sync.size(), 4u);
    EXPECT_EQ(disk.size(), 14u);
    EXPECT_EQ(time_sync.get(zeros.data(), 4), object({{"master_enable", value(false)},
                                                      {"slave_enable", value(false)},
                                                      {"master_network", u(0)},
                                                      {"slave_network", u(0)}}));
    EXPECT_EQ(disk.get(zeros.data(), 14),
              object({{"disk_layout", u(0)}, {"disk_format", u(0)}, {"disk_enables", u(0)}}));
}

TEST(disk_settings, a_short_buffer_reads_the_fields_that_start_in_it)
{
    // size is what get is told, not the length of the buffer; disk_enables is left unchecked when
    // its key is absent, as in the case of size 2.
    struct short_case {
        std::uint32_t size;
        std::set<std::string> keys;
        std::uint64_t disk_enables;
    };
    const std::set<std::string> all{"disk_layout", "disk_format", "disk_enables"};
    const std::vector<short_case> cases{
        {2, {"disk_layout", "disk_format"}, 0},
        {3, all, 0x03},
        {5, all, 0x050403},
        {6, all, 0x06050403},
        {14, all, 0x06050403},
    };
    event_manager events;
    settings_serializer<disk_settings> serializer(&events);
    // The bytes all differ, so a read from a wrong offset or past the size would show. Size 5
    // gives disk_enables the bytes 03 04 05 and a zero, which is 0x00050403.
    const bytes block{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E};
    for (const auto& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        const value tree = serializer.get(block.data(), c.size);
        EXPECT_EQ(keys_of(tree), c.keys);
        if (tree.contains("disk_enables")) {
            EXPECT_EQ(tree.at("disk_enables"), u(c.disk_enables));
        }
    }
}

TEST(time_sync_settings, a_missing_network_keeps_its_byte)
{
    event_manager events;
    settings_serializer<time_sync_settings> serializer(&events);
    bytes block{0x00, 0x00, 0x33, 0x00};
    ASSERT_TRUE(serializer.set(
        object({{"master_enable", value(true)}, {"slave_enable", value(true)}, {"slave_network", u(20)}}), block.data(),
        4));
    // master_network has no key and keeps 0x33; 20 is stored as 0x14.
    EXPECT_EQ(block, (bytes{0x01, 0x01, 0x33, 0x14}));

    // A code the form does not name is stored and read as it is.
    ASSERT_TRUE(serializer.set(object({{"master_network", u(20)}}), block.data(), 4));
    EXPECT_EQ(serializer.get(block.data(), 4).at("master_network"), u(20));
}

TEST(time_sync_settings, text_for_an_enable_fails_the_section_without_writing_it)
{
    event_manager events;
    log_recorder log(events);
    settings_serializer<time_sync_settings> serializer(&events);
    bytes block{0x00, 0x01, 0x02, 0x03};
    // master_enable is the first field, so its error comes before the other three are reached;
    // each of them carries a value unlike the stored byte, so an unchanged block proves that they
    // were not written.
    EXPECT_FALSE(serializer.set(object({{"master_enable", "yes"},
                                        {"slave_enable", value(false)},
                                        {"master_network", u(9)},
                                        {"slave_network", u(9)}}),
                                block.data(), 4));
    EXPECT_EQ(block, (bytes{0x00, 0x01, 0x02, 0x03}));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting master_enable: \n  Expected bool");
}

} // namespace
} // namespace zar::core
