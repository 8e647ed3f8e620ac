/*
 * Text helpers that cut a string into views and test whether it starts with a non-negative
 * integer.
 */
#include "core/firmware/version_text.hpp"

#include <charconv>
#include <cstdint>

namespace zar::core {

std::vector<std::string_view> split(const std::string& text, char separator)
{
    // The pieces point into the buffer of `text`, so they are valid only while it lives unchanged.
    std::string_view rest(text.c_str());
    std::vector<std::string_view> pieces;
    for (auto at = rest.find(separator); at != std::string_view::npos; at = rest.find(separator)) {
        pieces.push_back(rest.substr(0, at));
        rest.remove_prefix(at + 1);
    }
    if (!rest.empty())
        pieces.push_back(rest);
    return pieces;
}

bool parse_int(const std::string& text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters are ignored: "12ab" passes, "+5" does not.
    return error == std::errc() && value >= 0;
}

} // namespace zar::core
