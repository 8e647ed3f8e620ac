/*
 * Serves callers and a status light at once. A caller holds a slot, which switches the bus when it
 * is on another one, and makes its transfers under that hold. Meanwhile a thread started by the
 * constructor polls the presence pins and blinks the light without taking the slot lock. The
 * thread starts only after the pins are set up, and the destructor joins it.
 */
#include "core/sfp/kapposfp_handle.hpp"

#include <array>

namespace zar::core {
namespace {

constexpr std::uint8_t light_resting = 2;
constexpr std::uint8_t light_unknown = 1;
constexpr std::uint8_t light_pins[] = {4, 5, 6};

} // namespace

bool io_expander::set_bit(std::uint8_t reg, std::uint8_t bit, bool level)
{
    // The light thread and set_port_bit change bits of the same port register, so the read and the
    // write share one lock. Otherwise one caller could write back the other's old bit.
    std::lock_guard guard(lock);
    const std::array<std::uint8_t, 1> which{reg};
    std::array<std::uint8_t, 1> value{};
    if (!bus.write_read(address, which, value))
        return false;
    // Bit 2 gives mask 0x04: 0x01 becomes 0x05 when the bit is raised, and 0x07 becomes 0x03 when
    // it is cleared.
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    const std::array<std::uint8_t, 1> changed{static_cast<std::uint8_t>(level ? value[0] | mask : value[0] & ~mask)};
    return bus.write(address, which, changed);
}

kapposfp_handle::kapposfp_handle(const dxx_found_device& record, timing times)
    : ft260_handle(record, times.read_base), expander(*this, expander_address), times(times)
{
    // After a failure no thread runs, which is why the destructor tests joinable().
    if (!is_open() || !initialise())
        return;
    initialised = true;
    light = std::thread(&kapposfp_handle::light_loop, this);
}

kapposfp_handle::~kapposfp_handle()
{
    {
        // Setting the flag under the waiter's lock keeps it from falling between the waiter's test
        // and its sleep, where the notification would be lost and the join delayed by up to a half
        // period.
        std::lock_guard guard(stop_lock);
        stopping = true;
    }
    stop_signal.notify_all();
    if (light.joinable())
        light.join();
}

bool kapposfp_handle::initialise()
{
    constexpr auto dir = io_expander::direction_register;
    constexpr auto port = io_expander::port_register;
    const auto& one = carrier_wiring[0];
    const auto& two = carrier_wiring[1];
    return expander.set_bit(dir, light_pins[0], false) && expander.set_bit(dir, light_pins[1], false) &&
           expander.set_bit(dir, light_pins[2], false) && set_light(light_resting) &&
           expander.set_bit(dir, one.tx_disable_bit, false) && expander.set_bit(dir, one.held_high_bit, false) &&
           expander.set_bit(port, one.held_high_bit, true) && select_gpioa_function(0) &&
           set_gpio_direction(one.rate_sel0, true) && set_gpio_direction(one.rate_sel1, true) &&
           expander.set_bit(dir, two.tx_disable_bit, false) && expander.set_bit(dir, two.held_high_bit, false) &&
           expander.set_bit(port, two.held_high_bit, true) && enable_interrupt(false) &&
           set_gpio_direction(two.rate_sel0, true) && set_gpio_direction(two.rate_sel1, true);
}

std::unique_lock<std::recursive_mutex> kapposfp_handle::hold_slot(std::uint8_t slot, bool& selected)
{
    std::unique_lock hold(slot_lock);
    // The lock is returned even when the switch fails, so the caller must test `selected` before a
    // transfer.
    selected = current_slot == slot || select_slot(slot);
    return hold;
}

bool kapposfp_handle::select_slot(std::uint8_t slot)
{
    if (slot != 1 && slot != 2)
        return false;
    const std::lock_guard hold(slot_lock);
    // A failed switch may have left the bus on either slot: the next hold switches again.
    current_slot = 0;
    const std::array<std::uint8_t, 1> data{slot};
    // A switch may take the write and keep its channel: only what it reads back counts.
    std::array<std::uint8_t, 1> channel{};
    if (!write(switch_address, {}, data) || !read(switch_address, channel) || channel != data)
        return false;
    current_slot = slot;
    return true;
}

// Pin 4 shows NOT b0, pin 5 b1, pin 6 NOT b2.
bool kapposfp_handle::set_light(std::uint8_t code)
{
    // Code 5 drives all three pins low, and code 2 drives all three high.
    constexpr auto port = io_expander::port_register;
    return expander.set_bit(port, light_pins[0], (code & 1) == 0) &&
           expander.set_bit(port, light_pins[1], (code & 2) != 0) &&
           expander.set_bit(port, light_pins[2], (code & 4) == 0);
}

// Modules in both slots give 7, the first alone 5, the second alone 4, and none 2, which is also
// the resting code.
std::uint8_t kapposfp_handle::presence_code()
{
    bool first_empty = true;
    bool second_empty = true;
    if (!read_gpio(carrier_wiring[0].presence, first_empty) || !read_gpio(carrier_wiring[1].presence, second_empty))
        return light_unknown;
    if (!first_empty && !second_empty)
        return 7;
    if (!first_empty)
        return 5;
    return second_empty ? 2 : 4;
}

void kapposfp_handle::light_loop()
{
    bool lit = false;
    while (!stopping) {
        const std::uint8_t code = presence_code();
        set_light(lit ? code : 0);
        // Locked only after the transfers, so the destructor can set `stopping` without waiting
        // for them.
        std::unique_lock guard(stop_lock);
        stop_signal.wait_for(guard, times.blink_half_period, [this] { return stopping.load(); });
        lit = !lit;
    }
    set_light(light_resting);
}

} // namespace zar::core
