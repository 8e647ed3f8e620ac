#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace zar::devsim {

// Protocol operation control states, as CCSV reports them.
inline constexpr std::uint8_t poc_default_config = 0;
inline constexpr std::uint8_t poc_ready = 1;
inline constexpr std::uint8_t poc_normal_active = 2;
inline constexpr std::uint8_t poc_halt = 4;
inline constexpr std::uint8_t poc_config = 15;

// How a device's E-Ray FlexRay controllers start out.
struct eray_setup {
    std::uint8_t state = poc_default_config;
    // Commands every controller refuses whatever its state.
    std::set<std::uint8_t> refused{};
    // What the byte-order test register reads.
    std::uint32_t endn = 0x87654321;
};

// A header section the host moved into the message RAM through the input buffer.
struct eray_header {
    std::uint32_t wrhs1 = 0;
    std::uint32_t wrhs2 = 0;
    std::uint32_t wrhs3 = 0;

    bool operator==(const eray_header&) const = default;
};

// One register write, in the order the host made them.
struct eray_write {
    std::uint16_t address = 0;
    std::uint32_t value = 0;

    bool operator==(const eray_write&) const = default;
};

// The register file of one E-Ray communication controller: its POC follows the commands written
// into SUCC1, and READY is taken only right after the CE, 31 unlock sequence.
class eray_controller {
public:
    eray_controller() = default;
    explicit eray_controller(const eray_setup& setup);

    std::uint32_t read(std::uint16_t address) const;
    void write(std::uint16_t address, std::uint32_t value);
    void write_buffer(std::uint8_t index, byte_vector data);

    std::uint8_t state() const { return poc_state; }
    // Every POC command written, accepted or not.
    const std::vector<std::uint8_t>& commands() const { return command_log; }
    const std::vector<eray_write>& writes() const { return write_log; }
    // By buffer number.
    const std::map<std::uint8_t, eray_header>& headers() const { return header_sections; }
    const std::map<std::uint8_t, byte_vector>& buffer_data() const { return data_sections; }

private:
    void command(std::uint8_t value);
    // Moves the POC as the command says; whether it was taken.
    bool accept(std::uint8_t value);
    void lock_step(std::uint32_t value);
    void transfer_header(std::uint32_t index);

    eray_setup setup;
    std::uint8_t poc_state = poc_default_config;
    int unlock_progress = 0;
    std::map<std::uint16_t, std::uint32_t> registers;
    std::vector<std::uint8_t> command_log;
    std::vector<eray_write> write_log;
    std::map<std::uint8_t, eray_header> header_sections;
    std::map<std::uint8_t, byte_vector> data_sections;
};

} // namespace zar::devsim
