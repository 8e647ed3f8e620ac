#pragma once

#include "core/device/components/accessory_flasher.hpp"
#include "core/device/device.hpp"
#include "core/device/orvix/orvix_communication.hpp"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace zar::core {

using accessory_list = std::unordered_map<std::uint32_t, accessory_flasher::accessory_info>;

// The log lines of a request refused before anything is sent.
struct accessory_refusals {
    const char* unknown_id;
    const char* too_large;
};

// True when `id` is listed and `size` fits its entry; otherwise logs why through the owner's log.
bool accessory_accepted(const device* owner, const accessory_list& list, std::uint32_t id, std::size_t size,
                        const accessory_refusals& refusals);

// The owning device's communication component, which every library device has.
orvix_communication& communication_of(const device& owner);

// Four bytes of the accessory's firmware version (extended data kind 8) as received.
bool read_accessory_version(const device& owner, std::uint32_t id, std::uint8_t (&bytes)[4]);

} // namespace zar::core
