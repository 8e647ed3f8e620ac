#include "core/settings/layouts/teskkelder2_settings.hpp"
#include "core/settings/layouts/teskkelder3_settings.hpp"
#include "core/settings/serializer_factory.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/core/settings/layouts/teskkelder_members.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/documented_layout.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/golden_yaml.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The Tesk-Kelder 2 and Tesk-Kelder 3 blocks: the same keys and sections at different offsets.
namespace zar::core {
namespace {

using namespace zar::test_support;
using namespace zar::test_support::kelder;
using fixtures::log_recorder;

static_assert(field_list_matches<teskkelder2_settings>(kelder2_members),
              "teskkelder2_settings differs from its documented layout");
static_assert(field_list_matches<teskkelder3_settings>(kelder3_members),
              "teskkelder3_settings differs from its documented layout");

// What the table-driven tests need of one model, reached through the factory's interface.
struct kelder_model {
    const char* name;
    settings_code code;
    std::uint32_t size;
    std::size_t (*offset)(std::string_view key);
    bytes (*sample)();
    const char* golden_file;
};

const kelder_model kelder2{"Kelder 2",
                           settings_codes::teskkelder2,
                           742,
                           [](std::string_view key) { return offset_of(kelder2_members, key); },
                           readable_sample<teskkelder2_settings>,
                           "teskkelder2_settings.golden.yml"};
const kelder_model kelder3{"Kelder 3",
                           settings_codes::teskkelder3,
                           918,
                           [](std::string_view key) { return offset_of(kelder3_members, key); },
                           readable_sample<teskkelder3_settings>,
                           "teskkelder3_settings.golden.yml"};
const kelder_model* const kelder_models[]{&kelder2, &kelder3};

// A serializer of one model with the messages it logs.
struct kelder_block {
    explicit kelder_block(const kelder_model& model) : model(model) {}

    value get(const bytes& block) { return serializer->get(block.data(), model.size); }
    bool set(const value& tree, bytes& block) { return serializer->set(tree, block.data(), model.size); }

    const kelder_model& model;
    event_manager events;
    log_recorder log{events};
    std::unique_ptr<isettings_serializer> serializer = create_settings_serializer(model.code, &events);
};

TEST(teskkelder_settings, each_layout_conforms)
{
    expect_layout_conforms<teskkelder2_settings>(
        documented_layout<teskkelder2_settings>(kelder2_members, flag_reserved_bits()),
        readable_sample<teskkelder2_settings>());
    expect_layout_conforms<teskkelder3_settings>(
        documented_layout<teskkelder3_settings>(kelder3_members, flag_reserved_bits()),
        readable_sample<teskkelder3_settings>());
}

TEST(teskkelder_settings, codes_6_and_7_build_their_layouts)
{
    event_manager events;
    const bytes block2 = readable_sample<teskkelder2_settings>();
    const bytes block3 = readable_sample<teskkelder3_settings>();
    EXPECT_EQ(kelder_block(kelder2).get(block2),
              settings_serializer<teskkelder2_settings>(&events).get(block2.data(), 742));
    EXPECT_EQ(kelder_block(kelder3).get(block3),
              settings_serializer<teskkelder3_settings>(&events).get(block3.data(), 918));
    EXPECT_EQ(kelder_block(kelder2).serializer->size(), 742u);
    EXPECT_EQ(kelder_block(kelder3).serializer->size(), 918u);
}

struct kelder_probe {
    const char* key;
    bytes stored;
    value shown;
};

// Fields whose width, sign or bits are particular to these blocks, at each block's own offset, read
// from a zero block and written into one. Bit 0 of the flags is the latency test, bit 1 the USB check.
TEST(teskkelder_settings, fields_read_and_write_at_each_blocks_offsets)
{
    const std::vector<kelder_probe> probes{
        {"ecu_id", {0x78, 0x56, 0x34, 0x12}, u(0x12345678)},
        {"flags", {0x01}, object({{"enable_latency_test", value(true)}, {"disable_usb_check_on_boot", value(false)}})},
        {"flags", {0x02}, object({{"enable_latency_test", value(false)}, {"disable_usb_check_on_boot", value(true)}})},
        {"net_enables_1", {0x01, 0x02}, u(513)},
        {"net_enables_2", {0x01, 0x02}, u(513)},
        {"can_terminations", {0, 0, 0, 0, 0, 0, 0, 0x80}, u(0x8000000000000000)},
        {"iso15765_offset", {0xFE, 0xFF}, s(-2)},
        {"pwr_man_enable", {0x02, 0x00}, "Instant Wakeup"},
    };
    for (const kelder_model* model : kelder_models) {
        kelder_block serializer(*model);
        for (const auto& [key, stored, shown] : probes) {
            SCOPED_TRACE(std::string(model->name) + " " + key);
            bytes expected(model->size, 0);
            put(expected, model->offset(key), stored);
            EXPECT_EQ(serializer.get(expected).at(key), shown);

            bytes block(model->size, 0);
            EXPECT_TRUE(serializer.set(object({{key, shown}}), block));
            EXPECT_EQ(block, expected);
        }
    }
}

TEST(teskkelder_settings, an_unnamed_power_mode_reads_na_and_writes_back_unchanged)
{
    for (const kelder_model* model : kelder_models) {
        SCOPED_TRACE(model->name);
        kelder_block serializer(*model);
        bytes block = model->sample();
        put(block, model->offset("pwr_man_enable"), {0x03, 0x00});
        const value tree = serializer.get(block);
        EXPECT_EQ(tree.at("pwr_man_enable"), value("N/A"));
        ASSERT_EQ(serializer.log.entries.size(), 1u);
        EXPECT_EQ(serializer.log.entries[0].first, "\nReading pwr_man_enable: \n  Invalid option: 3");
        const bytes before = block;
        EXPECT_TRUE(serializer.set(tree, block));
        EXPECT_EQ(block, before);
    }
}

// A wrong label deep in the port section stops the whole write there: what comes before is written,
// the port's later fields and every later key keep their bytes.
TEST(teskkelder_settings, a_bad_port_mode_stops_the_write_at_the_port)
{
    for (const kelder_model* model : kelder_models) {
        SCOPED_TRACE(model->name);
        kelder_block serializer(*model);
        const bytes sample = model->sample();
        value tree = serializer.get(sample);
        tree.at("ae_1").at("mode") = "master";
        const bytes flipped = complement(sample);
        bytes block = flipped;
        EXPECT_FALSE(serializer.set(tree, block));
        ASSERT_EQ(serializer.log.entries.size(), 1u);
        EXPECT_EQ(serializer.log.entries[0].first, "\nWriting ae_1: \n  Writing mode: \n    Invalid option: master");
        const std::size_t port = model->offset("ae_1");
        EXPECT_EQ(serializer.get(block).at("eth_t1"), serializer.get(sample).at("eth_t1"));
        EXPECT_EQ(slice(block, port, model->size), slice(flipped, port, model->size));
    }
}

TEST(teskkelder_settings, a_stream_list_of_another_length_is_left_with_a_warning)
{
    for (const kelder_model* model : kelder_models) {
        SCOPED_TRACE(model->name);
        kelder_block serializer(*model);
        const bytes sample = model->sample();
        const value stream = serializer.get(sample).at("cmp_stream_data").get_array()[0];
        const bytes flipped = complement(sample);
        bytes block = flipped;
        EXPECT_TRUE(serializer.set(object({{"cmp_stream_data", list(value::array_type(9, stream))}}), block));
        EXPECT_EQ(block, flipped);
        ASSERT_EQ(serializer.log.entries.size(), 1u);
        EXPECT_EQ(serializer.log.entries[0].first,
                  "\nWriting cmp_stream_data: \n  Expected array of 10 elements, got 9: left unchanged");
    }
}

// A Kelder 2 tree holds no key of T1S ports 3 to 6: written into a Kelder 3 block, each of its keys
// lands at the Kelder 3 offset and the other ports keep their bytes.
TEST(teskkelder_settings, a_kelder2_tree_lands_at_kelder3_offsets)
{
    kelder_block from(kelder2);
    kelder_block to(kelder3);
    const value tree = from.get(kelder2.sample());
    const bytes flipped = complement(kelder3.sample());
    bytes block = flipped;
    EXPECT_TRUE(to.set(tree, block));
    const value written = to.get(block);
    for (const auto& [key, member] : tree.get_object()) {
        SCOPED_TRACE(key);
        EXPECT_EQ(written.at(key), member);
    }
    EXPECT_EQ(slice(block, 568, 570), slice(kelder2.sample(), 456, 458)); // lin_1
    EXPECT_EQ(slice(block, 456, 568), slice(flipped, 456, 568));          // ports 3 to 6
    EXPECT_EQ(slice(block, 610, 674), slice(flipped, 610, 674));          // their extensions
}

TEST(teskkelder_settings, bytes_180_to_187_are_terminations_in_one_block_and_enables_in_the_other)
{
    bytes block(918, 0);
    put(block, 180, {0x01, 0x02});
    EXPECT_EQ(kelder_block(kelder2).get(block).at("can_terminations"), u(513));
    EXPECT_EQ(kelder_block(kelder3).get(block).at("net_enables_2"), u(513));
    EXPECT_EQ(kelder_block(kelder3).get(block).at("can_terminations"), u(0));
}

// The sample with what a file must show plainly: a negative offset, an unnamed power mode and the
// port's spoofing address.
bytes kelder_golden_block(const kelder_model& model)
{
    bytes block = model.sample();
    put(block, model.offset("iso15765_offset"), {0xFE, 0xFF});
    put(block, model.offset("pwr_man_enable"), {0x03, 0x00});
    put(block, model.offset("ae_1") + 8, {0x02, 0x00, 0x5A, 0x0A, 0xB0, 0xFF});
    return block;
}

std::filesystem::path kelder_golden_path(const kelder_model& model)
{
    return std::filesystem::path(__FILE__).parent_path() / model.golden_file;
}

TEST(teskkelder_settings, golden_blocks_export_as_the_reviewed_yaml)
{
    for (const kelder_model* model : kelder_models) {
        SCOPED_TRACE(model->name);
        expect_golden_yaml(kelder_block(*model).get(kelder_golden_block(*model)), kelder_golden_path(*model));
    }
}

TEST(teskkelder_settings, reviewed_yaml_imports_as_the_golden_blocks)
{
    for (const kelder_model* model : kelder_models) {
        SCOPED_TRACE(model->name);
        kelder_block serializer(*model);
        const bytes golden = kelder_golden_block(*model);
        bytes block = complement(golden);
        put(block, model->offset("pwr_man_enable"), {0x03, 0x00}); // "N/A" keeps what the block holds
        EXPECT_TRUE(serializer.set(load_golden_yaml(kelder_golden_path(*model)), block));
        EXPECT_EQ(serializer.get(block), serializer.get(golden));
    }
}

} // namespace
} // namespace zar::core
