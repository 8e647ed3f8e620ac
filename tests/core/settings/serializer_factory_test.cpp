/*
 * Checks that the factory gives a serializer of the right block size for each built settings code,
 * returns null for a code with no layout, and throws when no event manager is given. A table of
 * sizes indexed by code and a set of built codes together decide what is expected.
 */
#include "core/settings/serializer_factory.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <stdexcept>
#include <vector>

namespace zar::core {
namespace {

// The size is compared for codes in built_codes; for the others the factory must return null
// whatever size stands here.
struct factory_code_case {
    settings_code code;
    std::uint32_t layout_size; // 0: the code has no layout
};

// Every code with the size of its layout's block.
const std::vector<factory_code_case> code_table{
    {0, 936},  {1, 1722}, {2, 918},  {3, 416},   {4, 1026},  {5, 2400}, {6, 742},  {7, 918},  {8, 0},
    {9, 170},  {10, 68},  {11, 160}, {12, 776},  {13, 1210}, {14, 422}, {15, 148}, {16, 148}, {17, 342},
    {18, 342}, {19, 228}, {20, 632}, {21, 1372}, {22, 1594}, {23, 400}, {24, 400}, {25, 348}, {26, 64},
    {27, 156}, {28, 22},  {29, 22},  {30, 22},   {31, 22},   {32, 22},
};

// The codes whose layouts exist so far; each layout adds its codes here as it lands.
const std::set<settings_code> built_codes{
    settings_codes::toven2,        settings_codes::toven3,         settings_codes::salk2,
    settings_codes::orvix_tramel,  settings_codes::toven3_flexray, settings_codes::toven3_t1s_lin,
    settings_codes::teska2b,       settings_codes::teskkelder2,    settings_codes::teskkelder3,
    settings_codes::teskmorvane,   settings_codes::teskmorvane2,   settings_codes::tesksennet,
    settings_codes::tesksennet2,   settings_codes::brelo4_1,       settings_codes::brelo4_2,
    settings_codes::brelo4_4,      settings_codes::brelo4_2el,     settings_codes::brelo4_industrial,
    settings_codes::marlo,         settings_codes::teskwbms,       settings_codes::sfp_km_a,
    settings_codes::sfp_km_b,      settings_codes::sfp_km_c,       settings_codes::sfp_km_d,
    settings_codes::sfp_km_e,      settings_codes::tesklusk2,      settings_codes::tesklusk3,
    settings_codes::teskluskt1s,   settings_codes::teskulver2,     settings_codes::tesknorrel,
    settings_codes::tesknorrel_xl, settings_codes::teskhadrel};

TEST(serializer_factory, built_codes_give_a_serializer_of_their_layout_size)
{
    // The table must cover 0 to last without gaps, so a new code needs a row before the loop can
    // run.
    ASSERT_EQ(code_table.size(), static_cast<std::size_t>(settings_codes::last + 1));
    event_manager events;
    for (std::size_t i = 0; i < code_table.size(); ++i) {
        const auto& [code, layout_size] = code_table[i];
        SCOPED_TRACE(code);
        // Rows have to stand in code order, as the index is taken for the code.
        ASSERT_EQ(code, static_cast<settings_code>(i));
        const auto serializer = create_settings_serializer(code, &events);
        if (!built_codes.contains(code)) {
            EXPECT_EQ(serializer, nullptr);
            continue;
        }
        // Has to be an assertion that leaves the test, since the next line dereferences the
        // pointer.
        ASSERT_NE(serializer, nullptr);
        EXPECT_EQ(serializer->size(), layout_size);
    }
}

TEST(serializer_factory, codes_without_a_layout_give_none)
{
    event_manager events;
    // last + 1 and -1 lie just past either end of the table, and the type's limits are the values
    // furthest from it.
    for (const settings_code code :
         {settings_codes::unassigned, settings_codes::last + 1, -1, std::numeric_limits<settings_code>::min(),
          std::numeric_limits<settings_code>::max()}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(create_settings_serializer(code, &events), nullptr);
    }
}

TEST(serializer_factory, a_missing_event_manager_is_refused_for_every_code)
{
    // unassigned and last + 1 return null when a manager is given, so the throw here shows that
    // the manager is checked before the code yields a result.
    for (const settings_code code : {settings_codes::toven2, settings_codes::unassigned, settings_codes::last + 1}) {
        SCOPED_TRACE(code);
        EXPECT_THROW(create_settings_serializer(code, nullptr), std::invalid_argument);
    }
}

} // namespace
} // namespace zar::core
