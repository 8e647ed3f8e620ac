/*
 * Reads USB facts out of sysfs text files and climbs the folder tree to the one holding a given
 * file; a failure comes back as an empty optional.
 */
#include "zarorv/transports/platform/usb_sysfs.hpp"

#include <charconv>
#include <fstream>

namespace zarorv {
namespace {

namespace fs = std::filesystem;

bool isBelow(const fs::path& dir, const fs::path& root)
{
    const fs::path relative = dir.lexically_relative(root);
    // Against a root of /sys, /dev gives "../dev", /sys itself gives ".", and a relative path
    // gives an empty one; all three are refused.
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

} // namespace

std::optional<std::string> readAttribute(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line))
        return std::nullopt;
    return line;
}

std::optional<uint16_t> readUsbId(const fs::path& file)
{
    const auto text = readAttribute(file);
    if (!text || text->size() != 4)
        return std::nullopt;
    uint16_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value, 16);
    // Parsing stops at the first non-hex character, so without the end check "12g4" would pass as
    // 0x12.
    if (error != std::errc() || end != text->data() + text->size())
        return std::nullopt;
    return value;
}

std::optional<fs::path> folderAbove(fs::path start, const fs::path& root, const std::string& attribute)
{
    std::error_code error;
    for (; isBelow(start, root); start = start.parent_path()) {
        if (fs::exists(start / attribute, error))
            return start;
    }
    return std::nullopt;
}

} // namespace zarorv
