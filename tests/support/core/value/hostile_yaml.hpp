#pragma once

#include <cstddef>
#include <string>

// Texts that grow without bound when a reader expands or nests them naively.
namespace zar::test_support {

inline std::string repeated_text(const std::string& part, std::size_t count)
{
    std::string text;
    text.reserve(part.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += part;
    return text;
}

// Nine levels, each naming the level below nine times: 9^10 leaves from a few hundred bytes.
inline std::string alias_expansion()
{
    std::string text = "a0: &a0 [x,x,x,x,x,x,x,x,x]\n";
    for (int level = 1; level <= 9; ++level)
        text += "a" + std::to_string(level) + ": &a" + std::to_string(level) + " [" +
                repeated_text("*a" + std::to_string(level - 1) + ", ", 8) + "*a" + std::to_string(level - 1) + "]\n";
    return text;
}

} // namespace zar::test_support
