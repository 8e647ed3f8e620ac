/*
 * Builds firmware containers from specs, writes them to temporary files and checks what FWBin
 * reads back or which numbered diagnostic it prints. A container holds a version text and a second
 * text, each behind a length byte, followed by entries of key, kind, length and data. Images are
 * looked up by name, and entry 0, the one with key 0, must be present. Parsing must succeed before
 * images or versions are asked for. Versions come from separate one-byte entries or from the
 * header of an IEF image.
 */
#include "tests/support/firmware/fw_bin_writer.hpp"
#include "tests/support/firmware/ief_writer.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/zarorv/firmware/debug_capture.hpp"
#include "zarorv/firmware/fw_bin.hpp"
#include "zarorv/firmware/version_entries.hpp"
#include "zarorv/util/djb2.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zarorv::Bootloader {
namespace {

using zar::test_support::bytes;
using zar::test_support::fw_bin_byte;
using zar::test_support::fw_bin_entry;
using zar::test_support::fw_bin_entry0;
using zar::test_support::fw_bin_image;
using zar::test_support::fw_bin_spec;

// Gives the full diagnostic line including its newline, so several expected lines can simply be
// joined.
std::string malformed(int code)
{
    return "The fw.bin is malformed (code " + std::to_string(code) + ")\n";
}

// Owns the temporary folder, so the files last as long as the test that wrote them.
class FWBinTest : public testing::Test {
protected:
    std::string write(const bytes& content)
    {
        // The counter gives each file its own name, fw0.bin, fw1.bin and so on, so a later write
        // leaves the file behind an earlier FWBin untouched.
        return zar::test_support::write_bytes(folder_.path() / ("fw" + std::to_string(files_++) + ".bin"), content)
            .string();
    }

    std::string write(const fw_bin_spec& spec) { return write(zar::test_support::build_fw_bin(spec)); }

    // Parses the container into `bin`, returning what the diagnostics printed.
    std::string parse(FWBin& bin, const std::string& path, bool& ok)
    {
        // The result travels through ok because the return value is taken by the captured output.
        return test::captureDebug([&] { ok = bin.parse(path); });
    }

private:
    zar::test_support::temp_folder folder_;
    int files_ = 0;
};

// Covers images of different kinds, entry 0 in a place other than the first, and an image without
// data at the very end of the file.
TEST_F(FWBinTest, readsImagesAndTheReleaseVersion)
{
    // 300 bytes need more than one byte of the length field.
    const bytes core(300, 0x5A);
    const bytes ief = zar::test_support::build_ief({.major = 3, .minor = 9, .trailing = {0}});
    const std::string path = write(fw_bin_spec{
        .version_text = "10.20.30.40",
        .entries = {fw_bin_image("toven2_core", core, 1), fw_bin_entry0(), fw_bin_image("toven3_zchip_ief", ief, 2),
                    fw_bin_image("empty", {})},
    });
    FWBin bin;
    bool ok = false;
    EXPECT_EQ(parse(bin, path, ok), "");
    ASSERT_TRUE(ok);

    const std::uint8_t* version = bin.version();
    // version() points to four bytes, one per part of the text, copied here for comparison.
    EXPECT_EQ((bytes{version, version + 4}), (bytes{10, 20, 30, 40}));
    bytes data;
    ASSERT_TRUE(bin.getFile("toven2_core", data));
    EXPECT_EQ(data, core);
    ASSERT_TRUE(bin.getFile("toven3_zchip_ief", data));
    EXPECT_EQ(data, ief);
    // The buffer still holds the previous image, so reading an empty one has to clear it.
    ASSERT_TRUE(bin.getFile("empty", data));
    EXPECT_TRUE(data.empty());
    // Reading again works from wherever the stream was left.
    ASSERT_TRUE(bin.getFile("toven2_core", data));
    EXPECT_EQ(data, core);
    // This name has no version entries, so the version is taken from the image's own header.
    EXPECT_EQ(bin.getVersion("toven3_zchip_ief"), (DeviceAppVersion{3, 9}));
}

// A failed lookup reports false and keeps the caller's buffer as it was.
TEST_F(FWBinTest, missingNamesLeaveTheDataAlone)
{
    FWBin bin;
    ASSERT_TRUE(bin.parse(write(fw_bin_spec{.entries = {fw_bin_entry0()}})));
    bytes data = {1, 2, 3};
    EXPECT_FALSE(bin.getFile("nothing", data));
    EXPECT_EQ(data, (bytes{1, 2, 3}));
    EXPECT_FALSE(bin.getVersion("nothing"));
}

// Entry 0 is present under key 0, so a plain lookup by hash would hand it out as an image. The
// name has to be refused before that.
TEST_F(FWBinTest, aNameHashingToZeroIsRefusedBeforeTheEntries)
{
    // The test proves nothing unless the helper's name really hashes to 0.
    ASSERT_EQ(djb2(zar::test_support::name_with_zero_hash()), 0U);
    FWBin bin;
    ASSERT_TRUE(bin.parse(write(fw_bin_spec{.entries = {fw_bin_entry0()}})));
    bytes data;
    EXPECT_FALSE(bin.getFile(zar::test_support::name_with_zero_hash(), data));
    EXPECT_TRUE(data.empty());
}

TEST_F(FWBinTest, strayBytesAfterTheLastEntryAreIgnored)
{
    // The next entry would begin with a four-byte key, which one to three bytes cannot hold.
    for (const bytes& stray : {bytes{1}, bytes{1, 2}, bytes{1, 2, 3}}) {
        FWBin bin;
        bool ok = false;
        EXPECT_EQ(parse(bin, write(fw_bin_spec{.entries = {fw_bin_entry0()}, .trailing = stray}), ok), "");
        EXPECT_TRUE(ok) << stray.size() << " stray bytes";
    }
}

// Parsing does not read image data, so the wrong length surfaces in getFile, with code 18. The
// caller's buffer must keep both its content and its capacity.
TEST_F(FWBinTest, aLastEntryPastTheEndFailsOnReadWithoutAllocating)
{
    // The first length is moderately too long; the second would ask for almost 4 GiB if it were
    // believed before being checked against the file.
    for (const std::uint32_t length : {200U, 0xFFFFFFF0U}) {
        fw_bin_entry image = fw_bin_image("toven2_core", {1, 2, 3});
        image.declared_length = length;
        FWBin bin;
        bool ok = false;
        EXPECT_EQ(parse(bin, write(fw_bin_spec{.entries = {fw_bin_entry0(), image}}), ok), "");
        ASSERT_TRUE(ok);
        bytes data = {9};
        bool read = true;
        EXPECT_EQ(test::captureDebug([&] { read = bin.getFile("toven2_core", data); }), malformed(18));
        EXPECT_FALSE(read);
        EXPECT_EQ(data, bytes{9});
        // A capacity still at 1 shows that the buffer was not grown before the length was refused.
        EXPECT_EQ(data.capacity(), 1U);
    }
}

struct MalformedCase {
    const char* what;
    bytes file;
    std::string output;
};

bytes build(const fw_bin_spec& spec)
{
    return zar::test_support::build_fw_bin(spec);
}

// A sound entry 0 in front makes the given entry the cause of the failure. Without it, the
// container has no entry 0 unless the given entry is one.
bytes withEntry(fw_bin_entry entry, bool entry0First = true)
{
    return build(fw_bin_spec{.entries = entry0First ? std::vector{fw_bin_entry0(), entry} : std::vector{entry}});
}

// A container's bytes cut after `count` bytes of its entries.
bytes cutAfterHeader(std::size_t count)
{
    // The same texts without entries give the offset where entries begin; both specs must agree on
    // the texts for that to hold.
    const bytes header = build(fw_bin_spec{.version_text = "1.2.3.4", .text = ""});
    bytes file = build(fw_bin_spec{.version_text = "1.2.3.4", .text = "", .entries = {fw_bin_entry0()}});
    // Four bytes leave just the key, five the key and the kind. The count must stay below the
    // entry's size, as resize would otherwise append zeros.
    file.resize(header.size() + count);
    return file;
}

std::vector<MalformedCase> malformedCases()
{
    // Entry 0 is read while parsing, so its false length already fails there and prints two lines:
    // code 18 from the read, then code 16.
    fw_bin_entry entry0PastEnd = fw_bin_entry0();
    entry0PastEnd.declared_length = 0xFFFFFFF0U;
    fw_bin_entry entry0OfKind = fw_bin_entry0();
    entry0OfKind.kind = 1;
    fw_bin_entry entry0OfKind4 = fw_bin_entry0();
    entry0OfKind4.kind = 4;
    // The cases follow the order of the codes. Key 0 with kind 0 or 1 gives 12, while an unknown
    // kind gives 14 with or without key 0. The case without entry 0 carries 200 bytes of data, so
    // it cannot be failing for being below 128 bytes.
    return {
        {"empty file", {}, malformed(1)},
        {"version text cut short", {7, '1', '.', '2'}, malformed(2)},
        {"three-part version text", build(fw_bin_spec{.version_text = "1.2.3", .entries = {fw_bin_entry0()}}),
         "?" + malformed(3)},
        {"no second text length", {7, '1', '.', '2', '.', '3', '.', '4'}, malformed(4)},
        {"second text cut short", {7, '1', '.', '2', '.', '3', '.', '4', 5, 'a'}, malformed(5)},
        {"duplicate key", build(fw_bin_spec{.entries = {fw_bin_entry0(), fw_bin_byte("a", 1), fw_bin_byte("a", 2)}}),
         malformed(8)},
        {"no kind byte", cutAfterHeader(4), malformed(9)},
        {"no length", cutAfterHeader(5), malformed(10)},
        {"image with key 0", build(fw_bin_spec{.entries = {fw_bin_entry{0, 0, bytes(128)}}}), malformed(12)},
        {"entry 0 of kind 1", build(fw_bin_spec{.entries = {entry0OfKind}}), malformed(12)},
        {"kind 3 with another key", withEntry(fw_bin_image("x", {1}, 3)), malformed(13)},
        {"entry 0 of kind 4", build(fw_bin_spec{.entries = {entry0OfKind4}}), malformed(14)},
        {"image of kind 7", withEntry(fw_bin_image("x", {1}, 7)), malformed(14)},
        {"no entries", build(fw_bin_spec{.trailing = bytes(3)}), malformed(15)},
        {"no entry 0", withEntry(fw_bin_image("x", bytes(200)), false), malformed(15)},
        {"entry 0 past the end", build(fw_bin_spec{.entries = {entry0PastEnd}}), malformed(18) + malformed(16)},
        {"below 128 bytes", build(fw_bin_spec{.entries = {fw_bin_entry0(50)}}), malformed(17)},
    };
}

TEST_F(FWBinTest, malformedContainersFailWithTheirCode)
{
    for (const auto& c : malformedCases()) {
        FWBin bin;
        bool ok = true;
        const std::string output = parse(bin, write(c.file), ok);
        EXPECT_FALSE(ok) << c.what;
        // "?" stands for one line of our own wording before the fixed text.
        if (c.output.starts_with("?")) {
            // The fixed line must come last, and the first newline must not be the final
            // character, which means at least one line precedes it.
            EXPECT_TRUE(output.ends_with(c.output.substr(1)) && output.find('\n') + 1 < output.size())
                << c.what << ": " << output;
        } else {
            EXPECT_EQ(output, c.output) << c.what;
        }
    }
}

// The minimum size counts the whole file, header and entry framing included.
TEST_F(FWBinTest, exactly128BytesIsEnough)
{
    const bytes header = build(fw_bin_spec{});
    // Nine bytes frame an entry: four of key, one of kind and four of length.
    const std::size_t entry0Size = 128 - header.size() - 9;
    const bytes file = build(fw_bin_spec{.entries = {fw_bin_entry0(entry0Size)}});
    ASSERT_EQ(file.size(), 128U);
    FWBin bin;
    EXPECT_TRUE(bin.parse(write(file)));

    // One data byte fewer makes the file 127 bytes long, which is refused.
    FWBin shorter;
    EXPECT_FALSE(shorter.parse(write(build(fw_bin_spec{.entries = {fw_bin_entry0(entry0Size - 1)}}))));
}

// Requires some diagnostic but leaves its wording open.
TEST_F(FWBinTest, anUnopenableFileFails)
{
    FWBin bin;
    bool ok = true;
    EXPECT_NE(parse(bin, "/nonexistent/FW.bin", ok), "");
    EXPECT_FALSE(ok);
}

TEST_F(FWBinTest, releaseVersionText)
{
    // 255 characters, the longest version text a container holds.
    const std::string valid255 = std::string(248, '0') + "1.2.3.4";
    // The digits can be split between numbers in very many ways, and the final letter makes each
    // of them fail.
    const std::string slow254 = std::string(254, '7') + "x";
    // Exactly four dot-separated numbers are accepted, none of them empty and nothing around them.
    // Leading zeros do not count towards the value. A number too large for a byte does not fail
    // the text but becomes 0, as 300 does.
    const struct {
        const char* text;
        bool ok;
        bytes version;
    } cases[] = {
        {"1.2.3.4", true, {1, 2, 3, 4}},
        {"1.2.3.300", true, {1, 2, 3, 0}},
        {"255.0.00000000255.0", true, {255, 0, 255, 0}},
        {"007.08.0.1", true, {7, 8, 0, 1}},
        {valid255.c_str(), true, {1, 2, 3, 4}},
        {"1x2-3_4", false, {}},
        {"1x2y3z4", false, {}},
        {"1.2.3", false, {}},
        {"1.2.3.4.5", false, {}},
        {"1.2.3.", false, {}},
        {".1.2.3", false, {}},
        {"1..2.3", false, {}},
        {"1.2.3.4 ", false, {}},
        {"a.2.3.4", false, {}},
        // A backtracking pattern spent about a minute here before refusing.
        {slow254.c_str(), false, {}},
    };
    for (const auto& c : cases) {
        FWBin bin;
        EXPECT_EQ(bin.parse(write(fw_bin_spec{.version_text = c.text, .entries = {fw_bin_entry0()}})), c.ok) << c.text;
        // The version bytes are compared only after a successful parse.
        if (c.ok) {
            EXPECT_EQ((bytes{bin.version(), bin.version() + 4}), c.version) << c.text;
        }
    }
}

// Image names do not map to entry names by one simple rule: REVB and Z7007s are left out of the
// entry names, and the FFG image has its own major entry but shares the minor entry of the plain
// SG2 image.
TEST(findVersionEntries, mapsImagesToTheirVersionEntries)
{
    const struct {
        const char* image;
        const char* major;
        const char* minor;
    } cases[] = {
        {"toven2_core", "toven2_core_version_major", "toven2_core_version_minor"},
        {"TeskA2B_REVB_SW_bin", "TeskA2B_SW_Version_Major", "TeskA2B_SW_Version_Minor"},
        {"TeskSennet_SG2_FFG_SW_bin", "TeskSennet_SG2_FFG_SW_Version_Major", "TeskSennet_SG2_SW_Version_Minor"},
        {"TeskMorvane_USBz_Z7007s_SW_bin", "TeskMorvane_USBz_SW_Version_Major", "TeskMorvane_USBz_SW_Version_Minor"},
        {"brlo44_core_ief", "brlo44_core_version_major", "brlo44_core_version_minor"},
    };
    for (const auto& c : cases) {
        const auto [major, minor] = findVersionEntries(c.image);
        ASSERT_NE(major, nullptr) << c.image;
        EXPECT_STREQ(major, c.major);
        EXPECT_STREQ(minor, c.minor);
    }
    // Names must match exactly, so a different case or a trailing space finds nothing and yields
    // two null pointers.
    for (const char* other : {"", "toven3_zchip_ief", "TOVEN2_CORE", "toven2_core "})
        EXPECT_EQ(findVersionEntries(other), (std::pair<const char*, const char*>{nullptr, nullptr})) << other;
}

TEST_F(FWBinTest, versionsComeFromTheVersionEntries)
{
    // 3.9 occurs in no version entry below, so a result of 3.9 can only come from an IEF header.
    const bytes ief = zar::test_support::build_ief({.major = 3, .minor = 9, .trailing = {0}});
    // A version entry is expected to hold one byte; this one has two.
    fw_bin_entry twoBytes = fw_bin_image("TeskKelder_SW_Version_Major", {1, 2});
    FWBin bin;
    ASSERT_TRUE(bin.parse(write(fw_bin_spec{.entries = {
                                                fw_bin_entry0(),
                                                fw_bin_byte("TeskA2B_SW_Version_Major", 4),
                                                fw_bin_byte("TeskA2B_SW_Version_Minor", 5),
                                                fw_bin_byte("TeskSennet_SG2_SW_Version_Major", 20),
                                                fw_bin_byte("TeskSennet_SG2_SW_Version_Minor", 21),
                                                fw_bin_byte("TeskSennet_SG2_FFG_SW_Version_Major", 30),
                                                fw_bin_byte("TeskSennet_SG2_FFG_SW_Version_Minor", 31),
                                                twoBytes,
                                                fw_bin_byte("TeskKelder_SW_Version_Minor", 1),
                                                fw_bin_image("TeskKelder_SW_bin", ief),
                                                fw_bin_byte("toven2_core_version_major", 1),
                                                fw_bin_image("my_chip_ief", ief),
                                                fw_bin_image("not_ief", {1, 2, 3, 4, 5, 6, 7}),
                                            }})));
    // Both A2B names give 4.5 although neither image is in the container, and FFG combines its
    // major 30 with the shared minor 21. Kelder has no version because of its two-byte major, even
    // though its image is a valid IEF, and toven2_core lacks a minor. my_chip_ief has no version
    // entries and falls back to its header, which fails for not_ief because its bytes are no IEF
    // image.
    const struct {
        const char* image;
        std::optional<DeviceAppVersion> version;
    } cases[] = {
        {"TeskA2B_SW_bin", DeviceAppVersion{4, 5}},
        {"TeskA2B_REVB_SW_bin", DeviceAppVersion{4, 5}},
        {"TeskSennet_SG2_SW_bin", DeviceAppVersion{20, 21}},
        {"TeskSennet_SG2_FFG_SW_bin", DeviceAppVersion{30, 21}},
        {"TeskKelder_SW_bin", std::nullopt},
        {"toven2_core", std::nullopt},
        {"my_chip_ief", DeviceAppVersion{3, 9}},
        {"not_ief", std::nullopt},
        {"absent_ief", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bin.getVersion(c.image), c.version) << c.image;
}

} // namespace
} // namespace zarorv::Bootloader
