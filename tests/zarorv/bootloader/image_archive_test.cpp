/*
 * Checks that ImageArchive reads the first entry of a zip archive and turns each kind of damage
 * into one diagnostic line with a code. Archives are built in memory, and the damaged ones start
 * out valid and have a single header field overwritten. Opening happens in the constructor, after
 * which entrySize() and extract() can be asked in turn, even when opening failed.
 */
#include "tests/support/firmware/zip_writer.hpp"
#include "tests/zarorv/firmware/debug_capture.hpp"
#include "zarorv/bootloader/image_archive.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace zarorv::Bootloader {
namespace {

using zar::test_support::patch_first_entry;
using zar::test_support::zip_archive;
using zar::test_support::zip_crc;
using zar::test_support::zip_method;
using zar::test_support::zip_uncompressed_size;

// Fills the buffer with a repeatable pattern. The i / 251 term keeps it from repeating every 256
// bytes: byte 0 is 0, while byte 256 is 1792 + 1, which is 1 after the cut to eight bits. A block
// written at the wrong offset therefore shows up.
std::vector<uint8_t> content(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 7 + i / 251);
    return bytes;
}

struct ArchiveCase {
    const char* name;
    // A function rather than finished bytes, so each archive is built only when its case runs.
    std::function<std::vector<uint8_t>()> archive;
    std::optional<uint64_t> size;            // entrySize() after opening
    std::optional<std::vector<uint8_t>> out; // what extract gives, empty when it fails
    std::string printed;                     // every diagnostic line, opening and extracting
};

TEST(ImageArchive, ReadsTheFirstEntryOrFailsWithItsCode)
{
    const auto image = content(70000);
    // The second entry must be ignored, so size and content have to match the first one alone.
    const auto plain = [&](int method) { return zip_archive({{"chip.ief", image}, {"other", {1, 2}}}, method); };
    // Changes one field of the first entry, width bytes wide, and leaves the compressed data as it
    // was. The header and the content then disagree in just that field.
    const auto patched = [&](zar::test_support::zip_field field, uint32_t value, size_t width) {
        auto archive = zip_archive({{"chip.ief", image}}, 8);
        patch_first_entry(archive, field, value, width);
        return archive;
    };
    // Codes 19 and 20 arise with no entry size available. With 21 and 22 the size is still
    // reported, and it is the one the header claims: 70001 for content of 70000 bytes. Each broken
    // archive prints its line once, although it is both opened and asked to extract.
    const ArchiveCase cases[] = {
        {"stored", [&] { return plain(0); }, image.size(), image, ""},
        {"deflated", [&] { return plain(8); }, image.size(), image, ""},
        {"empty first entry",
         [] {
             return zip_archive({{"empty", {}}, {"next", {1}}}, 8);
         },
         0, std::vector<uint8_t>{}, ""},
        {"not a zip", [] { return std::vector<uint8_t>(200, 0x55); }, {}, {}, "The fw.bin is malformed (code 19)\n"},
        {"no bytes", [] { return std::vector<uint8_t>{}; }, {}, {}, "The fw.bin is malformed (code 19)\n"},
        {"size larger than the content",
         [&] { return patched(zip_uncompressed_size, 70001, 4); },
         70001,
         {},
         "The fw.bin is malformed (code 22)\n"},
        {"size smaller than the content",
         [&] { return patched(zip_uncompressed_size, 69999, 4); },
         69999,
         {},
         "The fw.bin is malformed (code 22)\n"},
        {"crc mismatch",
         [&] { return patched(zip_crc, 0x12345678, 4); },
         image.size(),
         {},
         "The fw.bin is malformed (code 22)\n"},
        {"absurd size",
         [&] { return patched(zip_uncompressed_size, 0xFFFFFFF0, 4); },
         {},
         {},
         "The fw.bin is malformed (code 20)\n"},
        {"bzip2 method",
         [&] { return patched(zip_method, 12, 2); },
         image.size(),
         {},
         "The fw.bin is malformed (code 21)\n"},
    };
    for (const auto& c : cases) {
        // The leftover byte shows that extract replaces the old content: for the empty first entry
        // the vector has to end up with no bytes.
        std::vector<uint8_t> out{9};
        bool extracted = false;
        std::optional<uint64_t> size;
        const auto printed = test::captureDebug([&] {
            ImageArchive archive(c.archive());
            size = archive.entrySize();
            extracted = archive.extract(out);
        });
        EXPECT_EQ(size, c.size) << c.name;
        EXPECT_EQ(extracted, c.out.has_value()) << c.name;
        if (c.out) {
            EXPECT_TRUE(out == *c.out) << c.name;
        }
        EXPECT_EQ(printed, c.printed) << c.name;
    }
}

TEST(ImageArchive, ExtractsAgainAndIntoAGivenBuffer)
{
    const auto image = content(5000);
    ImageArchive archive(zip_archive({{"chip.ief", image}}, 8));
    std::vector<uint8_t> first;
    ASSERT_TRUE(archive.extract(first));
    // One byte longer than the image. extractTo gets only a pointer and no length, so the caller
    // must provide entrySize() bytes, and the last 0xEE shows that nothing is written beyond them.
    std::vector<uint8_t> second(image.size() + 1, 0xEE);
    ASSERT_TRUE(archive.extractTo(second.data()));
    EXPECT_TRUE(first == image);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), second.begin()));
    EXPECT_EQ(second.back(), 0xEE);
}

} // namespace
} // namespace zarorv::Bootloader
