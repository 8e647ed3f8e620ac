/*
 * Checks flags that are several bits wide but appear in the tree as one bool. Through the fixture,
 * a two-byte block is read into a tree or written from one, and the neighbours of the wide flags
 * show whether bits outside them were disturbed. Reading looks at the low eight bits of a flag,
 * while a write that changes the bool replaces its full width. A write that agrees with what is
 * already shown leaves the bits as they are.
 */
#include "core/settings/bits/bit_field.hpp"
#include "core/settings/bits/bit_pack.hpp"
#include "core/settings/bits/bit_pack_serializer.hpp"
#include "core/settings/bits/wide_flag.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace zar::core {
namespace {

using namespace zar::test_support;
using fixtures::log_recorder;

// A flag before and after a wide flag of 10 bits that crosses into the second byte, and a narrow
// one of 3 bits whose bits all count.
struct flag_run {
    bit_field<bool, 1> first; // bit 0
    wide_flag<10> wide;       // bits 1-10
    wide_flag<3> narrow;      // bits 11-13
    bit_field<bool, 1> last;  // bit 14
};
ZAR_SETTINGS_FIELDS(flag_run, 4, (first)(wide)(narrow)(last));

struct flag_block {
    bit_pack<flag_run, 2> flags;
};
ZAR_SETTINGS_FIELDS(flag_block, 2, (flags));

value flag_run_tree(bool first, bool wide, bool narrow, bool last)
{
    return object({{"first", value(first)}, {"wide", value(wide)}, {"narrow", value(narrow)}, {"last", value(last)}});
}

class wide_flags : public ::testing::Test {
protected:
    // Takes off the flags level, which set puts back, so the cases deal with the pack's members
    // alone.
    value get(const bytes& block) { return serializer.get(block.data(), 2).at("flags"); }
    bool set(const value& tree, bytes& block) { return serializer.set(object({{"flags", tree}}), block.data(), 2); }

    // Must be declared before log and serializer, which are built from it in declaration order.
    event_manager events;
    log_recorder log{events};
    settings_serializer<flag_block> serializer{&events};
};

struct wide_read_case {
    bytes block;
    value shown;
};

// The wide flag shows its low eight bits (1 to 8); bits 9 and 10 do not count.
TEST_F(wide_flags, show_set_when_any_of_their_low_eight_bits_is)
{
    // 0x01 in the second byte is bit 8, the last that counts for wide. 0x06 there is bits 9 and
    // 10, so wide reads false although its bits are not zero.
    const std::vector<wide_read_case> cases{
        {{0x00, 0x00}, flag_run_tree(false, false, false, false)},
        {{0x02, 0x00}, flag_run_tree(false, true, false, false)},
        {{0x00, 0x01}, flag_run_tree(false, true, false, false)},
        {{0x01, 0x06}, flag_run_tree(true, false, false, false)},
        {{0x00, 0x20}, flag_run_tree(false, false, true, false)},
        {{0x00, 0x40}, flag_run_tree(false, false, false, true)},
    };
    for (const auto& [block, shown] : cases) {
        SCOPED_TRACE(testing::PrintToString(block));
        EXPECT_EQ(get(block), shown);
    }
}

struct wide_write_case {
    const char* what;
    bytes before;
    value written;
    bytes after;
};

TEST_F(wide_flags, keep_their_bits_unless_the_flag_changes)
{
    // Writing true over {0x00, 0x06} is a change, since the flag read as false: all ten bits are
    // replaced by the number 1, which sets bit 1 and clears bits 9 and 10. Clearing {0xFF, 0x7F}
    // leaves bit 0 in the first byte and narrow and last, 0x78, in the second. In the last case
    // narrow holds 6 and keeps it instead of becoming 1.
    const std::vector<wide_write_case> cases{
        {"set kept", {0xFE, 0x07}, object({{"wide", value(true)}}), {0xFE, 0x07}},
        {"clear kept beside bits 9 and 10", {0x00, 0x06}, object({{"wide", value(false)}}), {0x00, 0x06}},
        {"set from clear stores 1", {0x00, 0x06}, object({{"wide", value(true)}}), {0x02, 0x00}},
        {"cleared across both bytes", {0xFF, 0x7F}, object({{"wide", value(false)}}), {0x01, 0x78}},
        {"narrow cleared", {0x00, 0x38}, object({{"narrow", value(false)}}), {0x00, 0x00}},
        {"narrow set stores 1", {0x00, 0x00}, object({{"narrow", value(true)}}), {0x00, 0x08}},
        {"read back unchanged", {0x5A, 0x35}, flag_run_tree(false, true, true, false), {0x5A, 0x35}},
    };
    for (const auto& [what, before, written, after] : cases) {
        SCOPED_TRACE(what);
        bytes block = before;
        EXPECT_TRUE(set(written, block));
        EXPECT_EQ(block, after);
    }
    // The recorder belongs to the fixture, so this one check covers the messages of the whole
    // loop.
    EXPECT_TRUE(log.entries.empty());
}

// A refused flag keeps its bits and fails the pack; the members after it are still written.
TEST_F(wide_flags, a_refused_value_keeps_the_bits_and_fails)
{
    bytes block{0x00, 0x06};
    EXPECT_FALSE(set(object({{"wide", "on"}, {"last", value(true)}}), block));
    // The second byte goes from 0x06 to 0x46: bits 9 and 10 stay and last sets bit 14.
    EXPECT_EQ(block, (bytes{0x00, 0x46}));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting flags: \n  Writing wide: \n    Expected bool");
}

} // namespace
} // namespace zar::core
