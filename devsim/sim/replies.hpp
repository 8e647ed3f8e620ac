#pragma once

#include "devsim/sim/device_profile.hpp"
#include "devsim/wire/byte_order.hpp"

#include <cstdint>
#include <vector>

// Payloads of the device's replies, each starting with the command or extended id it answers.
namespace zar::devsim {

// An extended reply: the id, the length of the body, then the body.
byte_vector extended_reply(std::uint16_t id, byte_view body);

// A1, u32 serial, four reserved bytes, MAC address, PCB serial in 16 zero-filled bytes.
byte_vector serial_reply(const device_profile& profile);

// A3, then per slot {present, major, minor}.
byte_vector versions_reply(const device_profile& profile);

// A9, major, minor of the further version, which the profile must have.
byte_vector further_version_reply(const device_profile& profile);

// Extended header (u16 0x1A, u16 length of the rest), u16 count, 16 bytes per component.
byte_vector component_versions_reply(const std::vector<component_version>& components);

} // namespace zar::devsim
