/*
 * Builds firmware packages in memory, writes them to a temporary folder and checks what fw_extract
 * and read_package_header make of them. The usual path runs from a package_spec through
 * build_package to bytes, sometimes with single bytes changed, then through the fixture's write()
 * to a path for load(), after which images and versions are read back by name. The layout relied
 * on is a 13-byte header, with the stored CRC from offset 4, the version from 8 and the beta byte
 * at 12, followed by entries that each put 12 bytes in front of their image.
 */
#include "core/firmware/fw_extract.hpp"
#include "tests/support/core/firmware/package_writer.hpp"
#include "tests/support/core/firmware/version_of.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using test_support::bytes;
using test_support::package_image;
using test_support::package_spec;
using test_support::version_of;

// GoogleTest constructs a new fixture object for each test, so every test starts with its own
// folder object and a file count of 0.
class fw_extract_test : public testing::Test {
protected:
    // The counter gives each call its own name, p0.bin, then p1.bin, so a test can write several
    // packages without overwriting an earlier one.
    std::filesystem::path write(const bytes& content)
    {
        return test_support::write_bytes(folder_.path() / ("p" + std::to_string(files_++) + ".bin"), content);
    }

    const std::filesystem::path& folder() const { return folder_.path(); }

private:
    test_support::temp_folder folder_;
    int files_ = 0;
};

// The four parts within each version differ, so a swapped byte order changes the result, and the
// images differ in length as well as content, 1000 bytes against 3.
package_spec two_images()
{
    return {.version = version_of(4, 3, 2, 1),
            .images = {{"toven2_core", version_of(1, 2, 3, 4), bytes(1000, 0x11)},
                       {"chip_ief", version_of(5, 6, 7, 8), {1, 2, 3}}}};
}

TEST_F(fw_extract_test, a_package_round_trips)
{
    fw_extract package;
    ASSERT_TRUE(package.load(write(test_support::build_package(two_images()))));
    EXPECT_TRUE(package.valid());
    EXPECT_EQ(package.version().to_string(), "4.3.2.1");

    bytes data;
    ASSERT_TRUE(package.get_file("toven2_core", data));
    EXPECT_EQ(data, bytes(1000, 0x11));
    // The buffer still holds the 1000 bytes of the first image here, so get_file has to replace
    // the content rather than append to it.
    ASSERT_TRUE(package.get_file("chip_ief", data));
    EXPECT_EQ(data, (bytes{1, 2, 3}));
    fw_version v;
    ASSERT_TRUE(package.get_version("toven2_core", v));
    EXPECT_EQ(v.to_string(), "1.2.3.4");
}

TEST_F(fw_extract_test, a_package_of_megabytes_round_trips_and_its_last_byte_counts)
{
    // Large enough for the huge-page memory, and not a whole number of pages.
    bytes image((std::size_t{6} << 20) + 5);
    // The shifted term changes every 2048 bytes, so neighbouring 4096-byte pages differ and a
    // repeated or swapped page would fail the comparison.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i ^ (i >> 11));
    package_spec spec = two_images();
    spec.images.push_back({"main", version_of(2, 0, 0, 0), image});
    const bytes file = test_support::build_package(spec);

    fw_extract package;
    ASSERT_TRUE(package.load(write(file)));
    bytes data;
    ASSERT_TRUE(package.get_file("main", data));
    EXPECT_EQ(data, image);

    // The last byte of the file is the last byte of "main", the image added last. Flipping one bit
    // there must fail the load, which shows that the check reaches the very end of a large file.
    bytes changed = file;
    changed.back() ^= 0x01;
    fw_extract broken;
    EXPECT_FALSE(broken.load(write(changed)));
    EXPECT_FALSE(broken.valid());
}

TEST_F(fw_extract_test, missing_images_leave_the_outputs_alone)
{
    fw_extract package;
    ASSERT_TRUE(package.load(write(test_support::build_package(two_images()))));
    // These start values are distinctive on purpose: clearing the outputs on a failed lookup would
    // be noticed just as much as filling them.
    bytes data = {7};
    fw_version v = version_of(9, 9, 9, 9);
    EXPECT_FALSE(package.get_file("absent", data));
    EXPECT_FALSE(package.get_version("absent", v));
    EXPECT_EQ(data, bytes{7});
    EXPECT_EQ(v.to_string(), "9.9.9.9");
}

TEST_F(fw_extract_test, versions_are_stored_major_in_the_top_byte)
{
    const bytes file = test_support::build_package(two_images());
    // Package version at 8, then the first entry's version after its 4-byte hash.
    EXPECT_EQ((bytes{file.begin() + 8, file.begin() + 12}), (bytes{1, 2, 3, 4}));
    EXPECT_EQ((bytes{file.begin() + 17, file.begin() + 21}), (bytes{4, 3, 2, 1}));
    fw_extract package;
    ASSERT_TRUE(package.load(write(file)));
    fw_version v;
    ASSERT_TRUE(package.get_version("toven2_core", v));
    EXPECT_EQ(v, version_of(1, 2, 3, 4));
}

TEST_F(fw_extract_test, the_beta_byte_is_not_taken_by_the_loader)
{
    package_spec spec = two_images();
    spec.version.beta = true;
    spec.images[0].version.beta = true;
    const bytes file = test_support::build_package(spec);
    // Proves that the file really carries the flag, so the false values below come from the
    // loader. They test the beta field directly because version equality ignores it.
    ASSERT_EQ(file[12], 1);
    fw_extract package;
    ASSERT_TRUE(package.load(write(file)));
    EXPECT_FALSE(package.version().beta);
    fw_version v;
    ASSERT_TRUE(package.get_version("toven2_core", v));
    EXPECT_FALSE(v.beta);
}

TEST_F(fw_extract_test, the_last_entry_of_a_name_wins)
{
    package_spec spec;
    // The two "same" images differ in length as well as content, and another entry stands between
    // them, so the lookup must give the later image together with the later version.
    spec.images = {{"same", version_of(1, 0, 0, 0), {1}},
                   {"other", version_of(2, 0, 0, 0), {2}},
                   {"same", version_of(3, 0, 0, 0), {3, 3}}};
    fw_extract package;
    ASSERT_TRUE(package.load(write(test_support::build_package(spec))));
    bytes data;
    ASSERT_TRUE(package.get_file("same", data));
    EXPECT_EQ(data, (bytes{3, 3}));
    fw_version v;
    ASSERT_TRUE(package.get_version("same", v));
    EXPECT_EQ(v, version_of(3, 0, 0, 0));
}

// load() and valid() answer different questions: the bare 13 bytes are well formed and their
// version is kept, yet without an image the package does not count as valid.
TEST_F(fw_extract_test, a_header_only_package_loads_but_is_not_valid)
{
    const bytes file = test_support::build_package({.version = version_of(1, 2, 3, 4)});
    ASSERT_EQ(file.size(), 13U);
    fw_extract package;
    ASSERT_TRUE(package.load(write(file)));
    EXPECT_FALSE(package.valid());
    EXPECT_EQ(package.version(), version_of(1, 2, 3, 4));
}

struct load_case {
    const char* what;
    bytes file;
};

std::vector<load_case> broken_packages()
{
    const bytes good = test_support::build_package(two_images());
    bytes bad_crc = good;
    // Offset 20 is the major part of the first image's version, which fills 17 to 20. Any value is
    // well formed there, so only the CRC can expose the change.
    bad_crc[20] ^= 0x01;
    bytes stored_crc_off = good;
    stored_crc_off[4] ^= 0x80;
    package_spec bad_magic = two_images();
    bad_magic.magic = {'F', 'X'};
    // Five bytes after the header are fewer than the 12 that an entry needs before its image.
    package_spec five_bytes = two_images();
    five_bytes.images.clear();
    five_bytes.trailing = bytes(5);
    // Eleven bytes are one short of another entry, so leftovers after the last image are an error
    // and not ignored padding.
    package_spec eleven_after_entry = two_images();
    eleven_after_entry.trailing = bytes(11);
    // The last image stores 3 bytes but declares 4, so it would end one byte past the file.
    package_spec overlong = two_images();
    overlong.images.back().declared_length = 4;
    // 13 + 12 + 0xFFFFFFF8 wraps to 17 in 32 bits.
    package_spec wrapping = two_images();
    wrapping.images.back().declared_length = 0xFFFFFFF8U;
    return {
        {"CRC over a changed byte", bad_crc},
        {"changed stored CRC", stored_crc_off},
        {"bad magic", test_support::build_package(bad_magic)},
        {"12 bytes", bytes(good.begin(), good.begin() + 12)},
        {"13 + 5 bytes", test_support::build_package(five_bytes)},
        {"11 bytes after the last entry", test_support::build_package(eleven_after_entry)},
        {"last entry overlong", test_support::build_package(overlong)},
        {"length wrapping in 32 bits", test_support::build_package(wrapping)},
        {"empty file", {}},
    };
}

// Some faults sit in the last entry, after a readable header and a complete first image. The
// version must still compare equal to a default one, so nothing read before the fault was found
// may remain.
TEST_F(fw_extract_test, broken_packages_fail_and_leave_the_object_empty)
{
    for (const auto& c : broken_packages()) {
        fw_extract package;
        EXPECT_FALSE(package.load(write(c.file))) << c.what;
        EXPECT_FALSE(package.valid()) << c.what;
        EXPECT_EQ(package.version(), fw_version{}) << c.what;
    }
}

TEST_F(fw_extract_test, missing_files_and_folders_fail)
{
    fw_extract package;
    EXPECT_FALSE(package.load(folder() / "absent.bin"));
    // On POSIX a directory can be opened for reading, so a successful open alone must not count as
    // a readable package.
    EXPECT_FALSE(package.load(folder()));
}

// Reading only the header is looser than load(): a wrong stored CRC passes, while the magic and
// the full 13 bytes are still required.
TEST_F(fw_extract_test, package_header_without_crc_check)
{
    bytes bad_crc = test_support::build_package(two_images());
    bad_crc[4] ^= 0xFF;
    std::uint8_t header[package_header_size] = {};
    ASSERT_TRUE(read_package_header(write(bad_crc), header));
    EXPECT_EQ((bytes{header, header + 13}), (bytes{bad_crc.begin(), bad_crc.begin() + 13}));

    package_spec beta = two_images();
    beta.version.beta = true;
    ASSERT_TRUE(read_package_header(write(test_support::build_package(beta)), header));
    // The raw header keeps the beta byte, so this is where a caller can see the flag that load()
    // leaves out.
    EXPECT_EQ(header[12], 1);

    package_spec bad_magic = two_images();
    bad_magic.magic = {'W', 'F'};
    EXPECT_FALSE(read_package_header(write(test_support::build_package(bad_magic)), header));
    // Twelve bytes are one short of a header.
    EXPECT_FALSE(read_package_header(write(bytes(bad_crc.begin(), bad_crc.begin() + 12)), header));
    EXPECT_FALSE(read_package_header(folder() / "absent.bin", header));
    EXPECT_FALSE(read_package_header(folder(), header));
}

} // namespace
} // namespace zar::core
