/*
 * Checks the SFP profile blocks: a 6-byte T1 profile holding only a PHY section, and a 22-byte T1S
 * profile holding the same PHY section followed by 16 bytes of T1S settings. The member tables
 * give offsets inside their own section, so a T1S field lies at 6 plus its table offset in the
 * whole block. Because both profiles begin with the PHY, a T1 block can be read and written
 * through the T1S serializer that the factory builds, provided the length passed is 6. The
 * remaining tests cover labels, conversions, warnings, failed writes and the YAML round trip.
 */
#include "core/settings/layouts/sfp_profile_settings.hpp"
#include "core/settings/serializer_factory.hpp"
#include "tests/core/settings/layouts/layout_checks.hpp"
#include "tests/support/core/settings/block_edits.hpp"
#include "tests/support/core/settings/documented_layout.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"

#include <array>
#include <gtest/gtest.h>

namespace zar::core {
namespace {

using namespace zar::test_support;
using namespace layout_checks;

// Six one-byte fields, so a PHY section is 6 bytes and a field's offset equals its position in the
// list.
constexpr std::array<documented_member, 6> phy_members{{
    {"link_speed", 0, 1},
    {"link_mode", 1, 1},
    {"op_mode", 2, 1},
    {"auto_neg", 3, 1},
    {"phy_enable", 4, 1},
    {"serdes_link_speed", 5, 1},
}};
static_assert(field_list_matches<sfp_phy_settings>(phy_members));

// Nine single bytes come first, then multi_ids fills bytes 9 to 15 with one byte per id, making 16
// in all.
constexpr std::array<documented_member, 10> t1s_members{{
    {"max_burst_count", 0, 1},
    {"burst_timer", 1, 1},
    {"max_node_count", 2, 1},
    {"local_id", 3, 1},
    {"transmit_opportunity_timer", 4, 1},
    {"plca_enabled", 5, 1},
    {"collision_detection_enabled", 6, 1},
    {"csma_fallback_enabled", 7, 1},
    {"multi_id_enabled", 8, 1},
    {"multi_ids", 9, 7},
}};
static_assert(field_list_matches<sfp_t1s_settings>(t1s_members));

constexpr std::array<documented_member, 1> t1_profile_members{{{"phy", 0, 6}}};
static_assert(field_list_matches<sfp_t1_profile_settings>(t1_profile_members));

// The T1S section starts where the PHY ends, and 6 + 16 gives the 22 bytes expected below.
constexpr std::array<documented_member, 2> t1s_profile_members{{{"phy", 0, 6}, {"t1s", 6, 16}}};
static_assert(field_list_matches<sfp_t1s_profile_settings>(t1s_profile_members));

TEST(sfp_profile_settings, profiles_and_sections_conform)
{
    // Sections are checked on their own as well as inside the profiles, so a wrong field offset
    // shows up apart from a wrong section offset.
    expect_layout_conforms<sfp_phy_settings>(documented_layout<sfp_phy_settings>(phy_members),
                                             readable_sample<sfp_phy_settings>());
    expect_layout_conforms<sfp_t1s_settings>(documented_layout<sfp_t1s_settings>(t1s_members),
                                             readable_sample<sfp_t1s_settings>());
    expect_layout_conforms<sfp_t1_profile_settings>(documented_layout<sfp_t1_profile_settings>(t1_profile_members),
                                                    readable_sample<sfp_t1_profile_settings>());
    expect_layout_conforms<sfp_t1s_profile_settings>(documented_layout<sfp_t1s_profile_settings>(t1s_profile_members),
                                                     readable_sample<sfp_t1s_profile_settings>());
}

TEST(sfp_profile_settings, each_profile_has_its_serializer)
{
    event_manager events;
    EXPECT_EQ(make_settings_serializer<sfp_t1_profile_settings>(&events)->size(), 6u);
    EXPECT_EQ(make_settings_serializer<sfp_t1s_profile_settings>(&events)->size(), 22u);
}

TEST(sfp_profile_settings, every_sfp_code_builds_the_t1s_profile)
{
    event_manager events;
    const bytes sample = readable_sample<sfp_t1s_profile_settings>();
    // Five codes share one layout. The trace names the code in a failure message, since the
    // assertions are the same for all of them.
    for (const settings_code code : {settings_codes::sfp_km_a, settings_codes::sfp_km_b, settings_codes::sfp_km_c,
                                     settings_codes::sfp_km_d, settings_codes::sfp_km_e}) {
        SCOPED_TRACE(code);
        const auto serializer = create_settings_serializer(code, &events);
        ASSERT_NE(serializer, nullptr);
        EXPECT_EQ(serializer->size(), 22u);
        EXPECT_EQ(serializer->get(sample.data(), 22), read_as<sfp_t1s_profile_settings>(&events, sample));
    }
}

TEST(sfp_profile_settings, a_short_block_reads_the_keys_that_start_inside_it)
{
    // With 7 bytes t1s is present through its first byte alone; with 6 it starts just past the end
    // and its key is absent.
    expect_keys_by_length<sfp_t1s_profile_settings>(t1s_profile_members, {{22, 2}, {7, 2}, {6, 1}, {1, 1}, {0, 0}});
    expect_keys_by_length<sfp_t1_profile_settings>(t1_profile_members, {{6, 1}, {0, 0}});
}

// A 6-byte block of a T1 module read and written through the factory's T1S profile: exactly its PHY,
// every key of it, and nothing past byte 6 written.
TEST(sfp_profile_settings, a_t1_block_through_the_t1s_profile_is_its_phy_alone)
{
    harness<sfp_t1s_profile_settings> h;
    const bytes t1_block = readable_sample<sfp_t1_profile_settings>();
    // The explicit length 6 makes the T1S serializer stop after the PHY, so its tree must equal
    // the one the T1 layout gives, with no t1s key.
    const value tree = h.get(t1_block, 6);
    EXPECT_EQ(tree, read_as<sfp_t1_profile_settings>(&h.events, t1_block));

    // The first six bytes start as the complement of the expected ones, so each of them must
    // really be written to match. The other 16 hold a pattern that is compared with the copy taken
    // before the write.
    bytes longer = complement(patterned_block(22));
    put(longer, 0, complement(t1_block));
    const bytes before = longer;
    // The tree carries a t1s section on purpose: only the length of 6 keeps it from being written
    // to bytes 6 to 21.
    value with_t1s = h.get(readable_sample<sfp_t1s_profile_settings>());
    with_t1s.at("phy") = tree.at("phy");
    EXPECT_TRUE(h.set(with_t1s, longer, 6));
    EXPECT_EQ(slice(longer, 0, 6), t1_block);
    EXPECT_EQ(slice(longer, 6, 22), slice(before, 6, 22));

    // Three bytes still read all six PHY keys, the missing ones from zeros.
    bytes head{t1_block[0], t1_block[1], t1_block[2], 0, 0, 0};
    // The read of three bytes is compared with a full six-byte read whose last three bytes are
    // zero.
    EXPECT_EQ(h.get(t1_block, 3).at("phy"), h.get(head, 6).at("phy"));
    EXPECT_EQ(h.get(t1_block, 3).at("phy").get_object().size(), 6u);
}

// What an all-zero PHY section reads as. Zero has a label in the other option fields but none in
// link_mode, which therefore shows "N/A".
const value phy_zero = object({{"link_speed", "Auto Negotiate"},
                               {"link_mode", "N/A"},
                               {"op_mode", "IEEE"},
                               {"auto_neg", value(false)},
                               {"phy_enable", value(false)},
                               {"serdes_link_speed", "Auto"}});

TEST(sfp_profile_settings, phy_options_read_and_write_at_their_offsets)
{
    harness<sfp_t1s_profile_settings> h;
    struct probe_case {
        const char* key;
        std::size_t offset;
        std::uint8_t stored;
        value shown;
    };
    // Offsets count from the start of the block, which for PHY keys is also the start of the
    // section.
    const std::vector<probe_case> cases{
        {"link_speed", 0, 5, "10Gbps"},
        {"link_mode", 1, 3, "Auto"},
        {"op_mode", 2, 1, "Legacy"},
        {"auto_neg", 3, 1, value(true)},
        {"phy_enable", 4, 1, value(true)},
        {"serdes_link_speed", 5, 4, "5GBASE-R"},
        {"serdes_link_speed", 5, 5, "10GBASE-R"},
        {"serdes_link_speed", 5, 7, "10G-USXGMII"},
    };
    for (const auto& [key, offset, stored, shown] : cases) {
        SCOPED_TRACE(std::string(key) + " " + std::to_string(stored));
        // The harness is shared by all cases, so entries of an earlier case must go before the log
        // is checked for this one.
        h.log.entries.clear();
        bytes expected(22, 0);
        expected[1] = 1; // a labelled link mode, so that only the probed key may differ
        expected[offset] = stored;
        EXPECT_EQ(h.get(expected).at("phy").at(key), shown);
        EXPECT_TRUE(h.log.entries.empty());

        bytes block(22, 0);
        // "Master" is the label of the 1 placed in the expected block. In the link_mode case the
        // next line replaces it with "Auto", just as the stored 3 replaces the 1 above.
        value::object_type phy{{"link_mode", "Master"}};
        phy[key] = shown;
        EXPECT_TRUE(h.set(object({{"phy", object(std::move(phy))}}), block));
        EXPECT_EQ(block, expected);
    }
}

TEST(sfp_profile_settings, an_unnamed_link_mode_reads_na_and_is_kept)
{
    // The second item is the path below the top-level key, and the log text gains one indented
    // line for each level of it.
    expect_unnamed_kept<sfp_t1s_profile_settings>({
        {"phy", {"link_mode"}, 1, {0x00}, "\nReading phy: \n  Reading link_mode: \n    Invalid option: 0"},
        {"phy",
         {"serdes_link_speed"},
         5,
         {0x08},
         "\nReading phy: \n  Reading serdes_link_speed: \n    Invalid option: 8"},
    });
    // Ties the zero block to phy_zero: the nameless link mode does not stop the fields after it
    // from being read.
    harness<sfp_t1s_profile_settings> h;
    EXPECT_EQ(h.get(bytes(22, 0)).at("phy"), phy_zero);
}

TEST(sfp_profile_settings, t1s_fields_convert_by_their_kind)
{
    const bytes ones(7, 0x01);
    // Offsets are the section start plus the table offset: plca_enabled at 6 + 5 = 11, multi_ids
    // at 6 + 9 = 15. 300 is 0x12C and a single byte keeps 0x2C, so the field is a number and not
    // reduced to true or false.
    expect_writes<sfp_t1s_profile_settings>({
        {"plca_enabled is a number", object({{"t1s", object({{"plca_enabled", u(300)}})}}), 11, {}, {0x2C}, ""},
        {"seven ids",
         object({{"t1s", object({{"multi_ids", list(value::array_type(7, value(true)))}})}}),
         15,
         {},
         ones,
         ""},
    });
}

TEST(sfp_profile_settings, an_id_list_of_another_length_is_left_with_a_warning)
{
    // One below and one above the required seven, so neither a partial copy nor a cut-off list is
    // accepted.
    for (const std::size_t count : {6u, 8u}) {
        SCOPED_TRACE(count);
        harness<sfp_t1s_profile_settings> h;
        const bytes sample = readable_sample<sfp_t1s_profile_settings>();
        bytes block = complement(sample);
        const value tree = object({{"t1s", object({{"multi_ids", list(value::array_type(count, value(true)))}})}});
        // A wrong length is no failure: the write returns true, changes no byte and logs a single
        // warning. Starting from the sample's complement makes a stray write visible.
        EXPECT_TRUE(h.set(tree, block));
        EXPECT_EQ(block, complement(sample));
        ASSERT_EQ(h.log.entries.size(), 1u);
        EXPECT_EQ(h.log.entries[0].first,
                  "\nWriting t1s: \n  Writing multi_ids: \n    Expected array of 7 elements, got " +
                      std::to_string(count) + ": left unchanged");
        EXPECT_EQ(h.log.entries[0].second, event_level::warning);
    }
}

TEST(sfp_profile_settings, a_failing_phy_field_stops_the_write_there)
{
    // In the last case the two numbers differ: t1s starts at 6, while the id that fails is at 6 +
    // 9 + 3 = 18. "Auto" is a label of serdes_link_speed but not of link_speed, where 0 reads
    // "Auto Negotiate".
    expect_first_failures<sfp_t1s_profile_settings>({
        {"a link speed without a label", [](value& tree) { tree.at("phy").at("link_speed") = "Auto"; }, 0, 0,
         "\nWriting phy: \n  Writing link_speed: \n    Invalid option: Auto"},
        {"a scalar for the PHY", [](value& tree) { tree.at("phy") = u(1); }, 0, 0,
         "\nWriting phy: \n  zar::core::value error: Attempted to get non object value"},
        {"a bad id", [](value& tree) { tree.at("t1s").at("multi_ids").get_array()[3] = "yes"; }, 6, 18,
         "\nWriting t1s: \n  Writing multi_ids: \n    Writing array index 3: \n      Expected bool"},
    });
}

TEST(sfp_profile_settings, golden_blocks_export_and_import_as_the_reviewed_yaml)
{
    bytes t1s = readable_sample<sfp_t1s_profile_settings>();
    // Byte 5 is serdes_link_speed in both profiles; giving it 4 here and 5 below puts two
    // different labels into the golden files.
    t1s[5] = 4; // 5GBASE-R
    expect_golden_round_trip<sfp_t1s_profile_settings>(t1s, golden_path("sfp_t1s_profile_settings.golden.yml"));
    bytes t1 = readable_sample<sfp_t1_profile_settings>();
    t1[5] = 5; // 10GBASE-R
    expect_golden_round_trip<sfp_t1_profile_settings>(t1, golden_path("sfp_t1_profile_settings.golden.yml"));
}

} // namespace
} // namespace zar::core
