/*
 * Checks that read_file replaces a buffer with the exact content of a regular file, and that a
 * failed read returns false and leaves the buffer as it was. Each typed test runs for both buffer
 * types, writes its input into a temporary folder, reads it back and converts the result to a
 * plain vector for comparison.
 */
#include "core/paths/read_file.hpp"
#include "tests/support/temp_folder.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zar::core {
namespace {

namespace fs = std::filesystem;
using bytes = std::vector<std::uint8_t>;

// Preloaded into output buffers: after a success these bytes must be gone, after a failure they
// must still be there.
const bytes untouched = {0xde, 0xad};

void write(const fs::path& path, const bytes& content)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test reads the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}

bytes patterned(std::size_t size)
{
    bytes content(size);
    // Adding i / 256 shifts each 256-byte block by one: index 0 gives 0 and index 256 gives 1.
    // With i * 7 alone all blocks would be equal and a misplaced one would go unnoticed.
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return content;
}

bytes as_bytes(const auto& buffer)
{
    return {buffer.begin(), buffer.end()};
}

// Every test runs for both buffers: the ordinary vector and the uninitialised one of packages.
template <typename Buffer>
class read_file_into : public ::testing::Test {
protected:
    static Buffer untouched_buffer() { return {untouched.begin(), untouched.end()}; }
};
using buffers = ::testing::Types<std::vector<std::uint8_t>, file_bytes>;
TYPED_TEST_SUITE(read_file_into, buffers);

TYPED_TEST(read_file_into, returns_the_exact_bytes)
{
    const test_support::temp_folder folder;
    // A small file, and one past the size that takes the large-buffer memory, not a whole
    // number of pages.
    for (const std::size_t size : {std::size_t{70000}, (std::size_t{5} << 20) + 3}) {
        bytes content = patterned(size);
        // A zero byte and line endings would expose a read that stops at a terminator or
        // translates text.
        content[0] = 0;
        content[1] = '\n';
        content[2] = '\r';
        const fs::path file = folder.path() / "image.bin";
        write(file, content);

        TypeParam out = this->untouched_buffer();
        ASSERT_TRUE(read_file(file, out)) << size;
        EXPECT_EQ(as_bytes(out), content) << size;
    }
}

TYPED_TEST(read_file_into, empty_file_gives_empty_bytes)
{
    const test_support::temp_folder folder;
    const fs::path file = folder.path() / "empty";
    write(file, {});

    // Starts with two bytes, so an empty result proves that the old content was cleared.
    TypeParam out = this->untouched_buffer();
    EXPECT_TRUE(read_file(file, out));
    EXPECT_TRUE(out.empty());
}

TYPED_TEST(read_file_into, follows_a_symbolic_link)
{
    const test_support::temp_folder folder;
    write(folder.path() / "target", {1, 2, 3});
    fs::create_symlink(folder.path() / "target", folder.path() / "link");

    TypeParam out;
    EXPECT_TRUE(read_file(folder.path() / "link", out));
    EXPECT_EQ(as_bytes(out), (bytes{1, 2, 3}));
}

TYPED_TEST(read_file_into, fails_without_touching_out)
{
    const test_support::temp_folder folder;
    fs::create_symlink(folder.path() / "nowhere", folder.path() / "dangling");
    const fs::path unreadable = folder.path() / "unreadable";
    write(unreadable, {1, 2, 3});
    fs::permissions(unreadable, fs::perms::none);
    // Each path fails for its own reason. /dev/null can be opened and yields no bytes, yet must be
    // refused and not reported as an empty file.
    std::vector<std::pair<std::string, fs::path>> cases = {
        {"folder", folder.path()},
        {"missing", folder.path() / "missing"},
        {"dangling link", folder.path() / "dangling"},
        {"not a regular file", "/dev/null"},
        // Reports a size of 0 yet holds bytes: a file whose length is not what was measured.
        {"size differs from content", "/proc/self/status"},
    };
    // The superuser opens any file.
    if (::geteuid() != 0)
        cases.emplace_back("unreadable", unreadable);
    for (const auto& [what, path] : cases) {
        TypeParam out = this->untouched_buffer();
        EXPECT_FALSE(read_file(path, out)) << what;
        EXPECT_EQ(as_bytes(out), untouched) << what;
    }
}

} // namespace
} // namespace zar::core
