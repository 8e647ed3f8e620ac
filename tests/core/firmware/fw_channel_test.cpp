/*
 * Checks that firmware channels map to their names and back by exact, case-sensitive match, with
 * release as the fallback.
 */
#include "core/firmware/fw_channel.hpp"

#include <gtest/gtest.h>

namespace zar::core {
namespace {

TEST(fw_channel, names_both_ways)
{
    EXPECT_EQ(fw_channel_names.at(fw_channel::release), "release");
    EXPECT_EQ(fw_channel_names.at(fw_channel::beta), "beta");
    EXPECT_EQ(fw_channel_from_name("release"), fw_channel::release);
    EXPECT_EQ(fw_channel_from_name("beta"), fw_channel::beta);
}

TEST(fw_channel, unknown_names_count_as_release_without_being_added)
{
    for (const char* name : {"", "Beta", "nightly", "beta "})
        EXPECT_EQ(fw_channel_from_name(name), fw_channel::release) << name;
    // A lookup that inserts missing keys would have grown the map by the four names tried above.
    EXPECT_EQ(fw_channels_by_name.size(), 2U);
}

} // namespace
} // namespace zar::core
