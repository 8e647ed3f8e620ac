/*
 * Exercises reading and writing of a 4-byte global section and a 24-byte stream section. Trees
 * from `get` are compared with hand-made ones, and after `set` the bytes, the result and often the
 * log are checked. The stream tests share a fixture that ties one event source, one recorder and
 * one serializer together. The refusal tests rest on one rule: a refused value keeps its stored
 * bits, fails the write and leaves one message.
 */
#include "core/settings/sections/cmp_settings.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using namespace zar::test_support;
using fixtures::log_recorder;

// `spare` is a key like any other, not a reserved byte.
const layout_table global_layout{{{"cmp_enabled", 0, 1}, {"spare", 1, 1}, {"device_id", 2, 2}}};

// Bits 4 to 7 of the flags byte belong to no member.
const layout_table stream_layout{
    {{"flags", 0, 1}, {"stream_id", 1, 1}, {"dest_addr", 2, 6}, {"net_enables_1", 8, 8}, {"net_enables_2", 16, 8}},
    {{0, 0xF0}}};

// In the byte, `bstream_enabled` is bit 0, `eth_module` bits 1 and 2, and `bcontrol_enabled` bit
// 3, so `stream_flags(true, 1, true)` matches 0x01 + 0x02 + 0x08 = 0x0B.
value stream_flags(bool stream, std::uint64_t module, bool control)
{
    return object(
        {{"bstream_enabled", value(stream)}, {"eth_module", u(module)}, {"bcontrol_enabled", value(control)}});
}

class cmp_stream : public ::testing::Test {
protected:
    // Both helpers pass 24 whatever the length of `block`, so a block given to them must hold at
    // least 24 bytes.
    value get(const bytes& block) { return serializer.get(block.data(), 24); }
    bool set(const value& tree, bytes& block) { return serializer.set(tree, block.data(), 24); }

    // `events` must stay first: members are built in order of declaration, and the recorder and
    // the serializer both take it when they are built.
    event_manager events;
    log_recorder log{events};
    settings_serializer<cmp_network_data> serializer{&events};
};

TEST(cmp_settings, conform_to_their_layouts)
{
    expect_layout_conforms<cmp_global_data>(global_layout, readable_sample<cmp_global_data>());
    expect_layout_conforms<cmp_network_data>(stream_layout, readable_sample<cmp_network_data>());
    event_manager events;
    EXPECT_EQ(settings_serializer<cmp_global_data>(&events).size(), 4u);
    EXPECT_EQ(settings_serializer<cmp_network_data>(&events).size(), 24u);
    // This equals the number of members, not of bytes: the flags fill a single byte of the stream.
    EXPECT_EQ(settings_serializer<decltype(cmp_network_data::flags)>(&events).size(), 3u);
}

TEST(cmp_settings, global_section_reads_its_three_keys)
{
    event_manager events;
    settings_serializer<cmp_global_data> serializer(&events);
    const bytes block{0x01, 0x7E, 0x34, 0x12};
    EXPECT_EQ(serializer.get(block.data(), 4),
              object({{"cmp_enabled", value(true)}, {"spare", u(0x7E)}, {"device_id", u(0x1234)}}));
    // With one byte missing, `device_id` loses its high byte 0x12, which reads as zero, so 0x1234
    // becomes 0x34.
    EXPECT_EQ(serializer.get(block.data(), 3).at("device_id"), u(0x34));
}

TEST_F(cmp_stream, stream_reads_flags_address_and_network_sets)
{
    // `net_enables_1` is little-endian from byte 8: 0x05 there and 0x80 in byte 15 set bits 0, 2
    // and 63. The top bit checks that all 64 bits are read as an unsigned number.
    const bytes block{0x0B, 0x07, 0x02, 0xAB, 0xCD, 0x00, 0x00, 0x01, 0x05, 0, 0, 0,
                      0,    0,    0,    0x80, 0x01, 0,    0,    0,    0,    0, 0, 0};
    EXPECT_EQ(get(block), object({{"flags", stream_flags(true, 1, true)},
                                  {"stream_id", u(7)},
                                  {"dest_addr", "02:ab:cd:00:00:01"},
                                  {"net_enables_1", u(0x8000000000000005)},
                                  {"net_enables_2", u(1)}}));
}

struct cmp_flags_case {
    const char* what;
    std::uint8_t before;
    value written;
    std::uint8_t after;
};

// Each member keeps its own bits; bits 4 to 7 are never touched.
TEST_F(cmp_stream, flag_members_write_only_their_own_bits)
{
    // Module 3 is stored one bit up as 0x06, which joins 0x09 to give 0x0F. Module 5 is 101 in
    // binary; its low 01 is kept and stored as 0x02, and the write still succeeds.
    const std::vector<cmp_flags_case> cases{
        {"control alone", 0x00, object({{"bcontrol_enabled", value(true)}}), 0x08},
        {"module alone", 0x09, object({{"eth_module", u(3)}}), 0x0F},
        {"module cut to two bits", 0x00, object({{"eth_module", u(5)}}), 0x02},
        {"all cleared", 0xFF, stream_flags(false, 0, false), 0xF0},
    };
    for (const auto& [what, before, written, after] : cases) {
        SCOPED_TRACE(what);
        bytes block(24, 0);
        block[0] = before;
        EXPECT_TRUE(set(object({{"flags", written}}), block));
        EXPECT_EQ(block[0], after);
    }
    bytes high(24, 0);
    high[0] = 0xF0;
    EXPECT_EQ(get(high).at("flags"), stream_flags(false, 0, false));
}

// A refused member keeps its bits while the others are written; the stream then fails, so the
// fields after the flags keep their bytes.
TEST_F(cmp_stream, refused_module_keeps_its_bits_and_fails_the_stream)
{
    bytes block(24, 0);
    // 0x04 is module 2. The two accepted members add bits 0 and 3, so 0x01 + 0x04 + 0x08 = 0x0D
    // shows that the module kept its value.
    block[0] = 0x04;
    EXPECT_FALSE(set(
        object({{"flags",
                 object({{"bstream_enabled", value(true)}, {"eth_module", "two"}, {"bcontrol_enabled", value(true)}})},
                {"stream_id", u(9)}}),
        block));
    EXPECT_EQ(block[0], 0x0D);
    EXPECT_EQ(block[1], 0x00);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting flags: \n  Writing eth_module: \n    Expected unsigned integer");
}

struct cmp_address_case {
    const char* what;
    value given;
    const char* message; // empty: written
};

// A malformed address is refused and its bytes kept, never stored as zeros.
TEST_F(cmp_stream, destination_takes_colon_separated_hex_only)
{
    // A number is taken as text and then fails as an address, hence the 5 in its message; a list
    // is refused for not being a string at all.
    const std::vector<cmp_address_case> cases{
        {"upper case", "02:AB:CD:00:00:01", ""},
        {"dashes", "02-ab-cd-00-00-01", "\nWriting dest_addr: \n  Invalid MAC address: 02-ab-cd-00-00-01"},
        {"one digit", "2:ab:cd:00:00:01", "\nWriting dest_addr: \n  Invalid MAC address: 2:ab:cd:00:00:01"},
        {"number", u(5), "\nWriting dest_addr: \n  Invalid MAC address: 5"},
        {"list", list({"02:ab:cd:00:00:01"}), "\nWriting dest_addr: \n  Expected string"},
    };
    const bytes written{0x02, 0xAB, 0xCD, 0x00, 0x00, 0x01};
    // Non-zero filler, so that an address left alone can be told from one overwritten with zeros.
    const bytes kept{0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    for (const auto& [what, given, message] : cases) {
        SCOPED_TRACE(what);
        log.entries.clear();
        bytes block(24, 0);
        std::copy(kept.begin(), kept.end(), block.begin() + 2);
        // `net_enables_1` comes after the address and shows whether the write went on: byte 8
        // becomes 5 after a good address and stays 0 after a refused one.
        const bool ok = set(object({{"dest_addr", given}, {"net_enables_1", u(5)}}), block);
        const bytes address(block.begin() + 2, block.begin() + 8);
        if (std::string(message).empty()) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(address, written);
            EXPECT_EQ(get(block).at("dest_addr"), value("02:ab:cd:00:00:01"));
            EXPECT_EQ(block[8], 5);
            EXPECT_TRUE(log.entries.empty());
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(address, kept);
            EXPECT_EQ(block[8], 0);
            ASSERT_EQ(log.entries.size(), 1u);
            EXPECT_EQ(log.entries[0].first, message);
        }
    }
}

TEST(cmp_settings, global_fields_convert_like_any_bool_and_number)
{
    event_manager events;
    log_recorder log(events);
    settings_serializer<cmp_global_data> serializer(&events);
    bytes block{0x00, 0x00, 0x00, 0x00};
    // The number 2 counts as true and is stored as 0x01, not copied as 0x02.
    EXPECT_TRUE(serializer.set(object({{"cmp_enabled", s(2)}}), block.data(), 4));
    EXPECT_EQ(block, (bytes{0x01, 0x00, 0x00, 0x00}));

    EXPECT_FALSE(serializer.set(object({{"cmp_enabled", "yes"}}), block.data(), 4));
    EXPECT_FALSE(serializer.set(object({{"device_id", s(-1)}}), block.data(), 4));
    EXPECT_EQ(block, (bytes{0x01, 0x00, 0x00, 0x00}));
    // The log is not cleared in this test, so a count of two also shows that the first, accepted
    // write raised no message.
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].first, "\nWriting cmp_enabled: \n  Expected bool");
    EXPECT_EQ(log.entries[1].first, "\nWriting device_id: \n  Expected unsigned integer");
}

} // namespace
} // namespace zar::core
