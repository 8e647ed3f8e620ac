/*
 * Plays a carrier board: HID reports become transfers on a simulated I2C bus, and the results go
 * back as input reports or through a status feature. Writes are gathered over several reports
 * until a stop condition, then go to the expander, the slot switch or the module in the selected
 * slot, so a slot has to be selected before its module can be reached. One mutex guards the
 * changing state, and the private helpers expect it to be held. The faults alter replies at fixed
 * points along this path.
 */
#include "devsim/sfp/simulated_carrier.hpp"

#include <algorithm>
#include <utility>

namespace zar::devsim {
namespace {

constexpr std::uint8_t switch_address = 0x70;
constexpr std::uint8_t expander_address = 0x20;
constexpr std::uint8_t report_i2c_write = 0xDE;
constexpr std::uint8_t report_i2c_read = 0xC2;
constexpr std::uint8_t report_i2c_status = 0xC0;
constexpr std::uint8_t report_gpio = 0xB0;
constexpr std::uint8_t report_system = 0xA1;
constexpr std::uint8_t report_foreign = 0xB1;
constexpr std::uint8_t condition_start = 0x02;
constexpr std::uint8_t condition_stop = 0x04;
// With the two header bytes this fits a 64-byte report, and as a multiple of four it matches the
// steps in which answer() forms the report id.
constexpr std::size_t chunk_limit = 60;
constexpr std::uint8_t expander_port = 0x09;
constexpr std::uint8_t status_idle = 0x20;
constexpr std::uint8_t status_busy = 0x01;
// Error, and the address went unacknowledged.
constexpr std::uint8_t status_refused = 0x06;

// Bridge pins: 0-5 GPIO0-5, 6-13 GPIOA-H.
constexpr int presence_pin[] = {9, 12};
// These pin arrays are indexed by the slot number less one.
constexpr int tx_fault_pin[] = {10, 4};
constexpr int rx_los_pin[] = {8, 5};

// Where the pin's level byte lies, counted after the report id; its direction byte comes right
// after it.
int value_byte(int pin)
{
    return pin < 6 ? 0 : 2;
}

int pin_bit(int pin)
{
    return pin < 6 ? pin : pin - 6;
}

} // namespace

simulated_carrier::simulated_carrier(std::string serial) : serial_text(std::move(serial))
{
    expander.fill(0);
    expander[0] = 0xFF;
}

std::vector<hid_report> simulated_carrier::output_report(byte_view report)
{
    // A unique_lock, because the wait below must give the mutex up for release_reads() to get in.
    std::unique_lock guard(lock);
    ++report_count;
    // Answers held back from earlier reads arrive first.
    std::vector<hid_report> out = std::exchange(held_answers, {});
    if (report.size() < 5)
        return out;
    const std::uint8_t address = report[1] & 0x7F;
    const std::uint8_t condition = report[2];
    if (report[0] == report_i2c_read) {
        // Low byte first: 0x10 then 0x01 asks for 272 bytes.
        const std::size_t count = report[3] | (report[4] << 8);
        const auto data = bus_read(address, count);
        // A refused read produces no input report, so the host learns of it only from the status
        // feature.
        refused = !data;
        const auto answers = answer(data, count);
        // The bus was read before this wait, so a held read returns the data as it was when asked
        // for. Expander and switch reads are not held.
        if (holding && address != expander_address && address != switch_address) {
            ++waiting;
            released.wait(guard, [this] { return !holding; });
            --waiting;
        }
        // Late answers go out with the next output report of whatever kind, even one too short to
        // be carried out.
        auto& to = faults.late_reads ? held_answers : out;
        to.insert(to.end(), answers.begin(), answers.end());
        return out;
    }
    if (report[0] != report_i2c_write)
        return out;
    // The stated length is cut to what follows the four header bytes, at most 60 in a 64-byte
    // report. The size test above keeps the subtraction from wrapping.
    const std::size_t length = std::min<std::size_t>(report[3], report.size() - 4);
    // A start drops whatever an unfinished write had gathered. A report without it adds to the
    // open write and its address is ignored: 60 bytes with a start and 40 with a stop reach the
    // bus as one write of 100.
    if ((condition & condition_start) != 0) {
        write_address = address;
        write_bytes.clear();
    }
    const byte_view chunk = report.subspan(4, length);
    write_bytes.insert(write_bytes.end(), chunk.begin(), chunk.end());
    // Without an open write a stop does nothing. The address is cleared afterwards, so a second
    // stop does not repeat the transfer.
    if ((condition & condition_stop) != 0 && write_address) {
        refused = !bus_write(*write_address, write_bytes);
        write_address.reset();
    }
    return out;
}

std::optional<hid_report> simulated_carrier::unsolicited_report()
{
    std::lock_guard guard(lock);
    if (!faults.flood)
        return std::nullopt;
    return hid_report{report_foreign, 1, 0xEE};
}

std::vector<hid_report> simulated_carrier::answer(std::optional<byte_vector> data, std::size_t count) const
{
    std::vector<hid_report> out;
    if (!data || faults.silent_reads)
        return out;
    if (faults.foreign_report)
        out.push_back(hid_report{report_foreign, 1, 0xEE});
    // 130 bytes go out as 60, 60 and 10, with the ids 0xDE, 0xDE and 0xD2. Empty data gives no
    // report at all.
    for (std::size_t sent = 0; sent < data->size();) {
        const std::size_t length = std::min(chunk_limit, data->size() - sent);
        hid_report report{};
        report[0] = static_cast<std::uint8_t>(0xD0 + (length - 1) / 4);
        // The fault claims one byte more than is still due: 131 in the first of those reports.
        report[1] = static_cast<std::uint8_t>(faults.bad_length ? count - sent + 1 : length);
        std::copy_n(data->begin() + static_cast<std::ptrdiff_t>(sent), length, report.begin() + 2);
        out.push_back(report);
        sent += length;
    }
    return out;
}

bool simulated_carrier::bus_write(std::uint8_t address, byte_view bytes)
{
    if (address == expander_address) {
        if (bytes.empty())
            return false;
        // The first byte sets the register pointer and the others fill registers from there,
        // wrapping at the end. The pointer is kept, so a later read goes on from where the write
        // stopped.
        expander_pointer = bytes[0] % expander.size();
        for (std::uint8_t b : bytes.subspan(1)) {
            expander[expander_pointer] = b;
            expander_pointer = static_cast<std::uint8_t>((expander_pointer + 1) % expander.size());
        }
        return true;
    }
    // Expander traffic has returned by now and stays out of the log, while refused transfers to
    // the switch and the modules are logged.
    log({address, false, byte_vector(bytes.begin(), bytes.end()), 0});
    if (address == switch_address) {
        if (bytes.size() != 1 || faults.switch_refuses)
            return false;
        // An ignored selection is still acknowledged, so the host finds out only by reading the
        // switch back.
        if (!faults.switch_ignores)
            slot_switch = bytes[0];
        return true;
    }
    // Only 1 and 2 connect a slot. With another value, or with an empty slot, nobody acknowledges
    // and the write is refused.
    const auto& slot = slot_switch == 1 || slot_switch == 2 ? slot_states[slot_switch - 1u].module : nullptr;
    return slot && slot->write(address, bytes);
}

std::optional<byte_vector> simulated_carrier::bus_read(std::uint8_t address, std::size_t count)
{
    if (address == expander_address) {
        byte_vector out;
        for (std::size_t i = 0; i < count; ++i) {
            out.push_back(expander[expander_pointer]);
            expander_pointer = static_cast<std::uint8_t>((expander_pointer + 1) % expander.size());
        }
        return out;
    }
    log({address, true, {}, count});
    if (address == switch_address)
        return byte_vector(count, slot_switch);
    const auto& slot = slot_switch == 1 || slot_switch == 2 ? slot_states[slot_switch - 1u].module : nullptr;
    return slot ? slot->read(address, count) : std::nullopt;
}

std::optional<byte_vector> simulated_carrier::get_feature(std::uint8_t id)
{
    std::lock_guard guard(lock);
    ++report_count;
    hid_report report{};
    report[0] = id;
    // The busy fault hides how the last transfer went. Otherwise idle reads as 0x20, or 0x26 after
    // a refusal, and reading it does not clear the refusal.
    if (id == report_i2c_status)
        report[1] = faults.busy ? status_busy : static_cast<std::uint8_t>(status_idle | (refused ? status_refused : 0));
    else if (id == report_gpio && !faults.gpio_fails)
        report = gpio_locked();
    else
        return std::nullopt;
    // 0 leaves the report whole, and a larger setting can only shorten it.
    const std::size_t length =
        faults.short_features != 0 ? std::min(faults.short_features, report.size()) : report.size();
    return byte_vector(report.begin(), report.begin() + static_cast<std::ptrdiff_t>(length));
}

bool simulated_carrier::set_feature(byte_view report)
{
    std::lock_guard guard(lock);
    ++report_count;
    if (report.size() < 5)
        return false;
    if (report[0] == report_gpio) {
        if (faults.gpio_fails)
            return false;
        // Levels are stored for input pins too, but gpio_locked() puts the simulated signals over
        // those whenever the report is read.
        std::copy_n(report.begin() + 1, gpio.size(), gpio.begin());
        return true;
    }
    // Low byte first: 0x90 then 0x01 sets 400 kHz. Other system reports are accepted without
    // effect.
    if (report[0] == report_system && report[1] == 0x22)
        clock = static_cast<std::uint16_t>(report[2] | (report[3] << 8));
    return report[0] == report_system;
}

bool simulated_carrier::input_level(int pin) const
{
    for (int slot = 0; slot < 2; ++slot) {
        if (pin == presence_pin[slot])
            return !slot_states[slot].module; // low when a module is in
        if (pin == tx_fault_pin[slot])
            return slot_states[slot].tx_fault;
        if (pin == rx_los_pin[slot])
            return slot_states[slot].rx_los;
    }
    // An input pin with no signal behind it reads low.
    return false;
}

hid_report simulated_carrier::gpio_locked() const
{
    hid_report report{};
    report[0] = report_gpio;
    std::copy(gpio.begin(), gpio.end(), report.begin() + 1);
    for (int pin = 0; pin < 14; ++pin) {
        const int value = 1 + value_byte(pin);
        const auto mask = static_cast<std::uint8_t>(1u << pin_bit(pin));
        // A set direction bit means output, and such a pin keeps the level the host wrote. Pin 9,
        // slot 1's presence, has its level in byte 3, bit 3, and its direction in the same bit of
        // byte 4.
        const bool output = (report[value + 1] & mask) != 0;
        if (output)
            continue;
        report[value] = static_cast<std::uint8_t>(input_level(pin) ? report[value] | mask : report[value] & ~mask);
    }
    return report;
}

hid_report simulated_carrier::gpio_report() const
{
    std::lock_guard guard(lock);
    return gpio_locked();
}

void simulated_carrier::log(sfp_i2c_transfer transfer)
{
    log_entries.push_back(std::move(transfer));
}

void simulated_carrier::put(int slot, std::shared_ptr<simulated_sfp_module> module)
{
    std::lock_guard guard(lock);
    // Slots count from 1. Slot 0 becomes a huge index, which at() refuses with std::out_of_range
    // like other bad numbers. A null module empties the slot.
    slot_states.at(static_cast<std::size_t>(slot - 1)).module = std::move(module);
}

void simulated_carrier::remove(int slot)
{
    put(slot, nullptr);
}

std::shared_ptr<simulated_sfp_module> simulated_carrier::module(int slot) const
{
    std::lock_guard guard(lock);
    return slot_states.at(static_cast<std::size_t>(slot - 1)).module;
}

void simulated_carrier::set_signal(int slot, slot_signal signal, bool level)
{
    std::lock_guard guard(lock);
    auto& state = slot_states.at(static_cast<std::size_t>(slot - 1));
    (signal == slot_signal::tx_fault ? state.tx_fault : state.rx_los) = level;
}

void simulated_carrier::set_faults(sfp_carrier_faults given)
{
    std::lock_guard guard(lock);
    faults = given;
}

void simulated_carrier::hold_reads()
{
    std::lock_guard guard(lock);
    // From here on, each module read blocks its calling thread until release_reads() is called.
    holding = true;
}

int simulated_carrier::held_reads() const
{
    std::lock_guard guard(lock);
    return waiting;
}

void simulated_carrier::release_reads()
{
    {
        std::lock_guard guard(lock);
        // Changed under the lock, so a reader cannot test the flag just before the change and then
        // miss the notification.
        holding = false;
    }
    released.notify_all();
}

std::uint8_t simulated_carrier::light_code() const
{
    std::lock_guard guard(lock);
    // Bits 4 and 6 count when low and bit 5 when high: 0x00 gives 5, 0x20 gives 7 and 0x50 gives
    // 0.
    const std::uint8_t port = expander[expander_port];
    const bool b0 = (port & 0x10) == 0;
    const bool b1 = (port & 0x20) != 0;
    const bool b2 = (port & 0x40) == 0;
    return static_cast<std::uint8_t>(b0 | (b1 << 1) | (b2 << 2));
}

std::uint8_t simulated_carrier::expander_register(std::uint8_t reg) const
{
    std::lock_guard guard(lock);
    return expander.at(reg);
}

std::uint8_t simulated_carrier::selected_slot() const
{
    std::lock_guard guard(lock);
    return slot_switch;
}

std::uint16_t simulated_carrier::clock_khz() const
{
    std::lock_guard guard(lock);
    return clock;
}

std::vector<sfp_i2c_transfer> simulated_carrier::transfers() const
{
    std::lock_guard guard(lock);
    // A copy, so the caller can go through it while transfers continue.
    return log_entries;
}

void simulated_carrier::clear_transfers()
{
    std::lock_guard guard(lock);
    log_entries.clear();
}

int simulated_carrier::reports() const
{
    std::lock_guard guard(lock);
    // Counts output reports and both kinds of feature request, including those refused or too
    // short.
    return report_count;
}

} // namespace zar::devsim
