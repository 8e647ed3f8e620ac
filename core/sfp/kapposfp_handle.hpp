#pragma once

#include "core/sfp/ft260_handle.hpp"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace zar::core {

// An 8-bit I2C port expander with the MCP23008's registers.
class io_expander {
public:
    static constexpr std::uint8_t direction_register = 0x00; // a cleared bit makes the pin an output
    static constexpr std::uint8_t port_register = 0x09;

    io_expander(i2c_comm& bus, std::uint8_t address) : bus(bus), address(address) {}
    // Reads the register, changes one bit and writes it back; no write after a failed read.
    bool set_bit(std::uint8_t reg, std::uint8_t bit, bool level);

private:
    i2c_comm& bus;
    std::uint8_t address;
    std::mutex lock;
};

// How one carrier slot's signals are wired: bridge pins, and bits of the expander's port.
struct carrier_slot_wiring {
    std::uint8_t presence;  // low while a module is in
    std::uint8_t tx_fault;  // input
    std::uint8_t rx_los;    // input
    std::uint8_t rate_sel0; // output
    std::uint8_t rate_sel1; // output
    std::uint8_t tx_disable_bit;
    std::uint8_t held_high_bit; // driven high at initialisation
};

inline constexpr std::array<carrier_slot_wiring, 2> carrier_wiring{{{9, 10, 8, 6, 7, 0, 2}, {12, 4, 5, 3, 11, 1, 3}}};

// How fast a carrier's light blinks and how long a read may wait.
struct carrier_timing {
    std::chrono::milliseconds blink_half_period{500};
    std::chrono::milliseconds read_base = ft260_handle::default_read_base;
};

// The Kappo-SFP carrier: the bridge, its slot switch and expander, and a status light that blinks
// the slots' presence from a thread of its own.
class kapposfp_handle : public ft260_handle {
public:
    static constexpr std::uint8_t expander_address = 0x20;
    static constexpr std::uint8_t switch_address = 0x70;

    using timing = carrier_timing;

    // Opens the bridge and initialises the carrier; `initialised` tells whether that worked.
    explicit kapposfp_handle(const dxx_found_device& record, timing times = {});
    // Stops and joins the light thread before the bridge closes; the light rests at code 2.
    ~kapposfp_handle() override;

    // Keeps the bus on `slot` for one whole operation of the module there: the switch and every
    // transfer of the operation go under the hold, so no other slot's operation comes between. Taken
    // again on the same thread it nests. `selected` tells whether the bus reached the slot.
    std::unique_lock<std::recursive_mutex> hold_slot(std::uint8_t slot, bool& selected);
    // Switches the bus to slot 1 or 2; the slot counts as selected once the switch reads it back.
    bool select_slot(std::uint8_t slot);
    // Light codes are three bits; 0 is dark.
    bool set_light(std::uint8_t code);
    // One bit of the expander's port.
    bool set_port_bit(std::uint8_t bit, bool level) { return expander.set_bit(io_expander::port_register, bit, level); }

    bool initialised = false;
    std::uint8_t current_slot = 0;

private:
    bool initialise();
    void light_loop();
    std::uint8_t presence_code();

    io_expander expander;
    std::recursive_mutex slot_lock;
    timing times;
    std::mutex stop_lock;
    std::condition_variable stop_signal;
    std::atomic<bool> stopping{false};
    std::thread light;
};

} // namespace zar::core
