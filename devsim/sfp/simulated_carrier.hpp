#pragma once

#include "devsim/sfp/simulated_sfp_module.hpp"
#include "devsim/wire/byte_order.hpp"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zar::devsim {

inline constexpr std::uint16_t kappo_sfp_product_id = 0x1300;
inline constexpr std::size_t hid_report_size = 64;
using hid_report = std::array<std::uint8_t, hid_report_size>;

// Faults a test gives the carrier's bridge.
struct sfp_carrier_faults {
    bool silent_reads = false;      // read requests get no input report
    bool foreign_report = false;    // an input report of another id comes before each answer
    bool bad_length = false;        // an answer announces more bytes than were asked for
    bool busy = false;              // the I2C status shows the controller busy
    bool gpio_fails = false;        // the GPIO feature report cannot be read
    bool late_reads = false;        // answers come only after the host's next output report, ahead of its own
    bool flood = false;             // the bridge keeps sending input reports of another id, unasked
    std::size_t short_features = 0; // when not 0, feature reports come back cut to this many bytes
    bool switch_refuses = false;    // the slot switch acknowledges no write and keeps its channel
    bool switch_ignores = false;    // the slot switch acknowledges writes but keeps its channel
};

// One I2C transaction the carrier's bus carried to a module or the slot switch.
struct sfp_i2c_transfer {
    std::uint8_t address = 0;
    bool read = false;
    byte_vector bytes;     // what a write carried
    std::size_t count = 0; // what a read asked for
    bool operator==(const sfp_i2c_transfer&) const = default;
};

// The Kappo-SFP carrier: its FT260 USB-HID I2C bridge with the slot switch (0x70) and the I/O
// expander (0x20) on its bus, and two slots. The host side takes the bridge's reports; the test side
// puts modules in and reads the light. Thread-safe.
class simulated_carrier {
public:
    enum class slot_signal { tx_fault, rx_los };

    explicit simulated_carrier(std::string serial);

    const std::string& serial() const { return serial_text; }

    // Host side. An output report; the input reports it causes, in order.
    std::vector<hid_report> output_report(byte_view report);
    // An input report the bridge sends on its own, asked for by a host that finds none queued.
    std::optional<hid_report> unsolicited_report();
    std::optional<byte_vector> get_feature(std::uint8_t id);
    bool set_feature(byte_view report);

    // Test side; slots are 1 and 2.
    void put(int slot, std::shared_ptr<simulated_sfp_module> module);
    void remove(int slot);
    std::shared_ptr<simulated_sfp_module> module(int slot) const;
    void set_signal(int slot, slot_signal signal, bool level);
    void set_faults(sfp_carrier_faults faults);
    // From now on the answer of each read of a module waits, as a module slow to answer, until the
    // reads are let go.
    void hold_reads();
    // Reads whose answers wait now.
    int held_reads() const;
    // The waiting answers go out, and reads are answered at once again.
    void release_reads();
    // The status light's code, from expander pins 4 to 6.
    std::uint8_t light_code() const;
    std::uint8_t expander_register(std::uint8_t reg) const;
    // The bridge's GPIO report as the host would read it.
    hid_report gpio_report() const;
    std::uint8_t selected_slot() const;
    std::uint16_t clock_khz() const;
    std::vector<sfp_i2c_transfer> transfers() const;
    void clear_transfers();
    // Output and feature reports the host has sent and asked for.
    int reports() const;

private:
    struct slot_state {
        std::shared_ptr<simulated_sfp_module> module;
        bool tx_fault = false;
        bool rx_los = false;
    };

    bool bus_write(std::uint8_t address, byte_view bytes);
    std::optional<byte_vector> bus_read(std::uint8_t address, std::size_t count);
    std::vector<hid_report> answer(std::optional<byte_vector> data, std::size_t count) const;
    bool input_level(int pin) const;
    hid_report gpio_locked() const;
    void log(sfp_i2c_transfer transfer);

    const std::string serial_text;
    mutable std::mutex lock;
    std::condition_variable released;
    bool holding = false;
    int waiting = 0;
    std::array<slot_state, 2> slot_states;
    sfp_carrier_faults faults;
    std::uint8_t slot_switch = 0;
    // The last transaction was not acknowledged: the I2C status shows an error until the next one.
    bool refused = false;
    std::array<std::uint8_t, 11> expander{0xFF};
    std::uint8_t expander_pointer = 0;
    // GPIO0-5 values and directions, GPIOA-H values and directions.
    std::array<std::uint8_t, 4> gpio{};
    std::uint16_t clock = 100;
    std::optional<std::uint8_t> write_address;
    byte_vector write_bytes;
    std::vector<sfp_i2c_transfer> log_entries;
    std::vector<hid_report> held_answers;
    int report_count = 0;
};

} // namespace zar::devsim
