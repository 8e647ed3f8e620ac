/*
 * Reads, writes and draws the bootloader keys of the simulated devices. open_key_file parses an
 * existing file or else draws keys, writes them out and returns them. The text holds one entry per
 * line, named by its first word; an entry that does not parse is skipped whole, so its value keeps
 * what it had. key_file_text writes the form that parse_key_file reads, and device_keys then picks
 * the keys for one product.
 */
#include "devsim/bootloader/bootloader_key_file.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace zar::devsim {
namespace {

// Product 20 uses the key of 19 and product 57 that of 36. Drawing and lookup both go through this
// mapping, so they must agree on it.
std::uint8_t key_owner(std::uint8_t product)
{
    switch (product) {
    case 20:
        return 19;
    case 57:
        return 36;
    default:
        return product;
    }
}

std::optional<std::uint32_t> hex_word(std::string_view hex)
{
    // std::from_chars would stop quietly at the first bad character, so the length and all digits
    // are checked first. The cast is needed because std::isxdigit is undefined for negative char
    // values.
    if (hex.size() != 8 || !std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(std::uint8_t(c)); }))
        return std::nullopt;
    std::uint32_t word = 0;
    // Eight hex digits always fit 32 bits, so the result needs no check.
    std::from_chars(hex.data(), hex.data() + hex.size(), word, 16);
    return word;
}

// `count` words of 8 hex digits written back to back.
std::optional<std::vector<std::uint32_t>> hex_words(std::string_view hex, std::size_t count)
{
    // The exact length means that each slice below is a full 8 digits with nothing left over.
    if (hex.size() != count * 8)
        return std::nullopt;
    std::vector<std::uint32_t> words;
    for (std::size_t i = 0; i < count; ++i) {
        const auto word = hex_word(hex.substr(i * 8, 8));
        if (!word)
            return std::nullopt;
        words.push_back(*word);
    }
    return words;
}

std::optional<std::array<std::uint8_t, 8>> hex_pattern(std::string_view hex)
{
    const auto words = hex_words(hex, 2);
    if (!words)
        return std::nullopt;
    std::array<std::uint8_t, 8> pattern{};
    // Takes the high byte of each word first, so the bytes keep their written order. For
    // 0102030405060708, i = 5 picks word 05060708 and shifts it by 16, which gives 06.
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<std::uint8_t>((*words)[i / 4] >> (8 * (3 - i % 4)));
    return pattern;
}

std::optional<std::uint8_t> product_number(std::string_view text)
{
    unsigned id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id, 10);
    // The whole text must be used up and fit one byte: 12x, -1 and 256 are all refused.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || id > 0xFF)
        return std::nullopt;
    return static_cast<std::uint8_t>(id);
}

void take_model(const std::vector<std::string>& fields, key_file_values& values)
{
    const auto id = fields.size() == 3 ? product_number(fields[1]) : std::nullopt;
    const auto words = fields.size() == 3 ? hex_words(fields[2], 4) : std::nullopt;
    // A second line for the same number replaces the first.
    if (id && words)
        values.model_keys[*id] = {(*words)[0], (*words)[1], (*words)[2], (*words)[3]};
}

void take_data_key(const std::vector<std::string>& fields, key_file_values& values)
{
    if (fields.size() != 4)
        return;
    // The words are gathered apart from the result, so a bad third word does not leave half a key
    // behind.
    std::array<std::uint32_t, 3> words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto word = hex_word(fields[i + 1]);
        if (!word)
            return;
        words[i] = *word;
    }
    values.data_words = words;
}

void take_link_patterns(const std::vector<std::string>& fields, key_file_values& values)
{
    const auto first = fields.size() == 3 ? hex_pattern(fields[1]) : std::nullopt;
    const auto second = fields.size() == 3 ? hex_pattern(fields[2]) : std::nullopt;
    // The patterns are kept as a pair: one bad pattern drops both.
    if (first && second)
        values.link_patterns = {{*first, *second}};
}

std::string hex_of(std::uint32_t word)
{
    char text[9];
    // Padded to 8 digits, as hex_word refuses anything shorter: 0x1A becomes 0000001A.
    std::snprintf(text, sizeof text, "%08X", word);
    return text;
}

std::string hex_of(const std::array<std::uint8_t, 8>& pattern)
{
    std::string text;
    for (const std::uint8_t byte : pattern) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", byte);
        text += digits;
    }
    return text;
}

// Made with only the owner's read and write, and never over a file that appeared meanwhile.
void write_new_file(const std::filesystem::path& file, const std::string& text)
{
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path());
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0)
        throw std::system_error(errno, std::generic_category(), "cannot create " + file.string());
    std::size_t written = 0;
    // A write may take fewer bytes than it was offered, so the loop goes on from where the last
    // one stopped.
    while (written < text.size()) {
        const auto count = ::write(descriptor, text.data() + written, text.size() - written);
        // Interrupted by a signal before anything was written, so the same bytes are tried again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            // Saved first, because close may change errno.
            const int error = errno;
            ::close(descriptor);
            throw std::system_error(error, std::generic_category(), "cannot write " + file.string());
        }
        written += static_cast<std::size_t>(count);
    }
    ::close(descriptor);
}

} // namespace

bootloader_keys key_file_values::device_keys(std::uint8_t product) const
{
    bootloader_keys keys;
    // The lookup uses the owner's number, so product 20 gets the key from a line for model 19.
    // Without a match the model key keeps its default.
    if (const auto found = model_keys.find(key_owner(product)); found != model_keys.end())
        keys.model_key = found->second;
    keys.data_words = data_words;
    return keys;
}

key_file_values parse_key_file(std::string_view text)
{
    key_file_values values;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        // Splitting on whitespace allows several spaces between fields and drops the carriage
        // return of a CRLF line, which the binary read leaves in.
        std::vector<std::string> fields{std::istream_iterator<std::string>(words), {}};
        // A # counts as a comment just at the start of the first field. After a model entry it
        // adds fields, and the entry is skipped for its wrong field count.
        if (fields.empty() || fields[0].starts_with('#'))
            continue;
        if (fields[0] == "model")
            take_model(fields, values);
        else if (fields[0] == "data-key")
            take_data_key(fields, values);
        else if (fields[0] == "link-patterns")
            take_link_patterns(fields, values);
    }
    return values;
}

std::string key_file_text(const key_file_values& values)
{
    std::string text = "# Bootloader keys drawn by zar-devsim for its simulated devices; the format is described\n"
                       "# in res/config/bootloader_keys.txt. Let only the owner read this file.\n";
    for (const auto& [id, key] : values.model_keys)
        text += "model " + std::to_string(id) + " " + hex_of(key[0]) + hex_of(key[1]) + hex_of(key[2]) +
                hex_of(key[3]) + "\n";
    // Absent values get no line, so they are absent again when the text is parsed.
    if (values.data_words) {
        const auto& words = *values.data_words;
        text += "data-key " + hex_of(words[0]) + " " + hex_of(words[1]) + " " + hex_of(words[2]) + "\n";
    }
    if (values.link_patterns)
        text += "link-patterns " + hex_of((*values.link_patterns)[0]) + " " + hex_of((*values.link_patterns)[1]) + "\n";
    return text;
}

key_file_values drawn_keys(const std::vector<std::uint8_t>& products)
{
    std::random_device random;
    key_file_values values;
    // Products with a common owner write to the same entry: with 19 and 20 in the list, the second
    // draw replaces the first and one key remains for both.
    for (const auto product : products)
        values.model_keys[key_owner(product)] = {random(), random(), random(), random()};
    values.data_words = {random(), random(), random()};
    std::array<std::array<std::uint8_t, 8>, 2> patterns{};
    for (auto& pattern : patterns)
        for (auto& byte : pattern)
            byte = static_cast<std::uint8_t>(random());
    values.link_patterns = patterns;
    return values;
}

opened_key_file open_key_file(const std::filesystem::path& file, const std::vector<std::uint8_t>& products)
{
    std::ifstream in(file, std::ios::binary);
    if (in)
        return {parse_key_file(std::string(std::istreambuf_iterator<char>(in), {})), false};
    std::error_code error;
    // A file that is there but would not open is an error, not a reason to draw new keys. If the
    // check itself fails it gives false, and the exclusive create still refuses to replace a file.
    if (std::filesystem::exists(file, error))
        throw std::runtime_error("cannot read the bootloader key file " + file.string());
    auto values = drawn_keys(products);
    // Written before the keys are returned, so a failed write throws and no device starts with
    // keys that the file does not hold.
    write_new_file(file, key_file_text(values));
    return {std::move(values), true};
}

} // namespace zar::devsim
