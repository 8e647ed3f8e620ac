#pragma once

#include <cstdint>
#include <span>

namespace zar::core {

// An I2C bus the SFP code talks through. Addresses are 7-bit; an empty span is an empty buffer.
class i2c_comm {
public:
    virtual ~i2c_comm() = default;

    // One write transaction of the head followed by the data.
    virtual bool write(std::uint8_t address, std::span<const std::uint8_t> head,
                       std::span<const std::uint8_t> data) = 0;
    // A write transaction, then a read transaction filling `in`.
    virtual bool write_read(std::uint8_t address, std::span<const std::uint8_t> out, std::span<std::uint8_t> in) = 0;
    virtual bool read(std::uint8_t address, std::span<std::uint8_t> in) = 0;
    virtual bool set_speed(std::uint16_t khz) = 0;
    // Whether the status could be read; `busy` receives the bus controller's busy flag.
    virtual bool status(bool& busy) = 0;
    virtual bool is_open() = 0;
};

} // namespace zar::core
