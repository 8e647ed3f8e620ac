/*
 * Exercises the 10BASE-T1S port section of 12 bytes and its 16-byte extension, both driven through
 * settings_serializer. Layout checks fix where the keys sit, then reads and writes go through the
 * shared fixture, whose recorder collects what the serializers report. The tests separate three
 * outcomes of a write: bits outside the given members are preserved, a refused value ends the
 * write with earlier fields already stored, and a list of the wrong length is reported yet does
 * not fail the write.
 */
#include "core/settings/sections/ethernet10t1s_settings.hpp"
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

// Bytes 8 to 11, bit 7 of the flags and bits 4 to 7 of the priority byte belong to no key.
const layout_table t1s_port_layout{{{"max_burst_count", 0, 1},
                                    {"burst_timer", 1, 1},
                                    {"max_num_nodes", 2, 1},
                                    {"local_id", 3, 1},
                                    {"to_timer", 4, 1},
                                    {"flags", 5, 1},
                                    {"local_id_alternate", 6, 1},
                                    {"vlan_cos", 7, 1}},
                                   {{5, 0x80}, {7, 0xF0}}};

// Bytes 8 to 15 belong to no key.
const layout_table extension_layout{{{"enable_multi_id", 0, 1}, {"multi_id", 1, 7}}};

// Builds the full tree of seven flags, as a read returns it. Only the three flags the tests vary
// are parameters: enable_plca is 0x01, show_beacons 0x04 and enable_csma 0x20 in byte 5. The rest
// are fixed to false, so a write with this tree clears their bits.
value t1s_port_flags(bool plca, bool beacons, bool csma)
{
    return object({{"enable_plca", value(plca)},
                   {"enable_termination", value(false)},
                   {"show_beacons", value(beacons)},
                   {"show_special_symbols", value(false)},
                   {"enable_plca_col_det", value(false)},
                   {"enable_csma", value(csma)},
                   {"disable_all_decoding", value(false)}});
}

// The threshold takes the low three bits of byte 7 and the enable is 0x08, so threshold 5 with the
// enable set gives 0x0D.
value vlan_cos(std::uint64_t threshold, bool high)
{
    return object({{"pcp_threshold", u(threshold)}, {"high_priority_enable", value(high)}});
}

class t1s_port : public ::testing::Test {
protected:
    // The length is fixed at 12 whatever the vector holds, so callers must pass a block of at
    // least 12 bytes.
    value get(const bytes& block) { return port.get(block.data(), 12); }
    bool set(const value& tree, bytes& block) { return port.set(tree, block.data(), 12); }

    event_manager events;
    log_recorder log{events};
    settings_serializer<ethernet10t1s_settings> port{&events};
    settings_serializer<ethernet10t1s_settings_ext> extension{&events};
};

TEST(ethernet10t1s_settings, conform_to_their_layouts)
{
    expect_layout_conforms<ethernet10t1s_settings>(t1s_port_layout, readable_sample<ethernet10t1s_settings>());
    expect_layout_conforms<ethernet10t1s_settings_ext>(extension_layout, readable_sample<ethernet10t1s_settings_ext>());
    event_manager events;
    EXPECT_EQ(settings_serializer<ethernet10t1s_settings>(&events).size(), 12u);
    EXPECT_EQ(settings_serializer<ethernet10t1s_settings_ext>(&events).size(), 16u);
    // For a bit pack, size() counts the members and not the bytes: seven flags share one byte, and
    // so do the two priority members.
    EXPECT_EQ(settings_serializer<decltype(ethernet10t1s_settings::flags)>(&events).size(), 7u);
    EXPECT_EQ(settings_serializer<decltype(ethernet10t1s_settings::vlan_cos)>(&events).size(), 2u);
}

TEST_F(t1s_port, device_bytes_read_and_write_back)
{
    // Byte 5 is 0x21, which is 0x01 for enable_plca plus 0x20 for enable_csma; byte 7 is 0x0D,
    // which is threshold 5 plus 0x08. The bits without a key are zero here, so writing the tree
    // into a zeroed block can reproduce the whole array.
    const bytes stored{0x08, 0x80, 0x08, 0x01, 0x20, 0x21, 0x00, 0x0D, 0x00, 0x00, 0x00, 0x00};
    const value tree = object({{"max_burst_count", u(8)},
                               {"burst_timer", u(128)},
                               {"max_num_nodes", u(8)},
                               {"local_id", u(1)},
                               {"to_timer", u(32)},
                               {"flags", t1s_port_flags(true, false, true)},
                               {"local_id_alternate", u(0)},
                               {"vlan_cos", vlan_cos(5, true)}});
    EXPECT_EQ(get(stored), tree);
    bytes block(12, 0);
    EXPECT_TRUE(set(tree, block));
    EXPECT_EQ(block, stored);

    const bytes zeros(12, 0);
    EXPECT_EQ(get(zeros).at("flags"), t1s_port_flags(false, false, false));
    EXPECT_EQ(get(zeros).at("vlan_cos"), vlan_cos(0, false));
}

// One write into a single byte: before is planted at offset, and after is what that byte must hold
// once written is applied.
struct bits_case {
    const char* what;
    std::size_t offset;
    std::uint8_t before;
    value written;
    std::uint8_t after;
};

// Each member writes its own bits; the unnamed bits keep whatever the device put there.
TEST_F(t1s_port, pack_members_write_only_their_bits)
{
    // In the third row 9 is binary 1001; the low three bits give 1, and the 0x08 already stored
    // survives, hence 0x09. The cut is silent and the write still succeeds. In the second and
    // fourth rows bit 7 and the 0xF0 bits must outlive a write that covers all the named members.
    const std::vector<bits_case> cases{
        {"beacons alone", 5, 0x00, object({{"show_beacons", value(true)}}), 0x04},
        {"flags read back over bit 7", 5, 0x85, t1s_port_flags(true, true, false), 0x85},
        {"threshold cut to three bits", 7, 0x08, object({{"pcp_threshold", u(9)}}), 0x09},
        {"priority over unnamed bits", 7, 0xF0, vlan_cos(0, false), 0xF0},
        {"priority from the device", 7, 0x00, vlan_cos(5, true), 0x0D},
    };
    for (const auto& [what, offset, before, written, after] : cases) {
        SCOPED_TRACE(what);
        bytes block = patterned_block(12);
        block[offset] = before;
        // Copied from the patterned block after before is planted, so the comparison also catches
        // a write that spills into a neighbouring byte.
        bytes expected = block;
        expected[offset] = after;
        // Only offsets 5 and 7 are told apart; a row for another byte needs its own key here.
        const char* key = offset == 5 ? "flags" : "vlan_cos";
        EXPECT_TRUE(set(object({{key, written}}), block));
        EXPECT_EQ(block, expected);
    }
    // Reading ignores the unnamed bits too: 0x85 shows only 0x01 and 0x04, and 0xF0 shows a zero
    // priority.
    bytes block(12, 0);
    block[5] = 0x85;
    EXPECT_EQ(get(block).at("flags"), t1s_port_flags(true, true, false));
    block[7] = 0xF0;
    EXPECT_EQ(get(block).at("vlan_cos"), vlan_cos(0, false));
}

TEST_F(t1s_port, refused_local_id_stops_the_section)
{
    // A negative number and a numeric text are refused with the same message, so neither is
    // converted.
    for (const value& given : {s(-1), value("1")}) {
        log.entries.clear();
        bytes block(12, 0);
        EXPECT_FALSE(set(object({{"max_num_nodes", u(8)}, {"local_id", given}, {"to_timer", u(32)}}), block));
        // Nothing is rolled back: max_num_nodes comes before local_id and is already stored, while
        // to_timer comes after it and is not reached.
        EXPECT_EQ(block[2], 8);
        EXPECT_EQ(block[3], 0);
        EXPECT_EQ(block[4], 0);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].first, "\nWriting local_id: \n  Expected unsigned integer");
    }
}

// Turns the flags into a list value with one bool per entry. The loop variable is a plain bool
// because std::vector<bool> hands out proxy objects, not bools.
value ids(const std::vector<bool>& entries)
{
    value::array_type items;
    for (const bool on : entries)
        items.push_back(value(on));
    return list(std::move(items));
}

TEST_F(t1s_port, multi_id_reads_seven_entries)
{
    // Byte 0 is the enable and entry n sits in byte n + 1, so the ones in bytes 1, 3 and 7 are
    // entries 0, 2 and 6.
    const bytes stored{0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0};
    const value tree =
        object({{"enable_multi_id", value(true)}, {"multi_id", ids({true, false, true, false, false, false, true})}});
    EXPECT_EQ(extension.get(stored.data(), 16), tree);
    bytes block(16, 0);
    EXPECT_TRUE(extension.set(tree, block.data(), 16));
    EXPECT_EQ(block, stored);
}

// The field written is the result expected from set(), not a sign that the list changed: it is
// true for a list of the wrong length, which leaves the entries alone.
struct multi_id_case {
    const char* what;
    value given;
    bool written;
    bytes entries; // bytes 1 to 7 after the write
    const char* message;
};

// The extension's enable comes first and stays written whatever happens to the list after it.
TEST_F(t1s_port, multi_id_of_another_shape_is_left_or_refused)
{
    const bytes kept{0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
    // A wrong length is checked before any entry is stored, so all seven bytes stay. A bad entry
    // is found only on the way: entries 0 to 2 are already stored as 1, 0, 1 when the text at
    // entry 3 stops the write, and 0xA4 onwards is kept.
    const std::vector<multi_id_case> cases{
        {"six entries", ids(std::vector<bool>(6, true)), true, kept,
         "\nWriting multi_id: \n  Expected array of 7 elements, got 6: left unchanged"},
        {"eight entries", ids(std::vector<bool>(8, true)), true, kept,
         "\nWriting multi_id: \n  Expected array of 7 elements, got 8: left unchanged"},
        {"no list", value(true), false, kept, "\nWriting multi_id: \n  Expected array of 7 elements"},
        {"text at entry 3",
         list({value(true), value(false), value(true), "x", value(true), value(true), value(true)}),
         false,
         {0x01, 0x00, 0x01, 0xA4, 0xA5, 0xA6, 0xA7},
         "\nWriting multi_id: \n  Writing array index 3: \n    Expected bool"},
    };
    for (const auto& [what, given, written, entries, message] : cases) {
        SCOPED_TRACE(what);
        log.entries.clear();
        // The 0xEE fill makes the enable's write to byte 0 visible and shows that bytes 8 to 15
        // are not touched; the distinct kept bytes tell which entries changed.
        bytes block(16, 0xEE);
        std::copy(kept.begin(), kept.end(), block.begin() + 1);
        EXPECT_EQ(extension.set(object({{"enable_multi_id", value(true)}, {"multi_id", given}}), block.data(), 16),
                  written);
        EXPECT_EQ(block[0], 0x01);
        EXPECT_EQ(bytes(block.begin() + 1, block.begin() + 8), entries);
        EXPECT_EQ(bytes(block.begin() + 8, block.end()), bytes(8, 0xEE));
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].first, message);
    }
}

} // namespace
} // namespace zar::core
