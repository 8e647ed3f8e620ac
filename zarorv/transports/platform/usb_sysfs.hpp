#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zarorv {

// The first line of a sysfs attribute file; empty when it cannot be read.
std::optional<std::string> readAttribute(const std::filesystem::path& file);

// A USB id as the kernel writes it: four hexadecimal digits.
std::optional<uint16_t> readUsbId(const std::filesystem::path& file);

// From `start` upwards, staying below `root`, the first folder that holds `attribute`: the USB
// interface above a tty ("bInterfaceNumber") or the USB device ("idVendor").
std::optional<std::filesystem::path> folderAbove(std::filesystem::path start, const std::filesystem::path& root,
                                                 const std::string& attribute);

} // namespace zarorv
