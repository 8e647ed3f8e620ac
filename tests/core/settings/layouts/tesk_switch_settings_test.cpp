/*
 * Checks that three settings codes read and write their blocks as the tables of documented members
 * say. Tests common to the models loop over the switch_model constants and build a switch_block
 * for one, which creates the serializer by its code and records what it logs, so messages can be
 * counted and compared. Tests of one layout's own fields use its settings type directly. Writes
 * start mostly from a zero block, where a stray byte shows, or from the complement of a sample,
 * where a byte left unwritten shows.
 */
#include "core/settings/layouts/teskhadrel_settings.hpp"
#include "core/settings/layouts/tesknorrel_settings.hpp"
#include "core/settings/serializer_factory.hpp"
#include "tests/core/settings/layouts/layout_checks.hpp"
#include "tests/core/settings/layouts/tesk_switch_members.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/documented_layout.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The Tesk-Norrel (and NorrelXL) and Tesk-Hadrel blocks: the same first 288 bytes, then each its own
// switch section.
namespace zar::core {
namespace {

using test_support::repeated;
using namespace zar::test_support;
using namespace zar::test_support::tesk_switch;
using namespace layout_checks;

// A field list that no longer agrees with its table stops the build here, so the offsets taken
// from the tables below can be relied on at run time.
static_assert(field_list_matches<tesknorrel_settings>(norrel_members));
static_assert(field_list_matches<teskhadrel_settings>(hadrel_members));

// What the table-driven tests need of one model, reached through the factory's interface.
struct switch_model {
    const char* name;
    settings_code code;
    // The length passed to every get and set of a switch_block. It also tells the two layouts
    // apart in codes_build_their_layouts, where 400 selects the Norrel type.
    std::uint32_t size;
    // A plain function pointer, because the two tables are arrays of different lengths and so of
    // different types. The lambdas below capture nothing, which is what lets them convert to it.
    std::size_t (*offset)(std::string_view key);
    bytes (*sample)();
};

const switch_model norrel{"Norrel", settings_codes::tesknorrel, 400,
                          [](std::string_view key) { return offset_of(norrel_members, key); },
                          readable_sample<tesknorrel_settings>};
// Differs from the entry above in name and code alone: table, size and sample are the Norrel's.
const switch_model norrel_xl{"NorrelXL", settings_codes::tesknorrel_xl, 400,
                             [](std::string_view key) { return offset_of(norrel_members, key); },
                             readable_sample<tesknorrel_settings>};
const switch_model hadrel{"Hadrel", settings_codes::teskhadrel, 348,
                          [](std::string_view key) { return offset_of(hadrel_members, key); },
                          readable_sample<teskhadrel_settings>};
// Holds pointers rather than copies because some tests recognise the Hadrel by comparing addresses
// with &hadrel.
const switch_model* const switch_models[]{&norrel, &norrel_xl, &hadrel};

// A serializer of one model with the messages it logs.
struct switch_block {
    explicit switch_block(const switch_model& model) : model(model) {}

    // The length comes from the model and not from the block, so the caller must pass a block of
    // at least model.size bytes.
    value get(const bytes& block) { return serializer->get(block.data(), model.size); }
    bool set(const value& tree, bytes& block) { return serializer->set(tree, block.data(), model.size); }

    // Kept as a reference, so the model must outlive this object. The constants above do.
    const switch_model& model;
    // Declared before log and serializer because both are initialised from it. Members are built
    // in this order and destroyed in reverse, so the events also outlive their two users.
    event_manager events;
    log_recorder log{events};
    std::unique_ptr<isettings_serializer> serializer = create_settings_serializer(model.code, &events);
};

TEST(tesk_switch_settings, layouts_conform)
{
    {
        SCOPED_TRACE("Norrel");
        // The mask 0xFC marks bits 2 to 7 of byte 284 as belonging to no member, which leaves bits
        // 0 and 1 for the two named flags.
        expect_layout_conforms<tesknorrel_settings>(
            documented_layout<tesknorrel_settings>(norrel_members, unnamed_flag_bits(284, 0xFC)),
            readable_sample<tesknorrel_settings>());
    }
    {
        SCOPED_TRACE("Hadrel");
        // Here the mask is 0xF8, since bit 2 has a name on this model and bits 3 to 7 are the
        // unnamed ones.
        expect_layout_conforms<teskhadrel_settings>(
            documented_layout<teskhadrel_settings>(hadrel_members, unnamed_flag_bits(284, 0xF8)),
            readable_sample<teskhadrel_settings>());
    }
}

TEST(tesk_switch_settings, codes_build_their_layouts)
{
    event_manager events;
    for (const switch_model* model : switch_models) {
        SCOPED_TRACE(model->name);
        switch_block serializer(*model);
        // An assertion that ends the test, because the next lines dereference the pointer.
        ASSERT_NE(serializer.serializer, nullptr);
        EXPECT_EQ(serializer.serializer->size(), model->size);
        const bytes sample = model->sample();
        // The expected tree is read through the settings type itself, without the factory. A code
        // tied to the wrong layout would give another tree or another size.
        const value expected = model->size == 400 ? read_as<tesknorrel_settings>(&events, sample)
                                                  : read_as<teskhadrel_settings>(&events, sample);
        EXPECT_EQ(serializer.get(sample), expected);
    }
}

// The NorrelXL's code gives the Norrel's layout: one block reads and writes alike under both.
TEST(tesk_switch_settings, norrel_and_norrel_xl_treat_a_block_alike)
{
    switch_block small(norrel);
    switch_block xl(norrel_xl);
    // A pattern rather than a sample, so fields may hold values with no label. The two logs are
    // compared as well as the trees, since a message must not depend on which code built the
    // serializer.
    const bytes sample = patterned_block(400);
    EXPECT_EQ(small.get(sample), xl.get(sample));
    EXPECT_EQ(small.log.entries, xl.log.entries);
    const value tree = small.get(norrel.sample());
    // Both writes start from identical bytes that are not the sample's, so a byte written under
    // one code and skipped under the other makes the blocks differ.
    bytes one = complement(norrel.sample());
    bytes other = one;
    EXPECT_TRUE(small.set(tree, one));
    EXPECT_TRUE(xl.set(tree, other));
    EXPECT_EQ(one, other);
}

TEST(tesk_switch_settings, a_short_block_reads_the_keys_that_start_inside_it)
{
    // The pairs are block length and number of keys. A key counts as soon as its first byte is
    // inside: at 285 the flags at 284 are read although three of their four bytes are cut off,
    // which gives 21. At 90 the K-line section, which starts exactly there, is left out, which
    // gives 17. Entries without a name are not counted.
    expect_keys_by_length<tesknorrel_settings>(norrel_members, {{400, 25}, {285, 21}, {90, 17}, {1, 1}, {0, 0}});
    expect_keys_by_length<teskhadrel_settings>(hadrel_members, {{348, 23}, {332, 22}, {285, 21}, {100, 18}, {90, 17}});
}

// The first 288 bytes mean the same to both models, but for the name of the word at 82 and the
// Hadrel's third flag.
TEST(tesk_switch_settings, norrel_and_hadrel_read_their_shared_bytes_alike)
{
    bytes hadrel_block = hadrel.sample();
    const bytes norrel_block = norrel.sample();
    // Copies the Norrel's first 288 bytes over the Hadrel's, so both serializers see the same
    // input and any difference comes from the layouts.
    put(hadrel_block, 0, slice(norrel_block, 0, 288));
    switch_block from_norrel(norrel);
    switch_block from_hadrel(hadrel);
    const value norrel_tree = from_norrel.get(norrel_block);
    const value hadrel_tree = from_hadrel.get(hadrel_block);
    std::size_t compared = 0;
    for (const auto& m : norrel_members) {
        // Entries without a name have no key to look up, and from 288 on the two layouts part.
        if (m.name.empty() || m.offset >= 288)
            continue;
        SCOPED_TRACE(std::string(m.name));
        const std::string key(m.name);
        if (key == "iso9141_reserved_1") {
            EXPECT_FALSE(hadrel_tree.contains(key));
            EXPECT_EQ(hadrel_tree.at("iso9141_reserved"), norrel_tree.at(key));
        } else if (key == "flags") {
            value::object_type flags = hadrel_tree.at(key).get_object();
            // The erase must report one removed entry, which proves that the Hadrel does show the
            // third flag. What remains must equal the Norrel's two flags.
            EXPECT_EQ(flags.erase("enable_pc_ethernet_com"), 1u);
            EXPECT_EQ(object(std::move(flags)), norrel_tree.at(key));
        } else {
            EXPECT_EQ(hadrel_tree.at(key), norrel_tree.at(key));
        }
        ++compared;
    }
    // Guards against a loop that skips too much: 24 entries start below 288 and three of them have
    // no name, so 21 must have been compared.
    EXPECT_EQ(compared, 21u);
    EXPECT_FALSE(norrel_tree.contains("iso9141_reserved"));
}

// Bit 0 is the USB check and bit 1 the latency test on both; bit 2 is the Hadrel's alone.
TEST(tesk_switch_settings, flag_bits_read_and_write_at_their_places)
{
    expect_probes<tesknorrel_settings>({
        {"flags",
         284,
         {0x02},
         object({{"disable_usb_check_on_boot", value(false)}, {"enable_latency_test", value(true)}})},
    });
    expect_probes<teskhadrel_settings>({
        {"flags",
         284,
         {0x04},
         object({{"disable_usb_check_on_boot", value(false)},
                 {"enable_latency_test", value(false)},
                 {"enable_pc_ethernet_com", value(true)}})},
        {"flags",
         284,
         {0x01},
         object({{"disable_usb_check_on_boot", value(true)},
                 {"enable_latency_test", value(false)},
                 {"enable_pc_ethernet_com", value(false)}})},
    });
    harness<tesknorrel_settings> h;
    bytes block(400, 0);
    // Sets bits 2 to 7, the ones without a name on this model, so neither named flag may read as
    // true.
    block[284] = 0xFC;
    EXPECT_EQ(h.get(block).at("flags"),
              object({{"disable_usb_check_on_boot", value(false)}, {"enable_latency_test", value(false)}}));
    EXPECT_TRUE(h.set(
        object({{"flags", object({{"disable_usb_check_on_boot", value(true)}, {"enable_latency_test", value(true)}})}}),
        block));
    // The write adds bits 0 and 1 to the 0xFC already there. A write that cleared the unnamed bits
    // would leave 0x03.
    EXPECT_EQ(block[284], 0xFF);
    // Bit 2 alone is set before the write. Setting bit 1 must then give 0x04 + 0x02 = 0x06.
    block[284] = 0x04;
    EXPECT_TRUE(h.set(object({{"flags", object({{"disable_usb_check_on_boot", value(false)},
                                                {"enable_latency_test", value(true)}})}}),
                      block));
    EXPECT_EQ(block[284], 0x06); // the Hadrel's bit 2 is no Norrel member
}

// The offset is signed on both models; the power mode counts both of its bytes.
TEST(tesk_switch_settings, shared_fields_read_and_write_at_their_offsets)
{
    for (const switch_model* model : switch_models) {
        SCOPED_TRACE(model->name);
        switch_block serializer(*model);
        // Stored bytes are little-endian. For can_terminations_1 the 0x21 at 62 is the lowest byte
        // and the 0x80 at 69 the highest. E5 F9 is the word 0xF9E5, or 63973, which as a signed
        // 16-bit value is 63973 - 65536 = -1563.
        const std::vector<probe> probes{
            {"can_terminations_1", 62, {0x21, 0, 0, 0, 0, 0, 0, 0x80}, u(0x8000000000000021)},
            {"pwr_man_timeout", 72, {0x78, 0x56, 0x34, 0x12}, u(0x12345678)},
            {"iso15765_offset", 80, {0xFF, 0xFF}, s(-1)},
            {"iso15765_offset", 80, {0xE5, 0xF9}, s(-1563)},
            {"iso_tester_pullup_enable", 84, {0x01, 0x00}, u(1)},
            {"iso_parity", 86, {0x02, 0x00}, "Odd"},
            {"iso_enable_tester_resistor", 88, {0x01}, value(true)},
        };
        // Each probe is tried in both directions. The tree written holds a single key, so
        // comparing the whole block also shows that keys missing from the tree leave their bytes
        // alone.
        for (const auto& [key, offset, stored, shown] : probes) {
            SCOPED_TRACE(key);
            bytes expected(model->size, 0);
            put(expected, offset, stored);
            EXPECT_EQ(serializer.get(expected).at(key), shown);
            bytes block(model->size, 0);
            EXPECT_TRUE(serializer.set(object({{key, shown}}), block));
            EXPECT_EQ(block, expected);
        }
    }
}

TEST(tesk_switch_settings, values_convert_by_the_fields_width_and_kind)
{
    for (const switch_model* model : switch_models) {
        SCOPED_TRACE(model->name);
        switch_block serializer(*model);
        bytes block(model->size, 0);
        // A number too wide for its field is cut, not refused: 70000 is 0x11170, and its low 16
        // bits, 0x1170, are stored as 70 11. The 2 becomes true and is stored as 1. Byte 79
        // between them has no name and stays 0.
        EXPECT_TRUE(serializer.set(object({{"iso15765_offset", u(70000)}, {"enable_network_on_boot", u(2)}}), block));
        EXPECT_EQ(slice(block, 78, 82), (bytes{0x01, 0x00, 0x70, 0x11}));
        // A value of the wrong kind does fail: a bool is no integer and a string is no bool.
        EXPECT_FALSE(serializer.set(object({{"iso15765_offset", value(true)}}), block));
        EXPECT_FALSE(serializer.set(object({{"enable_network_on_boot", "yes"}}), block));
        EXPECT_EQ(slice(block, 78, 82), (bytes{0x01, 0x00, 0x70, 0x11}));
        // Two entries for two failures, so the cut value and the converted 2 above were accepted
        // without a message.
        ASSERT_EQ(serializer.log.entries.size(), 2u);
        EXPECT_EQ(serializer.log.entries[0].first, "\nWriting iso15765_offset: \n  Expected signed integer");
        EXPECT_EQ(serializer.log.entries[1].first, "\nWriting enable_network_on_boot: \n  Expected bool");
    }
}

TEST(tesk_switch_settings, unnamed_options_read_na_and_are_kept)
{
    for (const switch_model* model : switch_models) {
        SCOPED_TRACE(model->name);
        // Both fields are two-byte options for which 3 has no label.
        const std::vector<std::pair<std::size_t, std::string>> cases{
            {76, "\nReading pwr_man_enable: \n  Invalid option: 3"},
            {86, "\nReading iso_parity: \n  Invalid option: 3"},
        };
        for (const auto& [offset, message] : cases) {
            // Built anew for each case so that the log starts empty and the count of one below
            // holds.
            switch_block serializer(*model);
            bytes block = model->sample();
            put(block, offset, {0x03, 0x00});
            const value tree = serializer.get(block);
            ASSERT_EQ(serializer.log.entries.size(), 1u);
            EXPECT_EQ(serializer.log.entries[0].first, message);
            const bytes before = block;
            // The tree now holds "N/A" for this field. Writing it back must succeed and keep the 3
            // in the block, or reading and saving a block would lose a value that has no label.
            EXPECT_TRUE(serializer.set(tree, block));
            EXPECT_EQ(block, before);
        }
        switch_block serializer(*model);
        bytes block = model->sample();
        // The low byte is 0 and the high byte 1, so a read of the low byte alone would see 0. The
        // message must name 256.
        put(block, 76, {0x00, 0x01});
        EXPECT_EQ(serializer.get(block).at("pwr_man_enable"), value("N/A"));
        ASSERT_EQ(serializer.log.entries.size(), 1u);
        EXPECT_EQ(serializer.log.entries[0].first, "\nReading pwr_man_enable: \n  Invalid option: 256");
    }
}

struct stop_case {
    const char* what;
    // Spoils one value in a tree read from the sample, so everything before that value can still
    // be written.
    void (*change)(value& tree);
    // The offset of the first byte that the failed write must not have reached.
    std::size_t untouched_from;
    const char* message;
};

// The keys before the failing one are written, the bytes from `untouched_from` on keep theirs.
TEST(tesk_switch_settings, a_failing_field_stops_the_write_there)
{
    // The port mode case fails inside a section: modes take one byte per port from 288 on, so
    // ports 0 to 4 are written and the bytes from 293 on are not. The scalar case fails before any
    // byte of the section is written, so its limit is 288 itself.
    const std::vector<stop_case> cases{
        {"negative terminations", [](value& tree) { tree.at("can_terminations_1") = s(-1); }, 62,
         "\nWriting can_terminations_1: \n  Expected unsigned integer"},
        {"a parity the table lacks", [](value& tree) { tree.at("iso_parity") = "Mark"; }, 86,
         "\nWriting iso_parity: \n  Invalid option: Mark"},
        {"a port mode that is no label",
         [](value& tree) { tree.at("switch_settings").at("phy_mode").get_array()[5] = "Primary"; }, 288 + 5,
         "\nWriting switch_settings: \n  Writing phy_mode: \n    Writing array index 5: \n      Invalid option: Primary"},
        {"a scalar for the switch", [](value& tree) { tree.at("switch_settings") = u(1); }, 288,
         "\nWriting switch_settings: \n  zar::core::value error: Attempted to get non object value"},
    };
    for (const switch_model* model : switch_models) {
        for (const auto& [what, change, untouched_from, message] : cases) {
            SCOPED_TRACE(std::string(model->name) + " " + what);
            switch_block serializer(*model);
            const bytes sample = model->sample();
            const bytes flipped = complement(sample);
            value tree = serializer.get(sample);
            change(tree);
            bytes block = flipped;
            // Starts as true so that a call that throws, and so assigns nothing, also fails the
            // check that follows.
            bool ok = true;
            EXPECT_NO_THROW(ok = serializer.set(tree, block));
            EXPECT_FALSE(ok);
            ASSERT_EQ(serializer.log.entries.size(), 1u);
            EXPECT_EQ(serializer.log.entries[0].first, message);
            EXPECT_EQ(slice(block, untouched_from, model->size), slice(flipped, untouched_from, model->size));
            // Read after the log was checked, because the bytes left flipped may log messages of
            // their own. The two keys compared end at 24 and 56, before the earliest failure at
            // 62.
            const value written = serializer.get(block);
            EXPECT_EQ(written.at("dwcan_1"), tree.at("dwcan_1"));
            EXPECT_EQ(written.at("lin_1"), tree.at("lin_1"));
        }
    }
}

// A switch list of the wrong length is left with a warning and the write goes on to the next key.
TEST(tesk_switch_settings, a_port_list_of_another_length_is_left_with_a_warning)
{
    struct length_case {
        const switch_model* model;
        std::size_t length;
        const char* warning;
    };
    // Lengths one below and one above the right one, so neither a short nor a long list may be
    // written in part.
    const std::vector<length_case> cases{
        {&norrel, 17, "Expected array of 18 elements, got 17: left unchanged"},
        {&norrel_xl, 19, "Expected array of 18 elements, got 19: left unchanged"},
        {&hadrel, 7, "Expected array of 8 elements, got 7: left unchanged"},
        {&hadrel, 9, "Expected array of 8 elements, got 9: left unchanged"},
    };
    for (const auto& [model, length, warning] : cases) {
        SCOPED_TRACE(std::string(model->name) + " " + std::to_string(length));
        switch_block serializer(*model);
        const bytes sample = model->sample();
        const bytes flipped = complement(sample);
        value tree = serializer.get(sample);
        // The replacement entries are valid labels, so the length is the sole reason for the
        // message.
        tree.at("switch_settings").at("phy_mode") = repeated("Slave", length);
        bytes block = flipped;
        EXPECT_TRUE(serializer.set(tree, block));
        ASSERT_EQ(serializer.log.entries.size(), 1u);
        EXPECT_EQ(serializer.log.entries[0].first,
                  std::string("\nWriting switch_settings: \n  Writing phy_mode: \n    ") + warning);
        EXPECT_EQ(serializer.log.entries[0].second, event_level::warning);
        // The modes keep their bytes; the enables after them and the next key are written.
        const std::size_t modes = model->offset("switch_settings");
        // Ports per model, one byte each. On the Norrel the modes fill 288 to 305 and the enables
        // 306 to 323; on the Hadrel they fill 288 to 295 and 296 to 303.
        const std::size_t count = model == &hadrel ? 8 : 18;
        EXPECT_EQ(slice(block, modes, modes + count), slice(flipped, modes, modes + count));
        EXPECT_EQ(slice(block, modes + count, modes + 2 * count), slice(sample, modes + count, modes + 2 * count));
        // The two layouts spell this key differently, with and without the underscore.
        const char* after_switch = model == &hadrel ? "ethernet_2" : "ethernet2";
        EXPECT_EQ(serializer.get(block).at(after_switch), tree.at(after_switch));
    }
    switch_block serializer(norrel);
    bytes block(400, 0);
    // The counterpart with the right length: 18 entries are accepted, and the last lands in byte
    // 305, the end of the mode array.
    value::array_type roles(18, value("Auto"));
    roles[17] = "Slave";
    EXPECT_TRUE(serializer.set(object({{"switch_settings", object({{"phy_mode", list(roles)}})}}), block));
    EXPECT_EQ(block[288 + 17], 0x02);
}

// The Hadrel's switch: the spoofing switch at 308 before its address at 309, and the gPTP
// parameters at 316 with their signed intervals.
TEST(tesk_switch_settings, hadrel_switch_fields_lie_at_their_block_offsets)
{
    harness<teskhadrel_settings> h;
    bytes block(348, 0);
    // The tree comes from a zero block, so writing it whole puts zeros back everywhere except in
    // the fields changed below.
    value tree = h.get(block);
    value& section = tree.at("switch_settings");
    section.at("spoof_enable") = value(true);
    section.at("spoof_addr") = "02:00:5a:0a:b0:ff";
    section.at("ptp_params").at("neighbor_prop_delay") = u(10000);
    // 200 is 0xC8. The field is one signed byte, so it reads back as 200 - 256 = -56.
    section.at("ptp_params").at("init_log_sync_interval") = u(200);
    EXPECT_TRUE(h.set(tree, block));
    bytes expected(348, 0);
    put(expected, 308, {0x01, 0x02, 0x00, 0x5A, 0x0A, 0xB0, 0xFF});
    // 10000 is 0x2710, stored in four bytes with the lowest first.
    put(expected, 316, {0x10, 0x27, 0x00, 0x00});
    expected[321] = 0xC8;
    EXPECT_EQ(block, expected);
    EXPECT_EQ(h.get(block).at("switch_settings").at("ptp_params").at("init_log_sync_interval"), s(-56));
}

// The Norrel's four port arrays lie 18 bytes apart from 288 on, then the spoofing address and switch.
TEST(tesk_switch_settings, norrel_switch_fields_lie_at_their_block_offsets)
{
    harness<tesknorrel_settings> h;
    bytes block(400, 0);
    value tree = h.get(block);
    value& section = tree.at("switch_settings");
    // Each array gets a value at a different port, so two arrays swapped or shifted would put it
    // in the wrong byte. Array k starts at 288 + 18k and gets port k, which gives 288, 307, 326
    // and 345. The fourth array ends at 360, where the address begins.
    section.at("phy_mode").get_array()[0] = "Master";
    section.at("phy_enable").get_array()[1] = value(true);
    section.at("phy_speed").get_array()[2] = "Auto";
    section.at("legacy_mode").get_array()[3] = "Legacy";
    section.at("spoof_addr") = "02:00:5a:0a:b0:ff";
    section.at("spoof_enable") = value(true);
    EXPECT_TRUE(h.set(tree, block));
    bytes expected(400, 0);
    expected[288] = 0x01;
    expected[307] = 0x01;
    expected[326] = 0x03;
    expected[345] = 0x01;
    put(expected, 360, {0x02, 0x00, 0x5A, 0x0A, 0xB0, 0xFF, 0x01});
    EXPECT_EQ(block, expected);
}

// The samples with what a file must show plainly: a negative offset, an unnamed power mode, a
// spoofing address and negative gPTP intervals on the Hadrel.
bytes switch_golden_block(const switch_model& model)
{
    bytes block = model.sample();
    // FE FF is -2 as a signed word. The 3 put at 76 has no label and so exports as "N/A".
    put(block, 80, {0xFE, 0xFF});
    put(block, 76, {0x03, 0x00});
    // Compares addresses, so the caller must pass the hadrel constant itself. A copy would get the
    // Norrel's bytes.
    if (&model == &hadrel) {
        put(block, 309, {0x02, 0x00, 0x5A, 0x0A, 0xB0, 0xFF});
        // As signed bytes these are -3 and -2.
        put(block, 320, {0xFD, 0xFE});
    } else {
        put(block, 360, {0x02, 0x00, 0x5A, 0x0A, 0xB0, 0xFF});
    }
    return block;
}

TEST(tesk_switch_settings, golden_blocks_export_and_import_as_the_reviewed_yaml)
{
    struct golden_case {
        const switch_model* model;
        const char* file;
    };
    for (const auto& [model, file] : {golden_case{&norrel, "tesknorrel_settings.golden.yml"},
                                      golden_case{&hadrel, "teskhadrel_settings.golden.yml"}}) {
        SCOPED_TRACE(file);
        switch_block serializer(*model);
        const bytes golden = switch_golden_block(*model);
        expect_golden_yaml(serializer.get(golden), golden_path(file));
        // Starting from the complement means a field missing from the file would keep a wrong
        // value and show in the comparison.
        bytes block = complement(golden);
        put(block, 76, {0x03, 0x00}); // "N/A" keeps what the block holds
        EXPECT_TRUE(serializer.set(load_golden_yaml(golden_path(file)), block));
        // Trees are compared and not blocks, because bytes without a key, such as byte 1, are not
        // in the file and keep their flipped values.
        EXPECT_EQ(serializer.get(block), serializer.get(golden));
    }
}

} // namespace
} // namespace zar::core
