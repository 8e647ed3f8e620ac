#pragma once

#include "core/device/status_callback.hpp"
#include "core/firmware/fw_version.hpp"
#include "core/sfp/sfp_module.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace zar::core {

// The waits of a flash, real unless a test steps them.
struct sfp_flash_clock {
    std::function<void(std::chrono::milliseconds)> sleep;
    std::function<std::chrono::steady_clock::time_point()> now;

    static sfp_flash_clock real();
};

// The flash sequence shared by the module controller (through its bootloader) and the PHY (through
// the running controller). Each step is one bus transfer of the concrete updater.
class sfp_updater {
public:
    using status_reader = std::function<bool(std::uint8_t&)>;

    static constexpr std::uint8_t status_error = 0x02;
    static constexpr std::uint8_t status_erasing = 0x04;
    static constexpr std::uint8_t status_committing = 0x08;
    static constexpr std::uint8_t status_ready = 0x20;
    static constexpr std::uint8_t status_initialised = 0x40;

    sfp_updater(sfp_module* module, sfp_flash_clock clock);
    virtual ~sfp_updater() = default;

    // Sends `image` and checks the version it leaves: `expected` when given, else one that is not
    // all zeros or all ones. Reports its phases through `status`; logs each failure.
    bool flash(const std::vector<std::uint8_t>& image, const status_callback& status, const fw_version* expected);
    // Waits until the status shows every bit of `set` and none of `clear`; a `timeout` of 0 checks
    // once. Fails at once on the error bit.
    bool poll(std::chrono::milliseconds initial, std::chrono::milliseconds timeout, const status_reader& reader,
              std::uint8_t set, std::uint8_t clear);

protected:
    virtual bool uses_bootloader() = 0;
    virtual bool read_status(std::uint8_t& status) = 0;
    virtual bool init() = 0;
    virtual bool erase(std::uint64_t size) = 0;
    virtual bool write_chunk(std::span<const std::uint8_t> chunk) = 0;
    virtual bool finish_block() = 0;
    virtual bool to_application() = 0;

public:
    virtual bool get_version(fw_version& version) = 0;

protected:
    // One command byte, and data, to the controller or its bootloader.
    bool command(std::uint8_t address, std::uint8_t code, std::span<const std::uint8_t> data = {});
    bool query(std::uint8_t address, std::uint8_t code, std::span<std::uint8_t> in);
    void log(const std::string& message, event_level level = event_level::error) const;

    sfp_module* module;
    sfp_flash_clock clock;

private:
    bool start(const status_callback& status);
    bool send(const std::vector<std::uint8_t>& image, const status_callback& status);
    bool verify(const status_callback& status, const fw_version* expected);
    bool bootloader_status(std::uint8_t& status);
};

} // namespace zar::core
