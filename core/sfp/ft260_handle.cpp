/*
 * Carries I2C transactions, bus settings and pin access over HID reports to the bridge. Public
 * operations take the mutex and then use the unlocked helpers, which lets a write and a read run
 * as one operation without locking twice. Writes are cut into chunks and confirmed through the
 * status report; reads send one request and gather input reports until the buffer is full or a
 * deadline passes. Device calls go through `checked`, which records a system error in `lost`, and
 * from then on is_open is false.
 */
#include "core/sfp/ft260_handle.hpp"

#include <algorithm>

namespace zar::core {
namespace {

constexpr std::uint8_t report_i2c_write = 0xDE;
constexpr std::uint8_t report_i2c_read = 0xC2;
constexpr std::uint8_t report_i2c_status = 0xC0;
constexpr std::uint8_t report_gpio = 0xB0;
constexpr std::uint8_t report_system = 0xA1;
// Both ends of the range count as I2C data when a read sorts the reports that arrive.
constexpr std::uint8_t first_input_report = 0xD0;
constexpr std::uint8_t last_input_report = 0xDE;

constexpr std::uint8_t condition_start = 0x02;
constexpr std::uint8_t condition_none = 0x00;
constexpr std::uint8_t condition_stop = 0x04;
constexpr std::uint8_t condition_start_stop = 0x06;

constexpr std::uint8_t system_i2c_clock = 0x22;
constexpr std::uint8_t system_gpioa_function = 0x08;
constexpr std::uint8_t system_interrupt = 0x05;

// Bit 0 alone, while status_failed covers bits 1 to 4, so the two tests on the status byte never
// overlap.
constexpr std::uint8_t status_controller_busy = 0x01;
// The error flag, an unacknowledged address or data byte, lost arbitration.
constexpr std::uint8_t status_failed = 0x1E;

// With the four header bytes of a write report, a full chunk takes 64 bytes.
constexpr std::size_t chunk_limit = 60;
// Replies hold the report id and the bytes read from them: the status byte, or two pin groups'
// values and directions.
constexpr std::size_t status_reply_size = 2;
constexpr std::size_t gpio_reply_size = 5;
constexpr std::uint16_t slowest_khz = 60;
constexpr std::uint16_t fastest_khz = 3400;
constexpr std::uint8_t last_pin = 13;

// Where a pin's bit sits in the GPIO report: its value byte (the direction byte follows) and mask.
struct gpio_bit {
    std::size_t value_byte;
    std::uint8_t mask;
};

// Pin 4 gives value byte 1 and mask 0x10; pin 7 gives value byte 3 and mask 0x02. The caller has
// already refused pins above 13, whose bit would not fit the mask.
gpio_bit gpio_position(std::uint8_t pin)
{
    return pin < 6 ? gpio_bit{1, static_cast<std::uint8_t>(1u << pin)}
                   : gpio_bit{3, static_cast<std::uint8_t>(1u << (pin - 6))};
}

// The start goes on the first chunk and the stop on the last, so several reports form one bus
// transaction. A single chunk carries both.
std::uint8_t chunk_condition(bool first, bool last)
{
    if (first)
        return last ? condition_start_stop : condition_start;
    return last ? condition_stop : condition_none;
}

} // namespace

ft260_handle::ft260_handle(const dxx_found_device& record, std::chrono::milliseconds read_base) : read_base(read_base)
{
    // A failed open leaves a null handle, which the helpers test before each device call, so later
    // operations fail instead of using it.
    if (dxx_open(&record, &handle) != dxx_ok)
        handle = nullptr;
}

ft260_handle::~ft260_handle()
{
    if (handle != nullptr)
        dxx_close(handle);
}

// Only a system error marks the device lost. Other failures, such as a timeout, fail the one call
// and leave the handle usable.
bool ft260_handle::checked(int code)
{
    if (code == dxx_system_error)
        lost = true;
    return code == dxx_ok;
}

// Takes no lock, so it does not wait for a transfer in progress; `lost` is atomic for that reason.
bool ft260_handle::is_open()
{
    return handle != nullptr && !lost;
}

bool ft260_handle::send(const report& out, int feature)
{
    size_t size = out.size();
    return handle != nullptr && checked(dxx_write(handle, out.data(), &size, feature));
}

// The first byte of `in` names the report wanted, so callers set it beforehand.
bool ft260_handle::get_feature(report& in, std::size_t needed)
{
    size_t size = in.size();
    return handle != nullptr && checked(dxx_read(handle, in.data(), &size, 1)) && size >= needed;
}

// Reports still queued, from a read that gave up before they came, would answer the next request.
bool ft260_handle::drain(std::chrono::steady_clock::time_point deadline)
{
    while (handle != nullptr && std::chrono::steady_clock::now() < deadline) {
        report stale{};
        size_t size = stale.size();
        // A zero timeout only polls: timing out means the queue is empty, which is the one
        // successful way out of this loop.
        const int code = dxx_read_timeout(handle, stale.data(), &size, 0);
        if (code == dxx_timed_out)
            return true;
        if (!checked(code))
            return false;
    }
    return false;
}

// Past the deadline the read is over, however many reports keep arriving.
bool ft260_handle::receive(report& in, std::chrono::steady_clock::time_point deadline)
{
    // Rounded up, so a remainder of 0.4 ms waits 1 ms instead of turning into a zero wait.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (handle == nullptr || left.count() <= 0)
        return false;
    size_t size = in.size();
    in.fill(0);
    return checked(dxx_read_timeout(handle, in.data(), &size, static_cast<uint32_t>(left.count())));
}

bool ft260_handle::write(std::uint8_t address, std::span<const std::uint8_t> head, std::span<const std::uint8_t> data)
{
    std::lock_guard guard(lock);
    return write_unlocked(address, head, data);
}

bool ft260_handle::write_unlocked(std::uint8_t address, std::span<const std::uint8_t> head,
                                  std::span<const std::uint8_t> data)
{
    const std::size_t total = head.size() + data.size();
    for (std::size_t sent = 0; sent < total;) {
        // For example, a 2-byte head with 128 bytes of data makes 130 bytes, sent as 60, 60 and 10
        // with the conditions start, none and stop.
        const std::size_t length = std::min(chunk_limit, total - sent);
        report out{report_i2c_write, static_cast<std::uint8_t>(address & 0x7F),
                   chunk_condition(sent == 0, sent + length == total), static_cast<std::uint8_t>(length)};
        for (std::size_t i = 0; i < length; ++i) {
            const std::size_t at = sent + i;
            // Head and data are indexed as one sequence, so a chunk may span the boundary between
            // them without a joined buffer.
            out[4 + i] = at < head.size() ? head[at] : data[at - head.size()];
        }
        if (!send(out, 0))
            return false;
        sent += length;
    }
    // An empty write sends nothing and succeeds. Otherwise the wait starts only after the last
    // chunk has been handed over.
    return total == 0 || acknowledged(std::chrono::steady_clock::now() + read_base);
}

// The bridge takes a write report whatever the bus then does: only its I2C status tells whether the
// device acknowledged the transaction.
bool ft260_handle::acknowledged(std::chrono::steady_clock::time_point deadline)
{
    // The status is read at least once, even if the deadline has already passed. The failure bits
    // are judged only when the controller is no longer busy.
    do {
        report in{report_i2c_status};
        if (!get_feature(in, status_reply_size))
            return false;
        if ((in[1] & status_controller_busy) == 0)
            return (in[1] & status_failed) == 0;
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

bool ft260_handle::read(std::uint8_t address, std::span<std::uint8_t> in)
{
    std::lock_guard guard(lock);
    return read_unlocked(address, in);
}

bool ft260_handle::read_unlocked(std::uint8_t address, std::span<std::uint8_t> in)
{
    if (in.empty())
        return true;
    // The request holds the length in two bytes, low byte first: 300 bytes is 0x012C, sent as 0x2C
    // then 0x01.
    if (in.size() > 0xFFFF)
        return false;
    // Reports of other kinds do not stretch the wait: the whole read has one deadline.
    const auto deadline = std::chrono::steady_clock::now() + read_base + std::chrono::milliseconds(in.size());
    const report request{report_i2c_read, address, condition_start_stop, static_cast<std::uint8_t>(in.size() & 0xFF),
                         static_cast<std::uint8_t>(in.size() >> 8)};
    // Draining has to come before the request, or it could discard the answer itself.
    if (!drain(deadline) || !send(request, 0))
        return false;
    for (std::size_t got = 0; got < in.size();) {
        report answer{};
        if (!receive(answer, deadline))
            return false;
        // Reports outside the I2C range are skipped and do not count as a failure.
        if (answer[0] < first_input_report || answer[0] > last_input_report)
            continue;
        const std::size_t length = answer[1];
        // A zero length would make no progress, and the other two tests keep the copy inside the
        // caller's buffer and the report. On failure `in` may already be partly filled.
        if (length == 0 || length > in.size() - got || length > answer.size() - 2)
            return false;
        std::copy_n(answer.begin() + 2, length, in.begin() + static_cast<std::ptrdiff_t>(got));
        got += length;
    }
    return true;
}

bool ft260_handle::write_read(std::uint8_t address, std::span<const std::uint8_t> out, std::span<std::uint8_t> in)
{
    std::lock_guard guard(lock);
    // One lock covers both transactions, so no other caller of this handle can move the device's
    // read position between them. A failed write skips the read.
    return write_unlocked(address, out, {}) && read_unlocked(address, in);
}

bool ft260_handle::set_speed(std::uint16_t khz)
{
    // Both limits are accepted. The clock goes out low byte first: 400 kHz is 0x0190, sent as 0x90
    // then 0x01.
    if (khz < slowest_khz || khz > fastest_khz)
        return false;
    std::lock_guard guard(lock);
    return send(
        {report_system, system_i2c_clock, static_cast<std::uint8_t>(khz & 0xFF), static_cast<std::uint8_t>(khz >> 8)},
        1);
}

bool ft260_handle::status(bool& busy)
{
    std::lock_guard guard(lock);
    report in{report_i2c_status};
    if (!get_feature(in, status_reply_size))
        return false;
    // Set only after a successful read; on failure the caller's `busy` keeps its old value.
    busy = (in[1] & status_controller_busy) != 0;
    return true;
}

bool ft260_handle::set_system(std::uint8_t setting, std::uint8_t value)
{
    std::lock_guard guard(lock);
    return send({report_system, setting, value}, 1);
}

bool ft260_handle::select_gpioa_function(std::uint8_t function)
{
    return set_system(system_gpioa_function, function);
}

bool ft260_handle::enable_interrupt(bool enable)
{
    return set_system(system_interrupt, enable ? 1 : 0);
}

// The GPIO report: {0xB0, GPIO0-5 values, GPIO0-5 directions, GPIOA-H values, GPIOA-H directions}.
bool ft260_handle::read_gpio(std::uint8_t pin, bool& level)
{
    if (pin > last_pin)
        return false;
    std::lock_guard guard(lock);
    report in{report_gpio};
    if (!get_feature(in, gpio_reply_size))
        return false;
    const gpio_bit bit = gpio_position(pin);
    level = (in[bit.value_byte] & bit.mask) != 0;
    return true;
}

// The report carries all pins at once, so the current one is read first and a single bit changed.
// Holding the lock from read to send keeps two callers from undoing each other's change.
bool ft260_handle::change_gpio(std::uint8_t pin, bool directions, bool on)
{
    if (pin > last_pin)
        return false;
    std::lock_guard guard(lock);
    report gpio{report_gpio};
    if (!get_feature(gpio, gpio_reply_size))
        return false;
    const gpio_bit bit = gpio_position(pin);
    // For pin 7 this is byte 3 for the level and byte 4 for the direction, with the same mask in
    // both.
    const std::size_t at = bit.value_byte + (directions ? 1 : 0);
    gpio[at] = static_cast<std::uint8_t>(on ? gpio[at] | bit.mask : gpio[at] & ~bit.mask);
    // The read filled the whole buffer, so the report id is set again before sending.
    gpio[0] = report_gpio;
    return send(gpio, 1);
}

bool ft260_handle::set_gpio_direction(std::uint8_t pin, bool output)
{
    return change_gpio(pin, true, output);
}

bool ft260_handle::write_gpio(std::uint8_t pin, bool level)
{
    return change_gpio(pin, false, level);
}

} // namespace zar::core
