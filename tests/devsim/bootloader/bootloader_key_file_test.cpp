/*
 * Checks the text file that holds bootloader keys: how its lines are parsed, how a model finds its
 * key, and how a missing file is drawn at random, written and later reread. Text and values are
 * compared in both directions, so parser and writer have to agree. The tests that touch the disk
 * work inside a temporary folder of their own.
 */
#include "devsim/bootloader/bootloader_key_file.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdlib.h>
#include <string>

namespace zar::devsim {
namespace {

// Reads in binary mode so that two readings compare byte for byte. A file that cannot be opened
// yields an empty string.
std::string text_of(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A fresh folder, removed with what it holds.
struct key_folder {
    key_folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zar-devsim-keys-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the writable buffer, and
        // pattern holds the real path only after the call. If it fails, the constructor throws and
        // the destructor does not run, so nothing is removed.
        path = ::mkdtemp(pattern.data()) ? pattern : throw std::runtime_error("mkdtemp");
    }
    ~key_folder() { std::filesystem::remove_all(path); }

    std::filesystem::path path;
};

// Three model lines are dropped without spoiling the rest: 300 does not fit the 8-bit model
// number, the key of 19 has 31 digits where 32 are needed, and the key of 20 ends in letters that
// are not hex. Key digits are read as four words, highest digit first, while link patterns are
// read as single bytes.
TEST(BootloaderKeyFile, ReadsEachKindOfEntryAndSkipsWhatIsNoEntry)
{
    const auto values = parse_key_file("# a comment\n"
                                       "\n"
                                       "model 18 0123456789abcdefFEDCBA9876543210\n"
                                       "model 36 00000001000000020000000300000004\n"
                                       "model 300 00000001000000020000000300000004\n"
                                       "model 19 0000000100000002000000030000000\n"
                                       "model 20 000000010000000200000003000000zz\n"
                                       "data-key 89ABCDEF 00000010 FFFFFFFF\n"
                                       "link-patterns 0102030405060708 A1A2A3A4A5A6A7A8\n"
                                       "unknown 1 2\n");
    EXPECT_EQ(values.model_keys, (std::map<std::uint8_t, xtea_key>{
                                     {18, {0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210}}, {36, {1, 2, 3, 4}}}));
    EXPECT_EQ(values.data_words, (std::array<std::uint32_t, 3>{0x89ABCDEF, 0x10, 0xFFFFFFFF}));
    ASSERT_TRUE(values.link_patterns);
    EXPECT_EQ((*values.link_patterns)[0], (std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ((*values.link_patterns)[1],
              (std::array<std::uint8_t, 8>{0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8}));
}

TEST(BootloaderKeyFile, ADeviceHoldsItsModelsKeyOrTheOneItShares)
{
    key_file_values values;
    values.model_keys = {{36, {1, 2, 3, 4}}, {19, {5, 6, 7, 8}}, {18, {9, 9, 9, 9}}};
    values.data_words = {{10, 11, 12}};
    // Model 57 has no entry of its own and uses the key of 36; likewise 20 uses that of 19. Model
    // 33 finds none, yet it still receives the data words, which do not depend on the model.
    EXPECT_EQ(values.device_keys(57).model_key, (xtea_key{1, 2, 3, 4}));
    EXPECT_EQ(values.device_keys(20).model_key, (xtea_key{5, 6, 7, 8}));
    EXPECT_EQ(values.device_keys(18).model_key, (xtea_key{9, 9, 9, 9}));
    EXPECT_FALSE(values.device_keys(33).model_key);
    EXPECT_EQ(values.device_keys(33).data_words, values.data_words);
}

TEST(BootloaderKeyFile, DrawnKeysComeBackFromTheirText)
{
    const auto drawn = drawn_keys({18, 57, 33});
    EXPECT_EQ(drawn.model_keys.size(), 3u);
    // Keys are stored under the model that owns them, so asking for 57 creates an entry for 36.
    EXPECT_TRUE(drawn.model_keys.contains(36));
    const auto read = parse_key_file(key_file_text(drawn));
    EXPECT_EQ(read.model_keys, drawn.model_keys);
    EXPECT_EQ(read.data_words, drawn.data_words);
    EXPECT_EQ(read.link_patterns, drawn.link_patterns);
    EXPECT_NE(drawn_keys({18}).data_words, drawn.data_words);
}

TEST(BootloaderKeyFile, AMissingFileIsMadeForItsOwnerOnlyAndThenReadAsItIs)
{
    const key_folder folder;
    const auto file = folder.path / "user" / "config" / "bootloader_keys.txt";
    const auto made = open_key_file(file, {18, 39});
    EXPECT_TRUE(made.created);
    EXPECT_EQ((std::filesystem::status(file).permissions() & std::filesystem::perms::all),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto text = text_of(file);
    EXPECT_EQ(parse_key_file(text).model_keys, made.values.model_keys);
    EXPECT_EQ(made.values.model_keys.size(), 2u);

    // Model 33 is new in this call, but an existing file is taken as it stands: no key is added
    // and the text stays the same.
    const auto again = open_key_file(file, {18, 39, 33});
    EXPECT_FALSE(again.created);
    EXPECT_EQ(again.values.model_keys, made.values.model_keys);
    EXPECT_EQ(again.values.data_words, made.values.data_words);
    EXPECT_EQ(text_of(file), text);
}

TEST(BootloaderKeyFile, AFileThatCannotBeMadeIsAnError)
{
    const key_folder folder;
    // A file stands where the folder would go.
    std::ofstream(folder.path / "taken") << "x";
    // The temporary stream above closes at the end of its statement, so the blocking file already
    // exists here.
    EXPECT_THROW(open_key_file(folder.path / "taken" / "keys.txt", {18}), std::exception);
}

} // namespace
} // namespace zar::devsim
