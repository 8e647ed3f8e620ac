#pragma once

#include "core/sfp/i2c_comm.hpp"
#include "zarorv/transports/dxx/dxx_access.hpp"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

namespace zar::core {

// The FT260 USB-HID to I2C bridge: I2C data in output and input reports, clock, status and GPIO in
// feature reports. Every operation holds the handle's mutex for its whole duration.
class ft260_handle : public i2c_comm {
public:
    // A whole read waits `read_base` plus 1 ms per byte asked for, then fails; a write waits as long
    // for the bus to finish it.
    static constexpr std::chrono::milliseconds default_read_base{1000};

    // Opens the device at once; is_open tells whether that worked.
    explicit ft260_handle(const dxx_found_device& record, std::chrono::milliseconds read_base = default_read_base);
    ~ft260_handle() override;
    ft260_handle(const ft260_handle&) = delete;
    ft260_handle& operator=(const ft260_handle&) = delete;

    bool write(std::uint8_t address, std::span<const std::uint8_t> head, std::span<const std::uint8_t> data) override;
    bool write_read(std::uint8_t address, std::span<const std::uint8_t> out, std::span<std::uint8_t> in) override;
    bool read(std::uint8_t address, std::span<std::uint8_t> in) override;
    bool set_speed(std::uint16_t khz) override;
    bool status(bool& busy) override;
    // Open and not yet lost: a system error from the device closes it for good.
    bool is_open() override;

    // Bridge pins: 0-5 are GPIO0-5, 6-13 GPIOA-H.
    bool read_gpio(std::uint8_t pin, bool& level);
    bool set_gpio_direction(std::uint8_t pin, bool output);
    bool write_gpio(std::uint8_t pin, bool level);
    // GPIOA's function (0 a plain GPIO); the interrupt input, which holds GPIO3 while enabled.
    bool select_gpioa_function(std::uint8_t function);
    bool enable_interrupt(bool enable);

private:
    using report = std::array<std::uint8_t, dxx_feature_size>;

    bool write_unlocked(std::uint8_t address, std::span<const std::uint8_t> head, std::span<const std::uint8_t> data);
    bool read_unlocked(std::uint8_t address, std::span<std::uint8_t> in);
    // Waits for the controller to finish the transaction; false when the bus refused it.
    bool acknowledged(std::chrono::steady_clock::time_point deadline);
    bool send(const report& out, int feature);
    // Fails on a reply shorter than the `needed` bytes the caller reads.
    bool get_feature(report& in, std::size_t needed);
    bool drain(std::chrono::steady_clock::time_point deadline);
    bool receive(report& in, std::chrono::steady_clock::time_point deadline);
    bool set_system(std::uint8_t setting, std::uint8_t value);
    // Read-modify-write of one bit of the GPIO report; `directions` picks the direction bytes.
    bool change_gpio(std::uint8_t pin, bool directions, bool on);
    bool checked(int code);

    dxx_handle* handle = nullptr;
    std::chrono::milliseconds read_base;
    std::atomic<bool> lost{false};
    std::mutex lock;
};

} // namespace zar::core
