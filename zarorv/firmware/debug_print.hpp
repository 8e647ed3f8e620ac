#pragma once

#include <string>

namespace zarorv::Bootloader {

// The variable that turns the bootloader diagnostics on (a decimal level of 1 or more).
inline constexpr const char* debugVariable = "REVEDIZAZ_BOOTLOADER_DEBUG";

// The level a value of the debug variable stands for; absent or not a decimal integer is 0.
int debugLevelFrom(const char* text);

// Writes one diagnostic line to the standard error stream when the debug level, read once from
// the environment, is 1 or more.
void debugPrint(const std::string& text);

} // namespace zarorv::Bootloader
