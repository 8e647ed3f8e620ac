#pragma once

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zarorv::test {

// "AA 21 05" -> {0xAA, 0x21, 0x05}
inline std::vector<uint8_t> hex(std::string_view text)
{
    std::vector<uint8_t> bytes;
    std::istringstream in{std::string(text)};
    std::string pair;
    while (in >> pair)
        bytes.push_back(static_cast<uint8_t>(std::stoul(pair, nullptr, 16)));
    return bytes;
}

// {0xAA, 0x21} -> "AA 21", for readable failure messages.
inline std::string hex(const std::vector<uint8_t>& bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

} // namespace zarorv::test

namespace zarorv {
namespace {

// Table cases print as their name in test listings.
template <class Case>
requires requires(const Case& c)
{
    c.name;
}
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

} // namespace

// Names each instantiated case after its `name`.
inline constexpr auto caseName = [](const auto& info) { return std::string(info.param.name); };

} // namespace zarorv
