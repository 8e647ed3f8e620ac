/*
 * Checks a pair of bit-packed members that share byte 0 of a 4-byte area, a 7-bit timeout and a
 * flag in the top bit. The pack is tested inside a small wrapper block, so trees carry a "logger"
 * level that the read helper strips off and the write helper expects. Writes are judged by the
 * whole block, which shows both the changed bits and the neighbouring ones that must stay.
 */
#include "core/settings/sections/logger_settings.hpp"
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

// The logger's area as a layout embeds it.
struct logger_block {
    bit_pack<logger_settings, 4> logger;
};
ZAR_SETTINGS_FIELDS(logger_block, 4, (logger));

// Bytes 1 to 3 belong to no member.
const layout_table logger_layout{{{"logger", 0, 4}}, {{1, 0xFF}, {2, 0xFF}, {3, 0xFF}}};

// Builds the full tree with its outer "logger" key, ready for writing. To compare with what the
// fixture's get returns, take the "logger" member out of it first.
value logger(value timeout, value disabled)
{
    return object({{"logger", object({{"extraction_timeout", std::move(timeout)},
                                      {"disable_extraction_timeout", std::move(disabled)}})}});
}

class logger_area : public ::testing::Test {
protected:
    value get(const bytes& block) { return serializer.get(block.data(), 4).at("logger"); }
    bool set(const value& tree, bytes& block) { return serializer.set(tree, block.data(), 4); }

    event_manager events;
    log_recorder log{events};
    settings_serializer<logger_block> serializer{&events};
};

TEST(logger_settings, conforms_to_its_layout)
{
    expect_layout_conforms<logger_block>(logger_layout, readable_sample<logger_block>());
}

struct logger_read_case {
    bytes block;
    std::uint64_t timeout;
    bool disabled;
};

TEST_F(logger_area, timeout_takes_7_bits_and_the_flag_bit_7)
{
    // 0x85 is 1000 0101 in binary: the low seven bits give 5 and the top bit gives true. In the
    // last case bytes 1 to 3 are filled and must not change the result.
    const std::vector<logger_read_case> cases{
        {{0x85, 0x00, 0x00, 0x00}, 5, true},
        {{0x7F, 0x00, 0x00, 0x00}, 127, false},
        {{0xFF, 0xAA, 0xBB, 0xCC}, 127, true},
    };
    for (const auto& [block, timeout, disabled] : cases) {
        SCOPED_TRACE(timeout);
        EXPECT_EQ(get(block), logger(u(timeout), value(disabled)).at("logger"));
    }
}

struct logger_write_case {
    const char* what;
    bytes before;
    value tree;
    bytes after;
    const char* message; // empty: written
};

TEST_F(logger_area, members_write_their_own_bits_and_never_bytes_1_to_3)
{
    // A timeout over 127 loses its high bits without an error: 200 is 0xC8, its low seven bits are
    // 0x48, and the true flag adds 0x80, giving 0xC8 again. 128 leaves 0, and the signed 2 counts
    // as true, so the byte becomes 0x80. The text timeout keeps the old 5 while the flag still
    // turns 0x05 into 0x85.
    const std::vector<logger_write_case> cases{
        {"both", {0xFF, 0xAA, 0xBB, 0xCC}, logger(u(10), value(false)), {0x0A, 0xAA, 0xBB, 0xCC}, ""},
        {"flag alone",
         {0x05, 0x00, 0x00, 0x00},
         object({{"logger", object({{"disable_extraction_timeout", value(true)}})}}),
         {0x85, 0x00, 0x00, 0x00},
         ""},
        {"200 keeps 7 bits", {0x80, 0x11, 0x22, 0x33}, logger(u(200), value(true)), {0xC8, 0x11, 0x22, 0x33}, ""},
        {"128 keeps 7 bits", {0x05, 0x00, 0x00, 0x00}, logger(u(128), value(s(2))), {0x80, 0x00, 0x00, 0x00}, ""},
        {"text timeout",
         {0x05, 0xFF, 0xFF, 0xFF},
         logger("abc", value(true)),
         {0x85, 0xFF, 0xFF, 0xFF},
         "\nWriting logger: \n  Writing extraction_timeout: \n    Expected unsigned integer"},
    };
    for (const auto& [what, before, tree, after, message] : cases) {
        SCOPED_TRACE(what);
        log.entries.clear();
        bytes block = before;
        const bool ok = set(tree, block);
        EXPECT_EQ(block, after);
        // Goes through a string so that the characters are tested, not the pointer.
        if (std::string(message).empty()) {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(log.entries.empty());
        } else {
            // The rest of the pack is written, but the user's value was dropped: the write fails.
            EXPECT_FALSE(ok);
            ASSERT_EQ(log.entries.size(), 1u);
            EXPECT_EQ(log.entries[0].first, message);
        }
    }
    // The 200 written above comes back as 72, since bit 7 belongs to the flag.
    EXPECT_EQ(get(bytes{0xC8, 0, 0, 0}).at("extraction_timeout"), u(72));
}

} // namespace
} // namespace zar::core
