/*
 * Loads firmware containers written to a temporary folder and checks what can be read back by
 * entry name: the version and the exact bytes. It also covers an unknown name and a load that
 * fails.
 */
#include "core/firmware/fw_bin.hpp"
#include "tests/support/firmware/fw_bin_writer.hpp"
#include "tests/support/firmware/ief_writer.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

namespace zar::core {
namespace {

using test_support::bytes;

TEST(fw_bin, serves_the_container_with_two_part_image_versions)
{
    const test_support::temp_folder folder;
    // Only major and minor are set, and the missing two numbers read back as zeros: 7.3 becomes
    // 7.3.0.0.
    const bytes ief = test_support::build_ief({.major = 7, .minor = 3, .trailing = {0}});
    const auto path = test_support::write_bytes(
        folder.path() / "FW.bin",
        test_support::build_fw_bin(
            {.version_text = "5.6.7.8",
             .entries = {test_support::fw_bin_entry0(), test_support::fw_bin_image("chip_ief", ief)}}));
    fw_bin bin;
    ASSERT_TRUE(bin.load(path.string()));
    EXPECT_EQ(bin.version().to_string(), "5.6.7.8");

    // The nines stand out from any version in the container, so they show whether get_version
    // wrote its output; for an absent name they must survive.
    fw_version v{9, 9, 9, 9, false};
    ASSERT_TRUE(bin.get_version("chip_ief", v));
    EXPECT_EQ(v.to_string(), "7.3.0.0");
    bytes data;
    ASSERT_TRUE(bin.get_file("chip_ief", data));
    EXPECT_EQ(data, ief);

    v = fw_version{9, 9, 9, 9, false};
    EXPECT_FALSE(bin.get_version("absent_ief", v));
    EXPECT_EQ(v.to_string(), "9.9.9.9");
    EXPECT_FALSE(bin.get_file("absent_ief", data));
}

TEST(fw_bin, a_failed_load_keeps_the_version)
{
    const test_support::temp_folder folder;
    const auto path =
        test_support::write_bytes(folder.path() / "FW.bin", test_support::build_fw_bin({.version_text = "5.6.7.8"}));
    fw_bin bin;
    EXPECT_FALSE(bin.load(path.string()));
    EXPECT_EQ(bin.version(), fw_version{});
    EXPECT_FALSE(bin.load((folder.path() / "absent.bin").string()));
}

} // namespace
} // namespace zar::core
