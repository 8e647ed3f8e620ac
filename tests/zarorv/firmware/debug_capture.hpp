#pragma once

#include <functional>
#include <string>

namespace zarorv::Bootloader::test {

// Runs the action and returns what the bootloader diagnostics printed meanwhile. The diagnostics
// are switched on for the whole test program.
std::string captureDebug(const std::function<void()>& action);

} // namespace zarorv::Bootloader::test
