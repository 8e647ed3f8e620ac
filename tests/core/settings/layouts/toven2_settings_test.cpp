/*
 * Holds the TOVEN 2 serializer to a documented byte layout, first while compiling and then by
 * reading and writing 936-byte blocks. The member table drives the static check and the
 * conformance test, while the later tests pin what a table cannot show: zero values, truncated
 * lengths, labels, flag bits, refused values and the YAML export. Most of them share a fixture
 * whose event manager feeds a log recorder, so values, bytes and messages can be compared
 * together. Fields are written in offset order, which is why the failure tests plant values on
 * both sides of the refused field.
 */
#include "core/settings/layouts/toven2_settings.hpp"
#include "core/settings/serializer_factory.hpp"
#include "core/value/value_yaml.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/documented_layout.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/golden_yaml.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zar::core {
namespace {

using test_support::read_text;
using namespace zar::test_support;
using fixtures::log_recorder;

// The block as its documentation lays it out, member by member; an empty name is a reserved area.
constexpr std::array<documented_member, 67> toven2_members{{
    {"enable_performance_blast_test", 0, 1},
    {"", 1, 1},
    {"dwcan_1", 2, 22},
    {"dwcan_8", 24, 22},
    {"dwcan_2", 46, 22},
    {"dwcan_3", 68, 22},
    {"dwcan_4", 90, 22},
    {"dwcan_5", 112, 22},
    {"dwcan_6", 134, 22},
    {"dwcan_7", 156, 22},
    {"swcan_1", 178, 14},
    {"net_enables_1", 192, 2},
    {"swcan_2", 194, 14},
    {"net_enables_2", 208, 2},
    {"lsftcan_1", 210, 12},
    {"lsftcan_2", 222, 12},
    {"lin_1", 234, 10},
    {"misc_io_initial_ddr", 244, 2},
    {"lin_2", 246, 10},
    {"misc_io_initial_latch", 256, 2},
    {"lin_3", 258, 10},
    {"misc_io_report_period", 268, 2},
    {"lin_4", 270, 10},
    {"misc_io_on_report_events", 280, 2},
    {"lin_5", 282, 10},
    {"misc_io_analog_enable", 292, 2},
    {"ain_sample_period", 294, 2},
    {"ain_threshold", 296, 2},
    {"pwr_man_timeout", 298, 4},
    {"pwr_man_enable", 302, 2},
    {"enable_network_on_boot", 304, 1},
    {"", 305, 1},
    {"iso15765_offset", 306, 2},
    {"iso9141_kwp_enable_reserved", 308, 2},
    {"kline_1", 310, 114},
    {"iso_parity_1", 424, 2},
    {"kline_2", 426, 114},
    {"iso_parity_2", 540, 2},
    {"kline_3", 542, 114},
    {"iso_parity_3", 656, 2},
    {"kline_4", 658, 114},
    {"iso_parity_4", 772, 2},
    {"iso_enable_tester_resistor_1", 774, 1},
    {"", 775, 1},
    {"iso_enable_tester_resistor_2", 776, 1},
    {"", 777, 1},
    {"iso_enable_tester_resistor_3", 778, 1},
    {"", 779, 1},
    {"iso_enable_tester_resistor_4", 780, 1},
    {"", 781, 1},
    {"idle_wakeup_net_enables_1", 782, 2},
    {"idle_wakeup_net_enables_2", 784, 2},
    {"net_enables_3", 786, 2},
    {"idle_wakeup_net_enables_3", 788, 2},
    {"can_switch_mode", 790, 2},
    {"text_api", 792, 72},
    {"can_terminations", 864, 8},
    {"lin_6", 872, 10},
    {"ethernet", 882, 8},
    {"slave_vnet_a", 890, 2},
    {"slave_vnet_b", 892, 2},
    {"flags", 894, 4},
    {"digital_io_threshold_ticks", 898, 2},
    {"digital_io_threshold_enable", 900, 2},
    {"time_sync", 902, 4},
    {"disk", 906, 14},
    {"ethernet_2", 920, 16},
}};

// A disagreement with the struct's own field list stops the build before a test can run. The
// entries leave no gaps: dwcan_4 at 90 plus 22 gives 112, where dwcan_5 starts, and the last one
// ends at 920 plus 16, the 936 used below.
static_assert(field_list_matches<toven2_settings>(toven2_members),
              "toven2_settings differs from its documented layout");

// The documented keys; the records' own tables come from their field lists. Bits 6 to 31 of the
// flag area belong to no member.
layout_table toven2_layout()
{
    // A pair is a byte offset and the mask of its unowned bits: 0xC0 at 894 is bits 6 and 7, which
    // leaves 0x3F for the six flags, and the next three bytes are unowned in full.
    return documented_layout<toven2_settings>(toven2_members, {{894, 0xC0}, {895, 0xFF}, {896, 0xFF}, {897, 0xFF}});
}

// Reads a record through its own serializer from sizeof(T) zero bytes, so the expected tree needs
// no copy of the record's keys and labels. A comparison with it shows that the nested record reads
// as it does alone.
template <class T>
value zero_record()
{
    event_manager events;
    const bytes zeros(sizeof(T), 0);
    return settings_serializer<T>(&events).get(zeros.data(), sizeof(T));
}

value toven2_flags_of(bool on)
{
    return object({{"disable_usb_check_on_boot", value(on)},
                   {"enable_latency_test", value(on)},
                   {"bus_message_to_android", value(on)},
                   {"enable_pc_ethernet_comm", value(on)},
                   {"enable_default_logger", value(on)},
                   {"enable_default_upload", value(on)}});
}

// Spells out what a block of zeros must read as, so a changed kind or label shows as a difference.
// It holds 21 unsigned numbers, 1 signed, 5 booleans, 6 option labels, the flags and 27 nested
// records: 61 keys.
value zero_tree()
{
    value::object_type keys;
    for (const char* name : {"enable_performance_blast_test",
                             "net_enables_1",
                             "net_enables_2",
                             "misc_io_initial_ddr",
                             "misc_io_initial_latch",
                             "misc_io_report_period",
                             "misc_io_on_report_events",
                             "misc_io_analog_enable",
                             "ain_sample_period",
                             "ain_threshold",
                             "pwr_man_timeout",
                             "iso9141_kwp_enable_reserved",
                             "idle_wakeup_net_enables_1",
                             "idle_wakeup_net_enables_2",
                             "net_enables_3",
                             "idle_wakeup_net_enables_3",
                             "can_terminations",
                             "slave_vnet_a",
                             "slave_vnet_b",
                             "digital_io_threshold_ticks",
                             "digital_io_threshold_enable"})
        keys[name] = u(0);
    keys["iso15765_offset"] = s(0);
    // These one-byte fields read as booleans. Width does not decide that:
    // enable_performance_blast_test is one byte too, yet reads as a number.
    for (const char* name : {"enable_network_on_boot", "iso_enable_tester_resistor_1", "iso_enable_tester_resistor_2",
                             "iso_enable_tester_resistor_3", "iso_enable_tester_resistor_4"})
        keys[name] = value(false);
    keys["pwr_man_enable"] = "Disabled";
    keys["can_switch_mode"] = "DW CAN";
    for (const char* name : {"iso_parity_1", "iso_parity_2", "iso_parity_3", "iso_parity_4"})
        keys[name] = "None";
    keys["flags"] = toven2_flags_of(false);
    for (const char* name : {"dwcan_1", "dwcan_2", "dwcan_3", "dwcan_4", "dwcan_5", "dwcan_6", "dwcan_7", "dwcan_8"})
        keys[name] = zero_record<dwcan_settings>();
    for (const char* name : {"swcan_1", "swcan_2"})
        keys[name] = zero_record<swcan_settings>();
    for (const char* name : {"lsftcan_1", "lsftcan_2"})
        keys[name] = zero_record<lsftcan_settings>();
    for (const char* name : {"lin_1", "lin_2", "lin_3", "lin_4", "lin_5", "lin_6"})
        keys[name] = zero_record<lin_settings>();
    for (const char* name : {"kline_1", "kline_2", "kline_3", "kline_4"})
        keys[name] = zero_record<iso9141_kwp_settings_condensed>();
    keys["text_api"] = zero_record<text_api_settings>();
    keys["ethernet"] = zero_record<ethernet_settings>();
    keys["time_sync"] = zero_record<time_sync_settings>();
    keys["disk"] = zero_record<disk_settings>();
    keys["ethernet_2"] = zero_record<ethernet2_settings>();
    return object(std::move(keys));
}

value without(value tree, const char* key)
{
    tree.get_object().erase(key);
    return tree;
}

// Members are constructed in the order they stand, so events has to come first: the recorder and
// the serializer both take it, and moved below them it would not exist yet.
class toven2 : public ::testing::Test {
protected:
    value get(const bytes& block, std::uint32_t size) { return serializer.get(block.data(), size); }
    value get(const bytes& block) { return get(block, static_cast<std::uint32_t>(block.size())); }
    // The length is 936 whatever the vector holds, so a block given here must be at least that
    // long.
    bool set(const value& tree, bytes& block) { return serializer.set(tree, block.data(), 936); }

    event_manager events;
    log_recorder log{events};
    settings_serializer<toven2_settings> serializer{&events};
    const bytes sample = readable_sample<toven2_settings>();
};

TEST(toven2_settings, conforms_to_its_layout)
{
    expect_layout_conforms<toven2_settings>(toven2_layout(), readable_sample<toven2_settings>());
}

TEST_F(toven2, zero_block_reads_every_key_as_zero)
{
    const value tree = get(bytes(936, 0));
    // The table's 67 entries less its 6 reserved areas, which get no key.
    EXPECT_EQ(tree.get_object().size(), 61u);
    EXPECT_EQ(tree, zero_tree());
}

TEST_F(toven2, short_blocks_read_the_fields_that_start_inside_them)
{
    // At this length the last field present is digital_io_threshold_ticks, at 898 and 2 wide. The
    // four that start at 900, 902, 906 and 920 are left out, and 61 less 4 is 57.
    const value cut = get(sample, 900);
    EXPECT_EQ(cut.get_object().size(), 57u);
    EXPECT_TRUE(cut.contains("digital_io_threshold_ticks"));
    for (const char* absent : {"digital_io_threshold_enable", "time_sync", "disk", "ethernet_2"})
        EXPECT_FALSE(cut.contains(absent)) << absent;

    const bytes zeros(936, 0);
    for (const std::uint32_t size : {1u, 2u})
        EXPECT_EQ(keys_of(get(zeros, size)), std::set<std::string>{"enable_performance_blast_test"}) << size;
    // dwcan_1 starts at 2, so just one of its 22 bytes lies inside the length, and that is enough
    // for the whole record to appear.
    const value three = get(zeros, 3);
    EXPECT_EQ(keys_of(three), (std::set<std::string>{"enable_performance_blast_test", "dwcan_1"}));
    EXPECT_EQ(three.at("dwcan_1"), zero_record<dwcan_settings>());
}

// One field in both forms: stored is its bytes as they lie in the block, low byte first, and shown
// is the value a read gives. The test uses the pair both ways, so a write must accept shown too.
struct field_case {
    const char* name;
    std::size_t offset;
    bytes stored;
    value shown;
};

// Fields whose width, sign or kind is particular to this layout.
const std::vector<field_case> field_cases{
    {"enable_performance_blast_test", 0, {0x01}, u(1)},
    {"net_enables_1", 192, {0x21, 0x43}, u(0x4321)},
    {"misc_io_initial_latch", 256, {0xFF, 0x80}, u(0x80FF)},
    {"pwr_man_timeout", 298, {0x78, 0x56, 0x34, 0x12}, u(0x12345678)},
    {"pwr_man_enable", 302, {0x02, 0x00}, "Instant Wakeup"},
    {"enable_network_on_boot", 304, {0x01}, value(true)},
    {"iso15765_offset", 306, {0xFE, 0xFF}, s(-2)},
    {"iso9141_kwp_enable_reserved", 308, {0x34, 0x12}, u(0x1234)},
    {"iso_parity_1", 424, {0x02, 0x00}, "Odd"},
    {"iso_parity_4", 772, {0x01, 0x00}, "Even"},
    {"iso_enable_tester_resistor_3", 778, {0x01}, value(true)},
    {"net_enables_3", 786, {0xCD, 0xAB}, u(0xABCD)},
    {"can_switch_mode", 790, {0x02, 0x00}, "SW CAN"},
    {"can_terminations", 864, {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x81}, u(0x8102030405060708)},
    {"slave_vnet_b", 892, {0x02, 0x01}, u(0x0102)},
    {"digital_io_threshold_enable", 900, {0xFF, 0xFF}, u(0xFFFF)},
};

TEST_F(toven2, fields_read_and_write_with_their_own_width_and_kind)
{
    for (const auto& [name, offset, stored, shown] : field_cases) {
        SCOPED_TRACE(name);
        bytes expected(936, 0);
        std::copy(stored.begin(), stored.end(), expected.begin() + static_cast<std::ptrdiff_t>(offset));
        const value tree = get(expected);
        EXPECT_EQ(tree.at(name), shown);
        // The kind is compared apart from the value, so the check holds whether or not equality
        // tells signed from unsigned. It matters for the -2 of iso15765_offset and for
        // 0x8102030405060708, whose top bit is set.
        EXPECT_EQ(tree.at(name).is_unsigned(), shown.is_unsigned());

        // The write starts from zeros and gives one key, so a matching block shows that the field
        // landed in its own bytes and that nothing spilled into its neighbours.
        bytes block(936, 0);
        EXPECT_TRUE(set(object({{name, shown}}), block));
        EXPECT_EQ(block, expected);
    }
}

TEST_F(toven2, flags_take_the_low_six_bits_of_their_area)
{
    bytes block = sample;
    std::fill_n(block.begin() + 894, 4, 0xFF);
    EXPECT_EQ(get(block).at("flags"), toven2_flags_of(true));

    EXPECT_TRUE(set(object({{"flags", toven2_flags_of(false)}}), block));
    // Clearing six flags in 0xFF leaves 0xC0, because the write changes its own bits and keeps the
    // rest of the area.
    EXPECT_EQ(slice(block, 894, 898), (bytes{0xC0, 0xFF, 0xFF, 0xFF}));
    // Sets bits 0 and 5, the first and the last flag. The three bytes after this one are still
    // 0xFF from the step above, so the read must ignore them.
    block[894] = 0x01 | 0x20;
    EXPECT_EQ(get(block).at("flags"), object({{"disable_usb_check_on_boot", value(true)},
                                              {"enable_latency_test", value(false)},
                                              {"bus_message_to_android", value(false)},
                                              {"enable_pc_ethernet_comm", value(false)},
                                              {"enable_default_logger", value(false)},
                                              {"enable_default_upload", value(true)}}));
}

// Through the factory, as a device gets it: its messages go to the event manager it was made with.
TEST(toven2_settings, unnamed_switch_mode_reads_na_and_writes_back_unchanged)
{
    event_manager events;
    log_recorder log(events);
    const auto serializer = create_settings_serializer(settings_codes::toven2, &events);
    bytes block = readable_sample<toven2_settings>();
    block[790] = 0x03;
    block[791] = 0x00;

    const value tree = serializer->get(block.data(), 936);
    EXPECT_EQ(tree.at("can_switch_mode"), value("N/A"));
    EXPECT_EQ(tree.get_object().size(), 61u);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nReading can_switch_mode: \n  Invalid option: 3");
    EXPECT_EQ(log.entries[0].second, event_level::error);

    const bytes before = block;
    // The N/A in the tree leaves the field's bytes alone, so a stored option without a label
    // survives a read followed by a write instead of making the write fail.
    EXPECT_TRUE(serializer->set(tree, block.data(), 936));
    EXPECT_EQ(block, before);
}

TEST_F(toven2, unknown_switch_mode_label_stops_the_write_at_that_field)
{
    // The changed values stand on both sides of can_switch_mode at 790: those at 0 and 788 come
    // before it and must be written, those in the fields at 890 and 902 come after it and must
    // not.
    value tree = get(sample);
    tree.at("enable_performance_blast_test") = u(0x77);
    tree.at("idle_wakeup_net_enables_3") = u(0x4242);
    tree.at("can_switch_mode") = "CAN FD";
    tree.at("slave_vnet_a") = u(0x4343);
    tree.at("time_sync").at("slave_network") = u(0x44);

    bytes block = sample;
    EXPECT_FALSE(set(tree, block));
    EXPECT_EQ(block[0], 0x77);
    EXPECT_EQ(slice(block, 788, 790), (bytes{0x42, 0x42}));
    EXPECT_EQ(slice(block, 790, 936), slice(sample, 790, 936));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting can_switch_mode: \n  Invalid option: CAN FD");
}

// A refused flag keeps its bit while the other flags are written; the write then fails, so the
// fields after the flags keep their bytes.
TEST_F(toven2, refused_flag_fails_the_write_after_the_flags)
{
    value tree = get(sample);
    tree.at("flags") = toven2_flags_of(true);
    tree.at("flags").at("enable_latency_test") = "yes";
    tree.at("digital_io_threshold_ticks") = u(0x5151);

    bytes block = sample;
    // From 0x00, six true flags would give 0x3F. Bit 1 belongs to the refused enable_latency_test
    // and stays clear, so the byte ends as 0x3D.
    block[894] = 0x00;
    EXPECT_FALSE(set(tree, block));
    EXPECT_EQ(block[894], 0x3D);
    EXPECT_EQ(slice(block, 895, 936), slice(sample, 895, 936));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting flags: \n  Writing enable_latency_test: \n    Expected bool");
}

TEST_F(toven2, absent_key_keeps_its_bytes_and_the_rest_is_written)
{
    const value tree = without(get(sample), "ethernet");
    // With the bytes inverted beforehand, a field that the write skipped would read back
    // differently from the sample, so skipped and written fields can be told apart.
    const bytes flipped = complement(sample);
    bytes block = flipped;
    EXPECT_TRUE(set(tree, block));
    EXPECT_EQ(slice(block, 882, 890), slice(flipped, 882, 890));
    EXPECT_EQ(without(get(block), "ethernet"), tree);
}

// Built from the path the compiler was given for this source file, so the sources must still be
// there when the test runs. A relative path also depends on the working directory.
std::filesystem::path toven2_golden_path()
{
    return std::filesystem::path(__FILE__).parent_path() / "toven2_settings.golden.yml";
}

// Key names and value kinds are the settings files' format: a change here breaks users' files.
// ZAR_UPDATE_GOLDEN=1 rewrites the file, to be reviewed before it is committed.
TEST_F(toven2, sample_exports_as_the_reviewed_yaml)
{
    std::ostringstream out;
    out << get(sample).to_yaml() << '\n';
    if (const char* update = std::getenv("ZAR_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(toven2_golden_path()) << out.str();
        // GTEST_SKIP returns from the test, so a rewriting run does neither the comparison nor the
        // import. A second run without the variable is needed for those.
        GTEST_SKIP() << "rewrote " << toven2_golden_path();
    }
    EXPECT_EQ(out.str(), read_text(toven2_golden_path()));

    // The exported text is parsed again and written over an inverted block, so a key or a kind
    // that does not survive YAML shows as a failed write or a different read.
    value imported;
    imported.from_yaml(YAML::Load(out.str()));
    bytes block = complement(sample);
    EXPECT_TRUE(set(imported, block));
    EXPECT_EQ(get(block), get(sample));
}

} // namespace
} // namespace zar::core
