#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace zar::core {

// The release channel on the firmware distribution server; a version's `beta` flag is its channel.
enum class fw_channel : std::uint8_t {
    release = 0,
    beta = 1,
};

extern const std::map<fw_channel, std::string> fw_channel_names;
extern const std::map<std::string, fw_channel, std::less<>> fw_channels_by_name;

// The channel of a name; a name the table does not know counts as `release`.
fw_channel fw_channel_from_name(std::string_view name);

} // namespace zar::core
