#pragma once

#include "zarorv/device/device_settings.hpp"

#include <cstdint>
#include <optional>

// How a link mode is kept in the records of a network.
namespace zarorv::SettingsLinkModes {

using LinkMode = IDeviceSettings::LinkMode;

// In an Ethernet record: the auto-negotiation and full-duplex flags and the speed byte.
std::optional<LinkMode> readEthernet(const uint8_t* ethernet);
// False, changing nothing, for a mode the record cannot hold.
bool writeEthernet(uint8_t* ethernet, LinkMode mode);

// In a port with an automotive Ethernet record beside its Ethernet record: the speed bits of
// the former together with the flags and speed byte of the latter.
std::optional<LinkMode> readAutomotive(const uint8_t* automotive, const uint8_t* ethernet);
bool writeAutomotive(uint8_t* automotive, uint8_t* ethernet, LinkMode mode);

} // namespace zarorv::SettingsLinkModes
