/*
 * Two constant tables map channels to names and back, so a new channel needs a row in both.
 */
#include "core/firmware/fw_channel.hpp"

namespace zar::core {

const std::map<fw_channel, std::string> fw_channel_names = {
    {fw_channel::release, "release"},
    {fw_channel::beta, "beta"},
};

// std::less<> lets a string_view be looked up without building a std::string.
const std::map<std::string, fw_channel, std::less<>> fw_channels_by_name = {
    {"release", fw_channel::release},
    {"beta", fw_channel::beta},
};

fw_channel fw_channel_from_name(std::string_view name)
{
    const auto found = fw_channels_by_name.find(name);
    return found == fw_channels_by_name.end() ? fw_channel::release : found->second;
}

} // namespace zar::core
