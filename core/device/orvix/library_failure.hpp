#pragma once

#include <string>

namespace zar::core {

// The device library keeps an error as its thread's last error, which no event callback hears of.
// This takes the calling thread's, so that the thread no longer has it, as its text, or a line
// saying that the library gave no reason. Taken before an operation, it clears away an older error
// that would else be taken for the operation's.
std::string take_library_failure();

} // namespace zar::core
