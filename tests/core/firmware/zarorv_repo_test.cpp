/*
 * Loads a one-image package and reads it back through the device library's FWRepo interface, which
 * zarorv_repo implements on top of a shared fw_extract.
 */
#include "core/firmware/fw_extract.hpp"
#include "core/firmware/zarorv_repo.hpp"
#include "tests/support/core/firmware/package_writer.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace zar::core {
namespace {

using test_support::bytes;

TEST(zarorv_repo, presents_a_package_to_the_device_library)
{
    const test_support::temp_folder folder;
    const bytes image = {1, 2, 3, 4, 5};
    const auto path = test_support::write_bytes(
        folder.path() / "pkg.bin", test_support::build_package({.version = {8, 7, 6, 5, false},
                                                                .images = {{"chip_ief", {1, 2, 3, 4, false}, image}}}));
    auto package = std::make_shared<fw_extract>();
    ASSERT_TRUE(package->load(path));

    // Held through the base type, so the calls below go through the interface that the library
    // sees.
    const std::unique_ptr<zarorv::Bootloader::FWRepo> repo = std::make_unique<zarorv_repo>(package);
    EXPECT_EQ(repo->getVersion("chip_ief"), (zarorv::DeviceAppVersion{1, 2}));
    EXPECT_EQ(repo->getVersion("absent"), std::nullopt);
    bytes data;
    ASSERT_TRUE(repo->getFile("chip_ief", data));
    EXPECT_EQ(data, image);
    EXPECT_FALSE(repo->getFile("absent", data));
    // The returned pointer leads to four bytes with the major part first, the reverse of their
    // order in the package file.
    const std::uint8_t* version = repo->version();
    EXPECT_EQ((bytes{version, version + 4}), (bytes{8, 7, 6, 5}));
}

} // namespace
} // namespace zar::core
