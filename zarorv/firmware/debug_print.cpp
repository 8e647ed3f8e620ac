/*
 * Writes bootloader diagnostics to standard error when an environment variable asks for them.
 */
#include "zarorv/firmware/debug_print.hpp"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace zarorv::Bootloader {

int debugLevelFrom(const char* text)
{
    if (text == nullptr)
        return 0;
    const char* end = text + std::strlen(text);
    int level = 0;
    const auto [stop, error] = std::from_chars(text, end, level);
    // The number must fill the whole text: "2" gives 2, but "2x", "+2" and an empty text give 0.
    if (error != std::errc() || stop != end || stop == text)
        return 0;
    return level;
}

void debugPrint(const std::string& text)
{
    static const int level = debugLevelFrom(std::getenv(debugVariable));
    if (level < 1)
        return;
    std::cerr << text + "\n" << std::flush;
}

} // namespace zarorv::Bootloader
