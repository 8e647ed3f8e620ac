/*
 * Runs one parameterized suite over four settings layouts, then two table tests that probe single
 * fields and failing writes. build_variants describes each layout once, and variant_named hands
 * the fixture the entry for its parameter, from which it builds a serializer that logs to a
 * recorder. Blocks go through get into a value tree and trees through set back into a block, with
 * YAML text in between for the golden tests. Writes start from complemented or zero bytes, so a
 * byte that was skipped or wrongly touched shows up.
 */
#include "core/settings/serializer_factory.hpp"
#include "core/value/value_yaml.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/core/settings/layouts/toven3_variant_tables.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/documented_layout.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/golden_yaml.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"
#include "tests/support/core/value/edge_numbers.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

// The SALK 2, TOVEN 3 FlexRay, TOVEN 3 T1S/LIN and Tramel layouts, each against its documented table.
namespace zar::core {
namespace {

using test_support::all_ones;
using test_support::read_text;
using test_support::u64_max;
using namespace zar::test_support;
using fixtures::log_recorder;

struct variant_patch {
    std::size_t offset;
    bytes stored;
    bool reads_na = false; // kept by a write of "N/A", so an import leaves it as the block held it
};

void put_patch(bytes& block, const variant_patch& p)
{
    std::copy(p.stored.begin(), p.stored.end(), block.begin() + static_cast<std::ptrdiff_t>(p.offset));
}

// How many top-level keys a read limited to size bytes must give. A key counts once its first byte
// is inside: for salk2, 914 bytes give 41 keys and 915 give 42, because network_time_sync starts
// at 914.
struct variant_length_case {
    std::uint32_t size;
    std::size_t keys;
};

// One layout and what its tests need of it.
struct variant {
    std::string name;
    settings_code code;
    std::uint32_t size;
    // A view, not a copy: the documented table must outlive the variant, which is kept until the
    // program ends.
    std::span<const documented_member> members;
    layout_table table;
    bytes sample;
    std::unique_ptr<isettings_serializer> (*make)(event_manager*);
    std::vector<variant_length_case> lengths;
    std::vector<variant_patch> golden_patches; // on the sample: what a file must show plainly
    std::string golden_file;
};

// T cannot be deduced from the arguments, so the call names it. The size, sample and serializer
// come from T, the rest is given by hand, and the tests hold one side against the other.
template <settings_struct T>
variant variant_of(std::string name, settings_code code, std::span<const documented_member> members,
                   std::vector<reserved_mask> unnamed_bits, std::vector<variant_length_case> lengths,
                   std::vector<variant_patch> golden_patches, std::string golden_file)
{
    return {std::move(name),
            code,
            sizeof(T),
            members,
            documented_layout<T>(members, std::move(unnamed_bits)),
            readable_sample<T>(),
            make_settings_serializer<T>,
            std::move(lengths),
            std::move(golden_patches),
            std::move(golden_file)};
}

// Bits 6 to 31 of the flag area belong to no flag.
std::vector<reserved_mask> flag_bits_at(std::size_t offset)
{
    // Each pair is a byte offset and a mask of bits in that byte, low byte first: 0xC0 covers bits
    // 6 and 7, and the three 0xFF bytes cover bits 8 to 31. Bits 0 to 5 are left for the six
    // flags.
    return {{offset, 0xC0}, {offset + 1, 0xFF}, {offset + 2, 0xFF}, {offset + 3, 0xFF}};
}

// Bits 0 and 63 of a little-endian 64-bit word, 0x8000000000000001: a read that drops the upper
// half or takes the word as signed gives another number.
const bytes high_and_low{0x01, 0, 0, 0, 0, 0, 0, 0x80};
// A stream with a fixed MAC address and its output interface among unnamed bits.
const bytes stream_head{0xF5, 0x2A, 0x02, 0xAB, 0xCD, 0x00, 0x00, 0x01};

std::vector<variant> build_variants()
{
    using namespace documented;
    std::vector<variant> variants;
    // The last patch holds 256 in the word at 914, which has no label and so reads as N/A; it is
    // marked so that the import test restores it first.
    variants.push_back(variant_of<salk2_settings>(
        "salk2", settings_codes::salk2, salk2_members, flag_bits_at(552),
        {{0, 0}, {1, 1}, {590, 34}, {914, 41}, {915, 42}, {918, 42}},
        {{24, all_ones}, {8, {0xFE, 0xFF}}, {674, stream_head}, {914, {0x00, 0x01, 0x00, 0x00}, true}},
        "salk2_settings.golden.yml"));
    auto flexray_bits = flag_bits_at(552);
    // The termination pack at 1120 uses 12 bits, four for each of three channels, so the upper
    // half of byte 1121 is unnamed. The patch 0x31, 0xF2 sets those bits and puts 3 in a channel,
    // where the probes below show labels for 1 and 2.
    flexray_bits.push_back({1121, 0xF0});
    variants.push_back(variant_of<toven3_flexray_settings>(
        "toven3_flexray", settings_codes::toven3_flexray, toven3_flexray_members, flexray_bits,
        {{0, 0}, {669, 39}, {1000, 51}, {1119, 54}, {1121, 55}, {1372, 59}},
        {{1102, high_and_low},
         {8, {0xFB, 0xFF}},
         {1118, {0x03, 0x00}},
         {1120, {0x31, 0xF2}, true},
         {1128, stream_head},
         {1368, {0x02, 0x00, 0x00, 0x00}}},
        "toven3_flexray_settings.golden.yml"));
    variants.push_back(variant_of<toven3_t1s_lin_settings>(
        "toven3_t1s_lin", settings_codes::toven3_t1s_lin, toven3_t1s_lin_members, flag_bits_at(552),
        {{0, 0}, {36, 9}, {37, 10}, {757, 45}, {1337, 73}, {1594, 77}},
        {{1338, all_ones}, {8, {0xFE, 0xFF}}, {6, {0x03, 0x00}, true}, {1350, stream_head}},
        "toven3_t1s_lin_settings.golden.yml"));
    // The flag area starts at 624 here and at 552 in the other three layouts. The patch 0xE1 sets
    // flag bits 0 and 5 together with the unnamed bits 6 and 7, which must not show in the YAML.
    variants.push_back(variant_of<orvix_tramel_settings>(
        "orvix_tramel", settings_codes::orvix_tramel, orvix_tramel_members, flag_bits_at(624),
        {{0, 0}, {20, 7}, {24, 7}, {25, 8}, {628, 33}, {629, 34}, {632, 34}},
        {{16, high_and_low}, {8, {0xFF, 0xFF}}, {6, {0x03, 0x00}, true}, {624, {0xE1}}},
        "orvix_tramel_settings.golden.yml"));
    return variants;
}

const std::vector<variant>& variants()
{
    static const std::vector<variant> all = build_variants();
    return all;
}

const variant& variant_named(const std::string& name)
{
    for (const variant& v : variants())
        if (v.name == name)
            return v;
    throw std::invalid_argument("no layout " + name);
}

class toven3_variant : public ::testing::TestWithParam<std::string> {
protected:
    // Members are initialized in this order: the recorder needs events, and the serializer needs
    // both layout and events, so moving one above what it uses would read an object that does not
    // exist yet.
    const variant& layout = variant_named(GetParam());
    event_manager events;
    log_recorder log{events};
    std::unique_ptr<isettings_serializer> serializer = layout.make(&events);

    value get(const bytes& block, std::uint32_t size) { return serializer->get(block.data(), size); }
    value get(const bytes& block) { return get(block, layout.size); }
    bool set(const value& tree, bytes& block) { return serializer->set(tree, block.data(), layout.size); }
};

TEST_P(toven3_variant, conforms_to_its_layout)
{
    expect_layout_conforms(*serializer, events, layout.table, layout.sample);
}

// The serializer picked by code must agree with the one built straight from the struct, in size
// and in the tree it reads. The null check is an ASSERT because the lines after it dereference the
// result.
TEST_P(toven3_variant, its_code_builds_the_layout)
{
    const auto built = create_settings_serializer(layout.code, &events);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->size(), layout.size);
    EXPECT_EQ(built->get(layout.sample.data(), layout.size), get(layout.sample));
}

TEST_P(toven3_variant, a_short_block_reads_the_keys_that_start_inside_it)
{
    for (const auto& [size, count] : layout.lengths) {
        SCOPED_TRACE(size);
        const value tree = get(layout.sample, size);
        // The keys are compared with the documented table and then counted against a number typed
        // by hand, so a row wrong in the table itself can still be caught.
        EXPECT_EQ(keys_of(tree), keys_starting_below(layout.members, size));
        EXPECT_EQ(tree.get_object().size(), count);
    }
}

// A YAML import can put a scalar where a section belongs: the write fails under that path, nothing is
// thrown, and the fields after it keep their bytes.
TEST_P(toven3_variant, a_scalar_in_place_of_a_section_fails_the_write)
{
    value tree = get(layout.sample);
    tree.at("dwcan_7") = u(3);
    const bytes flipped = complement(layout.sample);
    bytes block = flipped;
    // Starts as true so that the EXPECT_FALSE below cannot pass merely because set threw before
    // giving a result.
    bool ok = true;
    EXPECT_NO_THROW(ok = set(tree, block));
    EXPECT_FALSE(ok);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting dwcan_7: \n  zar::core::value error: Attempted to get non object value");
    const std::size_t after = member_named(layout.members, "dwcan_7")->offset + 22;
    EXPECT_EQ(slice(block, after, layout.size), slice(flipped, after, layout.size));
}

TEST_P(toven3_variant, a_stream_list_of_another_length_is_left_with_a_warning)
{
    const auto streams = member_named(layout.members, "cmp_stream_data");
    if (!streams)
        GTEST_SKIP() << "no CMP streams in this layout";
    const value stream = get(layout.sample).at("cmp_stream_data").get_array()[0];
    const bytes flipped = complement(layout.sample);
    bytes block = flipped;
    // The nine elements are copies of a valid stream, so the length is the sole thing wrong.
    // Unlike a refused scalar, this does not fail the write: set returns true and no byte changes.
    EXPECT_TRUE(set(object({{"cmp_stream_data", list(value::array_type(9, stream))}}), block));
    EXPECT_EQ(block, flipped);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first,
              "\nWriting cmp_stream_data: \n  Expected array of 10 elements, got 9: left unchanged");
    EXPECT_EQ(log.entries[0].second, event_level::warning);
}

bytes variant_golden_block(const variant& layout)
{
    bytes block = layout.sample;
    for (const variant_patch& p : layout.golden_patches)
        put_patch(block, p);
    return block;
}

std::filesystem::path variant_golden_path(const variant& layout)
{
    // The golden files are looked up beside this source through __FILE__, so the source tree must
    // be there when the test runs.
    return std::filesystem::path(__FILE__).parent_path() / layout.golden_file;
}

// Key names and value kinds are the settings files' format, and the shared TOVEN 3 page binds by these
// keys: a change here breaks users' files. ZAR_UPDATE_GOLDEN=1 rewrites the files, to be reviewed
// before they are committed.
TEST_P(toven3_variant, golden_block_exports_as_the_reviewed_yaml)
{
    std::ostringstream out;
    out << get(variant_golden_block(layout)).to_yaml() << '\n';
    if (const char* update = std::getenv("ZAR_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the test is skipped. Skipping keeps a rewriting run from counting as a comparison that
        // passed.
        std::ofstream(variant_golden_path(layout)) << out.str();
        GTEST_SKIP() << "rewrote " << variant_golden_path(layout);
    }
    EXPECT_EQ(out.str(), read_text(variant_golden_path(layout)));
}

TEST_P(toven3_variant, reviewed_yaml_imports_as_the_golden_block)
{
    value imported;
    imported.from_yaml(YAML::LoadFile(variant_golden_path(layout).string()));
    const bytes golden = variant_golden_block(layout);
    bytes block = complement(golden);
    // Writing N/A leaves a field's bytes alone, so these fields must hold the golden bytes
    // beforehand. Without this step the salk2 word at 914 would keep the complement, FF FE FF FF,
    // instead of 00 01 00 00.
    for (const variant_patch& p : layout.golden_patches)
        if (p.reads_na)
            put_patch(block, p);
    EXPECT_TRUE(set(imported, block));
    // Trees are compared instead of blocks because unnamed bits are not written and still hold the
    // complement.
    EXPECT_EQ(get(block), get(golden));
    for (const variant_patch& p : layout.golden_patches) {
        if (p.reads_na) {
            EXPECT_EQ(slice(block, p.offset, p.offset + p.stored.size()), p.stored) << "at " << p.offset;
        }
    }
}

// The names must match those in build_variants, and a layout added there is not run by the suite
// until it is listed here. The lambda turns the name into the test's suffix, where GoogleTest
// accepts letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(layouts, toven3_variant,
                         ::testing::Values("salk2", "toven3_flexray", "toven3_t1s_lin", "orvix_tramel"),
                         [](const auto& info) { return info.param; });

struct variant_probe {
    const char* layout;
    const char* key;
    std::size_t offset;
    bytes stored;
    value shown;
};

// The six flags sit in bits 0 to 5 in this order, so the probe byte 0x21 means the first and the
// last are set.
value variant_flags_of(bool usb_check_off, bool default_upload)
{
    return object({{"disable_usb_check_on_boot", value(usb_check_off)},
                   {"enable_latency_test", value(false)},
                   {"bus_message_to_android", value(false)},
                   {"enable_pc_ethernet_comm", value(false)},
                   {"enable_default_logger", value(false)},
                   {"enable_default_upload", value(default_upload)}});
}

// Fields whose place, width or kind is particular to one layout, read from a zero block and written
// into one.
const std::vector<variant_probe> variant_probes{
    {"salk2", "iso_tester_pullup_enable", 668, {0x02, 0x00}, u(2)},
    {"salk2", "can_terminations_1", 16, all_ones, u(u64_max)},
    {"salk2", "network_time_sync", 914, {0x02, 0x00, 0x00, 0x00}, "NTP Only"},
    {"toven3_flexray", "net_enables_2", 1102, high_and_low, u(0x8000000000000001)},
    {"toven3_flexray", "can_terminations_2", 1110, all_ones, u(u64_max)},
    {"toven3_flexray", "flex_mode", 1118, {0x03, 0x00}, "Two Single-Channel (1A, 2A)"},
    {"toven3_flexray",
     "flex_termination",
     1120,
     {0x21, 0x02},
     object(
         {{"channels", object({{"channel_1a", "100 Ohm"}, {"channel_1b", "2.6 kOhm"}, {"channel_2a", "2.6 kOhm"}})}})},
    {"toven3_flexray", "iso_tester_pullup_enable", 1122, {0x01, 0x00}, u(1)},
    {"toven3_flexray", "network_time_sync", 1368, {0x03, 0x00, 0x00, 0x00}, "GPS Only"},
    {"toven3_t1s_lin", "iso_tester_pullup_enable", 1336, {0x03, 0x00}, u(3)},
    {"toven3_t1s_lin", "net_enables_2", 1338, high_and_low, u(0x8000000000000001)},
    {"toven3_t1s_lin", "network_time_sync", 1590, {0x01, 0x00, 0x00, 0x00}, "Auto"},
    {"orvix_tramel", "net_enables_1", 16, high_and_low, u(0x8000000000000001)},
    {"orvix_tramel", "pwr_man_enable", 6, {0x01, 0x00}, "Power Management"},
    {"orvix_tramel", "iso15765_offset", 8, {0xFF, 0xFF}, s(-1)},
    {"orvix_tramel", "flags", 624, {0x21, 0x00, 0x00, 0x00}, variant_flags_of(true, true)},
    {"orvix_tramel",
     "time_sync",
     628,
     {0x01, 0x00, 0x02, 0x03},
     object({{"master_enable", value(true)},
             {"slave_enable", value(false)},
             {"master_network", u(2)},
             {"slave_network", u(3)}})},
};

TEST(toven3_variants, fields_read_and_write_at_their_offsets)
{
    for (const auto& [name, key, offset, stored, shown] : variant_probes) {
        SCOPED_TRACE(std::string(name) + " " + key);
        const variant& layout = variant_named(name);
        event_manager events;
        const auto serializer = layout.make(&events);
        bytes expected(layout.size, 0);
        put_patch(expected, {offset, stored});
        const value tree = serializer->get(expected.data(), layout.size);
        EXPECT_EQ(tree.at(key), shown);
        // The number's kind matters as well as its value: iso15765_offset must show FF FF as a
        // signed -1, while the 64-bit masks must stay unsigned.
        EXPECT_EQ(tree.at(key).is_unsigned(), shown.is_unsigned());

        bytes block(layout.size, 0);
        EXPECT_TRUE(serializer->set(object({{key, shown}}), block.data(), layout.size));
        EXPECT_EQ(block, expected);
    }
}

struct variant_failure_case {
    const char* layout;
    const char* key;
    value given;
    const char* message;
};

// The first field that fails ends the write: the fields before it are written, it and every field
// after it keep their bytes.
TEST(toven3_variants, a_failing_field_stops_the_write)
{
    const std::vector<variant_failure_case> cases{
        {"salk2", "pwr_man_enable", "Sleep", "\nWriting pwr_man_enable: \n  Invalid option: Sleep"},
        {"toven3_flexray", "flex_mode", u(2), "\nWriting flex_mode: \n  Invalid option: 2"},
        {"toven3_t1s_lin", "slave_vnet_a", "abc", "\nWriting slave_vnet_a: \n  Expected unsigned integer"},
        {"orvix_tramel", "net_enables_1", s(-1), "\nWriting net_enables_1: \n  Expected unsigned integer"},
    };
    for (const auto& [name, key, given, message] : cases) {
        SCOPED_TRACE(name);
        const variant& layout = variant_named(name);
        event_manager events;
        log_recorder log{events};
        const auto serializer = layout.make(&events);
        value tree = serializer->get(layout.sample.data(), layout.size);
        tree.at(key) = given;
        // Reading can log as well, so the log is emptied to make the count below speak for set
        // alone.
        log.entries.clear();

        const bytes flipped = complement(layout.sample);
        bytes block = flipped;
        EXPECT_FALSE(serializer->set(tree, block.data(), layout.size));
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].first, message);
        EXPECT_EQ(log.entries[0].second, event_level::error);

        const std::size_t at = member_named(layout.members, key)->offset;
        EXPECT_EQ(slice(block, at, layout.size), slice(flipped, at, layout.size));
        // Earlier fields are compared through a second read, because their unnamed bits still hold
        // the flipped values. Members without a name have no key in the tree and are passed over.
        const value written = serializer->get(block.data(), layout.size);
        for (const documented_member& m : layout.members) {
            if (!m.name.empty() && m.offset < at) {
                EXPECT_EQ(written.at(m.name), tree.at(m.name)) << m.name;
            }
        }
    }
}

} // namespace
} // namespace zar::core
