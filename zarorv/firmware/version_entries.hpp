#pragma once

#include <string>
#include <utility>

namespace zarorv::Bootloader {

// The names of the one-byte entries holding an image's major and minor version, or two null
// pointers for an image that carries its version in its own header.
std::pair<const char*, const char*> findVersionEntries(const std::string& imageName);

} // namespace zarorv::Bootloader
