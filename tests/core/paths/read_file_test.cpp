#include "core/paths/read_file.hpp"
#include "tests/support/temp_folder.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace zar::core {
namespace {

namespace fs = std::filesystem;
using bytes = std::vector<std::uint8_t>;

const bytes untouched = {0xde, 0xad};

void write(const fs::path& path, const bytes& content)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}

TEST(read_file, returns_the_exact_bytes)
{
    const test_support::temp_folder folder;
    bytes content(70000);
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    content[0] = 0;
    content[1] = '\n';
    content[2] = '\r';
    const fs::path file = folder.path() / "image.bin";
    write(file, content);

    bytes out = untouched;
    ASSERT_TRUE(read_file(file, out));
    EXPECT_EQ(out, content);
}

TEST(read_file, empty_file_gives_empty_bytes)
{
    const test_support::temp_folder folder;
    const fs::path file = folder.path() / "empty";
    write(file, {});

    bytes out = untouched;
    EXPECT_TRUE(read_file(file, out));
    EXPECT_TRUE(out.empty());
}

TEST(read_file, follows_a_symbolic_link)
{
    const test_support::temp_folder folder;
    write(folder.path() / "target", {1, 2, 3});
    fs::create_symlink(folder.path() / "target", folder.path() / "link");

    bytes out;
    EXPECT_TRUE(read_file(folder.path() / "link", out));
    EXPECT_EQ(out, (bytes{1, 2, 3}));
}

TEST(read_file, fails_without_touching_out)
{
    const test_support::temp_folder folder;
    fs::create_symlink(folder.path() / "nowhere", folder.path() / "dangling");
    const std::vector<std::pair<std::string, fs::path>> cases = {
        {"folder", folder.path()},
        {"missing", folder.path() / "missing"},
        {"dangling link", folder.path() / "dangling"},
        {"not a regular file", "/dev/null"},
        // Reports a size of 0 yet holds bytes: a file whose length is not what was measured.
        {"size differs from content", "/proc/self/status"},
    };
    for (const auto& [what, path] : cases) {
        bytes out = untouched;
        EXPECT_FALSE(read_file(path, out)) << what;
        EXPECT_EQ(out, untouched) << what;
    }
}

} // namespace
} // namespace zar::core
