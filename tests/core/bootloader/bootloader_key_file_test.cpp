/*
 * Exercises the reading of bootloader keys from a text file into the process-wide key store, with
 * keys drawn for each test instead of fixed ones. The fixture writes a key file into a temporary
 * folder and collects what the code under test reports through its event manager, so a test can
 * check both the stored keys and the messages. Some tests install from a file and look at the
 * shared store, others parse a string and look at the store returned.
 */
#include "core/bootloader/bootloader_key_file.hpp"
#include "tests/support/bootloader/generated_keys.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/support/temp_folder.hpp"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using test_support::generated_keys;
using zarorv::Bootloader::keyStore;

// Pads with zeros to eight upper-case digits, so 1 becomes "00000001" and four words joined make
// the 32 digits of a model key.
std::string hex_word(uint32_t word)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08X", word);
    return text;
}

class BootloaderKeyFile : public testing::Test {
protected:
    BootloaderKeyFile()
    {
        events.add_listener([this](const std::string& text, event_level level) { logged.push_back({text, level}); });
    }
    // The store is set through a static call and would outlive the fixture, so it is reset here to
    // keep one test's keys out of the next.
    ~BootloaderKeyFile() override { zarorv::Bootloader::setKeyStore(nullptr); }

    std::filesystem::path write(const std::string& text, std::filesystem::perms permissions)
    {
        const auto file = folder.path() / "bootloader_keys.txt";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the permissions change.
        std::ofstream(file) << text;
        std::filesystem::permissions(file, permissions);
        return file;
    }

    const generated_keys keys = generated_keys::draw();
    test_support::temp_folder folder;
    event_manager events;
    std::vector<std::pair<std::string, event_level>> logged;
};

TEST_F(BootloaderKeyFile, InstallsEveryKeyItHolds)
{
    using std::filesystem::perms;
    EXPECT_TRUE(install_bootloader_keys(write(keys.key_file_text(), perms::owner_read | perms::owner_write), events));
    EXPECT_TRUE(logged.empty());
    const auto store = keyStore();
    for (const auto& [id, key] : keys.model_keys)
        EXPECT_TRUE(store->modelKey(id) == key) << int(id);
    // A line for 57 is refused as faulty, so its key has to come from the entry for 36.
    EXPECT_TRUE(store->modelKey(57) == keys.model_keys.at(36));
    EXPECT_TRUE(store->modelKey(20) == keys.model_keys.at(19));
    EXPECT_FALSE(store->modelKey(13));
    EXPECT_TRUE(store->dataKeyWords() == keys.data_key_words);
    // An assertion, because the next line dereferences the patterns.
    ASSERT_TRUE(store->linkPatterns());
    EXPECT_TRUE(*store->linkPatterns() == keys.link_patterns);
}

TEST_F(BootloaderKeyFile, WarnsWhenOthersMayReadIt)
{
    using std::filesystem::perms;
    for (const auto permissions : {perms::owner_read | perms::group_read, perms::owner_read | perms::others_read}) {
        // Both permission sets run in one fixture; without this the second pass would count two
        // warnings.
        logged.clear();
        const auto file = write(keys.key_file_text(), permissions);
        EXPECT_TRUE(install_bootloader_keys(file, events));
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].first,
                  "The bootloader key file " + file.string() + " can be read by other users; allow only its owner");
        EXPECT_EQ(logged[0].second, event_level::warning);
    }
}

TEST_F(BootloaderKeyFile, AMissingFileLeavesTheStoreEmpty)
{
    // Starts from a filled store, so finding it empty afterwards shows that the failed install
    // cleared it.
    zarorv::Bootloader::setKeyStore(keys.store());
    const auto file = folder.path() / "absent.txt";
    EXPECT_FALSE(install_bootloader_keys(file, events));
    EXPECT_TRUE(keyStore()->empty());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].second, event_level::info);
}

TEST_F(BootloaderKeyFile, SkipsFaultyLinesNamingOnlyTheirNumber)
{
    // Four words of eight digits give a well-formed key, so each line below fails for its own
    // fault and not for the key.
    const std::string key = hex_word(keys.model_keys.at(12)[0]) + hex_word(1) + hex_word(2) + hex_word(3);
    const std::string faulty[] = {
        "model 13 " + key,                     // a model without a key
        "model 57 " + key,                     // shares 36's key
        "model 256 " + key,                    // not a product id
        "model 12 " + key.substr(1),           // 31 digits
        "model 12 " + key + "0",               // 33 digits
        "model 12 " + key.substr(0, 31) + "g", // not hex
        "model 12",                            // no key
        "model 12 " + key + " extra",          // a field too many
        "data-key " + hex_word(1) + " " + hex_word(2),
        "data-key +1234567 " + hex_word(2) + " " + hex_word(3),
        "link-patterns 0011223344556677",
        "link-patterns 001122334455667 0011223344556677",
        "modelkey 12 " + key,
    };
    for (const auto& line : faulty) {
        logged.clear();
        const auto store = parse_bootloader_keys("# first\n" + line + "\n", events);
        EXPECT_TRUE(store->empty()) << line;
        ASSERT_EQ(logged.size(), 1u) << line;
        // The whole text is compared, so no part of a key can slip into the message.
        EXPECT_EQ(logged[0].first, "Skipped line 2 of the bootloader key file: not a valid entry");
        EXPECT_EQ(logged[0].second, event_level::warning);
    }
}

TEST_F(BootloaderKeyFile, ThePartsFoundStandAlone)
{
    // Digits of either case are read: 0000000a gives 10.
    const auto store = parse_bootloader_keys("data-key 00000001 0000000a FFFFFFFF\n", events);
    EXPECT_TRUE(logged.empty());
    EXPECT_FALSE(store->modelKey(12));
    EXPECT_FALSE(store->linkPatterns());
    EXPECT_TRUE(store->dataKeyWords() == (zarorv::Bootloader::KeyStore::DataKeyWords{1, 10, 0xFFFFFFFF}));
}

TEST_F(BootloaderKeyFile, LivesInTheUserConfigFolder)
{
    const test_support::scoped_env appdata("APPDATA", folder.path().string());
    EXPECT_EQ(bootloader_key_file_path(), folder.path() / ".zar/zel/res/config/bootloader_keys.txt");
}

} // namespace
} // namespace zar::core
