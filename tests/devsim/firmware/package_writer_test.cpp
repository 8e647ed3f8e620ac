/*
 * Compares firmware packages, sector images and the hashes used in them with known values and
 * bytes written out by hand. The last test checks the simulated release against the simulated
 * models, chip by chip.
 */
#include "devsim/firmware/ief_writer.hpp"
#include "devsim/firmware/package_hashes.hpp"
#include "devsim/firmware/package_writer.hpp"
#include "devsim/firmware/simulated_release.hpp"
#include "devsim/models/model_profiles.hpp"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace zar::devsim {
namespace {

byte_vector bytes_of(std::string_view text)
{
    return {text.begin(), text.end()};
}

TEST(PackageHashes, MatchTheirKnownValues)
{
    // The usual check value of CRC-32 for these nine digits.
    EXPECT_EQ(package_crc32(bytes_of("123456789")), 0xCBF43926u);
    EXPECT_EQ(package_crc32({}), 0u);
    // Continued over two pieces it is the CRC of the whole.
    EXPECT_EQ(package_crc32(bytes_of("56789"), package_crc32(bytes_of("1234"))), 0xCBF43926u);
    // The hash starts at 5381 and, for each character, multiplies by 33 and adds the character.
    EXPECT_EQ(image_name_hash(""), 5381u);
    EXPECT_EQ(image_name_hash("a"), 5381u * 33 + 'a');
    // A byte past 0x7F counts as a negative number.
    EXPECT_EQ(image_name_hash("\xFF"), 5381u * 33 - 1);
}

TEST(PackageWriter, WritesTheHeaderEachEntryAndTheCrcOfTheWhole)
{
    const auto package = firmware_package({2, 0, 0, 1}, {{"a", {1, 2, 3, 4}, {0xEE, 0xDD}}});
    // Bytes 4 to 7 stay zero for the CRC, and the version 2, 0, 0, 1 follows in reverse.
    byte_vector expected{'F', 'W', 0, 0, 0, 0, 0, 0, 1, 0, 0, 2, 0};
    put_u32(expected, image_name_hash("a"));
    put_bytes(expected, byte_vector{4, 3, 2, 1, 2, 0, 0, 0, 0xEE, 0xDD});
    // The CRC covers the package with its own field still zero, so it has to be taken before the
    // four bytes go in, low byte first.
    const std::uint32_t crc = package_crc32(expected);
    expected[4] = static_cast<std::uint8_t>(crc);
    expected[5] = static_cast<std::uint8_t>(crc >> 8);
    expected[6] = static_cast<std::uint8_t>(crc >> 16);
    expected[7] = static_cast<std::uint8_t>(crc >> 24);
    EXPECT_EQ(package, expected);
}

TEST(IefWriter, WritesTheHeaderThenEachSector)
{
    // Each sector starts with its own 0xAA, then has its number and its length in 4 bytes each,
    // low byte first, then the data.
    EXPECT_EQ(
        ief_image({2, 4}, 0x12, 0x27, {{3, {9, 8}}, {4, {7}}}),
        (byte_vector{0xAA, 2, 4, 0x12, 0x27, 0, 0xAA, 3, 0, 0, 0, 2, 0, 0, 0, 9, 8, 0xAA, 4, 0, 0, 0, 1, 0, 0, 0, 7}));
}

TEST(SimulatedRelease, EveryImageIsOneMajorVersionPastWhatItsChipRuns)
{
    for (const auto& firmware : simulated_firmware()) {
        SCOPED_TRACE(std::string(firmware.model));
        const auto& models = simulated_models();
        const auto model =
            std::find_if(models.begin(), models.end(), [&](const auto& m) { return m.name == firmware.model; });
        ASSERT_NE(model, models.end());
        // A set, so two images for one chip count once; every id in it was found in the model,
        // which lets the sizes stand for full cover.
        std::set<std::uint32_t> flashed;
        for (const auto& image : firmware.images) {
            const auto chip = std::find_if(model->chips.begin(), model->chips.end(),
                                           [&](const auto& c) { return c.id == image.chip; });
            ASSERT_NE(chip, model->chips.end()) << image.name;
            EXPECT_EQ(image.version.major, chip->version.major + 1) << image.name;
            EXPECT_EQ(image.version.minor, chip->version.minor) << image.name;
            flashed.insert(image.chip);
        }
        // Every chip the device reports gets an image.
        EXPECT_EQ(flashed.size(), model->chips.size());
    }
}

} // namespace
} // namespace zar::devsim
