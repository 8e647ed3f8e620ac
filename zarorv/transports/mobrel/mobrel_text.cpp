/*
 * Turns pieces of text into views, numbers and yes-or-no answers without throwing on malformed
 * input; a number that cannot be read is an empty optional, and readPort builds on readDecimal.
 */
#include "zarorv/transports/mobrel/mobrel_text.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace zarorv::mobrel {

// The parts are views into the caller's text, which must outlive them. "a,,b" split at ',' gives
// "a", "" and "b"; an empty text gives one empty part.
std::vector<std::string_view> splitText(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::optional<long long> readDecimal(std::string_view text)
{
    size_t at = 0;
    // isspace is undefined for negative char values, hence the cast.
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    // from_chars takes a minus sign but no plus sign.
    if (at < text.size() && text[at] == '+' && at + 1 < text.size() && text[at + 1] != '-')
        ++at;
    long long value = 0;
    // Only the error is checked, not where reading ended, so " 12ab" reads as 12.
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc())
        return std::nullopt;
    return value;
}

std::optional<uint16_t> readPort(std::string_view text)
{
    const auto number = readDecimal(text);
    if (!number || *number < 1 || *number > std::numeric_limits<uint16_t>::max())
        return std::nullopt;
    return static_cast<uint16_t>(*number);
}

bool isSerialText(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

} // namespace zarorv::mobrel
