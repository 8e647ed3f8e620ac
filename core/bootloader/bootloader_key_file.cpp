/*
 * Turns a text file of bootloader secrets into a KeyStore and hands it to the zarorv library.
 * install_bootloader_keys reads the bytes, and parse_bootloader_keys cuts them into lines and
 * whitespace-separated fields. parse_entry then picks a parser by the first field. Those parsers
 * call the store only once a whole line has decoded, so a malformed line adds nothing and costs
 * one warning while the other lines still count.
 */
#include "core/bootloader/bootloader_key_file.hpp"

#include "core/paths/program_paths.hpp"
#include "core/paths/read_file.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using zarorv::Bootloader::KeyStore;

std::optional<uint32_t> parse_word(std::string_view hex)
{
    // The digits are checked first because from_chars stops quietly at the first character it
    // cannot use: "12G45678" would otherwise yield 0x12. The cast keeps negative char values out
    // of isxdigit, where they are undefined. Eight hex digits always fit 32 bits, so the
    // conversion needs no error check.
    if (hex.size() != 8 || !std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(uint8_t(c)); }))
        return std::nullopt;
    uint32_t word = 0;
    std::from_chars(hex.data(), hex.data() + hex.size(), word, 16);
    return word;
}

// `count` words of 8 hex digits each, written back to back.
std::optional<std::vector<uint32_t>> parse_words(std::string_view hex, size_t count)
{
    // The exact length keeps each substr below in range and eight digits long.
    if (hex.size() != count * 8)
        return std::nullopt;
    std::vector<uint32_t> words;
    for (size_t i = 0; i < count; ++i) {
        const auto word = parse_word(hex.substr(i * 8, 8));
        if (!word)
            return std::nullopt;
        words.push_back(*word);
    }
    return words;
}

std::optional<KeyStore::LinkPattern> parse_pattern(std::string_view hex)
{
    const auto words = parse_words(hex, 2);
    if (!words)
        return std::nullopt;
    KeyStore::LinkPattern pattern{};
    // Takes the bytes of each word from the top down, which keeps the order of the text. For
    // "0011223344556677", i = 5 picks word 1 (0x44556677) shifted right by 16, giving 0x55. Two
    // words cover at most eight pattern bytes.
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = uint8_t((*words)[i / 4] >> (8 * (3 - i % 4)));
    return pattern;
}

std::optional<uint8_t> parse_product_id(std::string_view text)
{
    unsigned id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id, 10);
    // The end check rejects trailing characters such as "12a", and the range check keeps the
    // narrowing cast exact: 255 passes, 256 does not. An empty field fails through the error code.
    if (error != std::errc{} || end != text.data() + text.size() || id > 0xFF)
        return std::nullopt;
    return uint8_t(id);
}

bool parse_model(const std::vector<std::string>& fields, KeyStore& store)
{
    if (fields.size() != 3)
        return false;
    const auto id = parse_product_id(fields[1]);
    const auto words = parse_words(fields[2], 4);
    // The order matters: both optionals are tested before they are dereferenced. A refusal by
    // setModelKey also makes the line count as faulty.
    return id && words && store.setModelKey(*id, {(*words)[0], (*words)[1], (*words)[2], (*words)[3]});
}

bool parse_data_key(const std::vector<std::string>& fields, KeyStore& store)
{
    if (fields.size() != 4)
        return false;
    KeyStore::DataKeyWords words{};
    for (size_t i = 0; i < words.size(); ++i) {
        // Field 0 holds the keyword, so word i sits in field i + 1.
        const auto word = parse_word(fields[i + 1]);
        if (!word)
            return false;
        words[i] = *word;
    }
    store.setDataKeyWords(words);
    return true;
}

bool parse_link_patterns(const std::vector<std::string>& fields, KeyStore& store)
{
    if (fields.size() != 3)
        return false;
    const auto first = parse_pattern(fields[1]);
    const auto second = parse_pattern(fields[2]);
    if (!first || !second)
        return false;
    store.setLinkPatterns(*first, *second);
    return true;
}

// Needs at least one field, which the caller ensures by skipping blank lines. Keywords match
// exactly, case included, and an unknown one is reported like a malformed entry.
bool parse_entry(const std::vector<std::string>& fields, KeyStore& store)
{
    if (fields[0] == "model")
        return parse_model(fields, store);
    if (fields[0] == "data-key")
        return parse_data_key(fields, store);
    if (fields[0] == "link-patterns")
        return parse_link_patterns(fields, store);
    return false;
}

std::vector<std::string> split_fields(const std::string& line)
{
    std::istringstream stream(line);
    std::vector<std::string> fields;
    // Extraction treats runs of spaces and tabs as one separator and also drops the carriage
    // return of a CRLF line ending, which would otherwise spoil the last hex field.
    for (std::string field; stream >> field;)
        fields.push_back(field);
    return fields;
}

bool readable_by_others(const std::filesystem::path& file)
{
    using std::filesystem::perms;
    std::error_code error;
    const auto permissions = std::filesystem::status(file, error).permissions();
    // A failed status call yields perms::unknown, which has the read bits set, so the error has to
    // be ruled out as well.
    return !error && (permissions & (perms::group_read | perms::others_read)) != perms::none;
}

// A file we may not read counts as absent: start-up goes on without keys.
bool read_key_file(const std::filesystem::path& file, std::vector<uint8_t>& bytes)
{
    try {
        return read_file(file, bytes);
    } catch (const std::filesystem::filesystem_error&) {
        return false;
    }
}

} // namespace

std::filesystem::path bootloader_key_file_path()
{
    return user_resource_dir() / "config" / "bootloader_keys.txt";
}

std::shared_ptr<KeyStore> parse_bootloader_keys(std::string_view text, event_manager& events)
{
    auto store = std::make_shared<KeyStore>();
    std::istringstream lines{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counts blank and comment lines too, so that the number in a warning matches the line in
        // the file.
        ++number;
        const auto fields = split_fields(line);
        // The empty test must come first, since fields[0] needs a field. Leading spaces before '#'
        // are already gone here, but a '#' after an entry is just one more field and makes the
        // line invalid.
        if (fields.empty() || fields[0].starts_with('#'))
            continue;
        if (!parse_entry(fields, *store))
            events.log("Skipped line " + std::to_string(number) + " of the bootloader key file: not a valid entry",
                       event_level::warning);
    }
    return store;
}

bool install_bootloader_keys(const std::filesystem::path& file, event_manager& events)
{
    std::vector<uint8_t> bytes;
    if (!read_key_file(file, bytes)) {
        // Set on this path too, so that a store from an earlier call does not stay in use.
        zarorv::Bootloader::setKeyStore(nullptr);
        events.log("No bootloader key file at " + file.string() + ": updates that need keys will fail",
                   event_level::info);
        return false;
    }
    auto store =
        parse_bootloader_keys(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), events);
    // Must run before the store is moved away below. A file that yielded no keys gives no warning
    // about its permissions.
    if (!store->empty() && readable_by_others(file))
        events.log("The bootloader key file " + file.string() + " can be read by other users; allow only its owner",
                   event_level::warning);
    zarorv::Bootloader::setKeyStore(std::move(store));
    return true;
}

} // namespace zar::core
