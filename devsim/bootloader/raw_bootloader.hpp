#pragma once

#include "devsim/bootloader/bootloader_device.hpp"
#include "devsim/sim/delivery.hpp"
#include "devsim/wire/byte_order.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace zar::devsim {

// One link's conversation with a chip's raw bootloader. The host wakes it with the write
// 0xAA 0x1B 0xA0 0xAF and then 0x1B 0xA0, which it answers with its framing; from then on it takes
// one request per write, plain (the command byte and its data) or extended (0xAA 0xAA 0x55 0x55, a
// 16-bit length, the command byte and its data), and answers [command][status][data]. A write
// that starts with 0xAA but not with the extended sync is a packet for the device's application.
// Writes that arrive together, as a byte stream brings them, are taken one by one.
class raw_bootloader {
public:
    raw_bootloader(bootloader_device& device, std::uint32_t serial) : device(device), serial(serial) {}

    // What the bootloader sends back for one write; none when the write is not for it.
    std::optional<std::vector<delivery>> take(byte_view write);

private:
    enum class stage { asleep, waking, awake };

    // The length of the first of the writes that `write` may hold.
    std::size_t first_write_size(byte_view write) const;
    std::optional<std::vector<delivery>> take_one(byte_view write);
    std::optional<std::vector<delivery>> wake(byte_view write);
    std::optional<std::vector<delivery>> request(byte_view write);

    bootloader_device& device;
    const std::uint32_t serial;
    stage state = stage::asleep;
    bool extended = false;
};

} // namespace zar::devsim
