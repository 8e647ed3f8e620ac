/*
 * Checks how an IEF image is split into a six-byte header, a configuration block and sectors, each
 * sector with a nine-byte header of its own. Parsing takes over the file's bytes and describes
 * configuration and sectors as pointers into them, so these views depend on that buffer staying
 * alive. Hand-made byte lists probe the limits, and the writer helper supplies well-formed images.
 */
#include "tests/support/firmware/ief_writer.hpp"
#include "tests/zarorv/firmware/debug_capture.hpp"
#include "zarorv/firmware/ief_image.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zarorv::Bootloader {
namespace {

using zar::test_support::bytes;

// The sector count is checked for failures too, where it must be 0.
struct ParseCase {
    const char* what;
    bytes image;
    bool ok;
    std::size_t sectors;
    std::string output;
};

// Nine header bytes of a sector that claims `length` bytes.
bytes sectorHeader(std::uint8_t magic, std::uint32_t length)
{
    // Magic and a four-byte address, followed by the four-byte length.
    bytes out = {magic, 1, 0, 0, 0};
    zar::test_support::append_le32(out, length);
    return out;
}

// The first argument is a copy, so one header can serve many cases.
bytes concat(bytes a, const bytes& b)
{
    zar::test_support::append(a, b);
    return a;
}

TEST(IEFImage, parseTable)
{
    // The last byte is the configuration length, here 0.
    const bytes header = {0xAA, 1, 2, 3, 4, 0};
    // At least one byte must follow the configuration. A remainder shorter than nine bytes cannot
    // hold a sector header and is ignored, whatever its first byte. For the huge length, 9 +
    // 0xFFFFFFFF would wrap to 8 in 32 bits and seem to fit.
    const std::vector<ParseCase> cases = {
        {"five bytes", {0xAA, 1, 2, 3, 4}, false, 0, ""},
        {"no byte after the config", header, false, 0, "Invalid IEF config bytes\n"},
        {"config longer than the image", {0xAA, 1, 2, 3, 4, 3, 9, 9}, false, 0, "Invalid IEF config bytes\n"},
        {"one byte after the config", concat(header, {0xFF}), true, 0, ""},
        {"eight stray bytes", concat(header, bytes(8, 0x55)), true, 0, ""},
        {"sector filling the rest", concat(concat(header, sectorHeader(0xAA, 3)), {7, 8, 9}), true, 1, ""},
        {"sector of zero bytes", concat(header, sectorHeader(0xAA, 0)), true, 1, ""},
        {"bad sector magic", concat(header, sectorHeader(0xAB, 0)), false, 0, "Invalid IEF sector magic\n"},
        {"huge length cannot wrap", concat(header, sectorHeader(0xAA, 0xFFFFFFFFU)), false, 0, "?"},
        {"one byte past the rest", concat(concat(header, sectorHeader(0xAA, 4)), {7, 8, 9}), false, 0, "?"},
    };
    for (const auto& c : cases) {
        IEFImage image;
        bool ok = false;
        // The table is const and parse takes over its argument, so it is given a copy.
        const std::string output = test::captureDebug([&] { ok = image.parse(bytes(c.image)); });
        EXPECT_EQ(ok, c.ok) << c.what;
        EXPECT_EQ(image.sectors.size(), c.sectors) << c.what;
        // "?" marks a diagnostic whose wording is ours: only that one line is printed.
        if (c.output == "?") {
            EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << c.what << ": " << output;
        } else {
            EXPECT_EQ(output, c.output) << c.what;
        }
    }
}

// Apart from its first byte this image is complete, with one byte after an empty configuration.
TEST(IEFImage, missingMagicIsRejected)
{
    IEFImage image;
    EXPECT_FALSE(image.parse({0xAB, 1, 2, 3, 4, 0, 0xFF}));
}

// Offsets follow from the layout: the first sector's data starts at 6 + 3 + 9 = 18, the second's
// at 18 + 4 + 9 = 31. The three trailing bytes begin with the sector magic but are too few for a
// header, so two sectors remain.
TEST(IEFImage, splitsHeaderConfigAndSectorsWithoutCopying)
{
    const bytes file = zar::test_support::build_ief({.major = 4,
                                                     .minor = 7,
                                                     .product = 52,
                                                     .chip = 9,
                                                     .config = {0xC0, 0xC1, 0xC2},
                                                     .sectors = {{0x08000000U, {1, 2, 3, 4}}, {0xFFFFFFFFU, {5}}},
                                                     .trailing = {0xAA, 0, 0}});
    IEFImage image;
    ASSERT_TRUE(image.parse(bytes(file)));
    EXPECT_EQ(image.data, file);
    EXPECT_EQ(image.data[1], 4);
    EXPECT_EQ(image.data[2], 7);
    // Comparing addresses instead of contents proves that nothing was copied out of the buffer.
    EXPECT_EQ(image.config, image.data.data() + 6);
    EXPECT_EQ(image.configLength, 3);
    ASSERT_EQ(image.sectors.size(), 2U);
    EXPECT_EQ(image.sectors[0].first, 0x08000000U);
    EXPECT_EQ(image.sectors[0].second.data, image.data.data() + 6 + 3 + 9);
    EXPECT_EQ(image.sectors[0].second.size, 4U);
    EXPECT_EQ(image.sectors[1].first, 0xFFFFFFFFU);
    EXPECT_EQ(image.sectors[1].second.data, image.data.data() + 6 + 3 + 9 + 4 + 9);
    EXPECT_EQ(*image.sectors[1].second.data, 5);

    // Moving keeps the buffer, so the views stay on the moved image's bytes.
    const IEFImage moved = std::move(image);
    EXPECT_EQ(moved.sectors[1].second.data, moved.data.data() + 6 + 3 + 9 + 4 + 9);
    EXPECT_EQ(moved.config, moved.data.data() + 6);
}

// 54 lies between two universal products and 42 next to one, so a range check would not pass. The
// trailing byte is there because an image must not end right after its configuration.
TEST(IEFImage, universalProducts)
{
    const struct {
        std::uint8_t product;
        bool universal;
    } cases[] = {{41, true},  {52, true}, {53, true},  {55, true},  {58, true},
                 {42, false}, {0, false}, {54, false}, {255, false}};
    for (const auto& c : cases) {
        IEFImage image;
        ASSERT_TRUE(image.parse(zar::test_support::build_ief({.product = c.product, .trailing = {0}})));
        EXPECT_EQ(image.isUniversalProduct(), c.universal) << int(c.product);
    }
}

} // namespace
} // namespace zarorv::Bootloader
