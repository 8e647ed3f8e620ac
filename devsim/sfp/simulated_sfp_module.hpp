#pragma once

#include "devsim/sfp/sfp_model.hpp"
#include "devsim/wire/byte_order.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace zar::devsim {

// Keys of the MDIO bridge's register map: a clause 22 register, an MMD register.
constexpr std::uint32_t sfp_mdio_key(std::uint16_t reg)
{
    return reg;
}
constexpr std::uint32_t sfp_mmd_key(std::uint8_t device, std::uint16_t reg)
{
    return (1u << 24) | (static_cast<std::uint32_t>(device & 0x1F) << 16) | reg;
}

// What a test can make a flash step do: fail with the error bit, or never finish.
enum class sfp_step_fault { none, error, stall };

// One SFP module on the carrier's I2C bus, behind the slot switch. A maker's module answers its
// tables, its controller's commands, its bootloader and its MDIO bridge; a third-party module is a
// plain EEPROM at 0x50 and 0x51. Thread-safe.
class simulated_sfp_module {
public:
    struct snapshot {
        byte_vector settings; // the 22-byte block; the first 6 on modules with the short one
        byte_vector identification;
        byte_vector diagnostics;
        bool in_bootloader = false;
        std::array<std::uint8_t, 2> controller_version{};
        std::array<std::uint8_t, 3> phy_version{};
        byte_vector controller_image; // the last image the bootloader took, whole
        byte_vector phy_image;
        int commits = 0;
    };

    simulated_sfp_module(const sfp_model& model, std::string serial);
    // A third-party module: its two tables and nothing else.
    simulated_sfp_module(byte_vector identification, byte_vector diagnostics);

    // One I2C write transaction; false when nothing at `address` acknowledges it.
    bool write(std::uint8_t address, byte_view bytes);
    // One I2C read transaction of `count` bytes; nothing when no device answers.
    std::optional<byte_vector> read(std::uint8_t address, std::size_t count);

    // "<model> <serial>", or "third-party module".
    std::string description() const;
    void start_in_bootloader();
    // The next flash command `command` at the bootloader (0x57) or the controller (0x1C) goes wrong.
    void fault_step(std::uint8_t address, std::uint8_t command, sfp_step_fault fault);
    void set_identification_byte(std::size_t offset, std::uint8_t value);
    // The diagnostics table no longer answers.
    void drop_diagnostics();
    void set_mdio_register(std::uint32_t key, std::uint16_t value);
    std::uint16_t mdio_register(std::uint32_t key) const;
    snapshot state() const;

private:
    struct flash_target {
        std::uint8_t status = 0;
        int busy_reads = 0; // status reads left that still show `busy_bit`
        std::uint8_t busy_bit = 0;
        std::uint8_t after_busy = 0;
        byte_vector image;
        std::uint8_t fault_command = 0;
        sfp_step_fault fault = sfp_step_fault::none;
    };

    bool write_table(byte_vector& table, std::size_t& offset, byte_view bytes);
    byte_vector read_table(const byte_vector& table, std::size_t& offset, std::size_t count);
    bool write_controller(byte_view bytes);
    bool write_bootloader(byte_view bytes);
    bool write_mdio(byte_view bytes);
    std::optional<byte_vector> read_controller(std::size_t count);
    std::uint8_t read_status(flash_target& target);
    // Runs one flash command on `target`; the status it leaves, transient bits counted in reads.
    void flash_step(flash_target& target, std::uint8_t command, std::uint8_t status, std::uint8_t busy = 0);
    void set_bootloader(bool on);

    mutable std::mutex lock;
    const sfp_model* model = nullptr;
    std::string serial;
    byte_vector identification;
    byte_vector diagnostics;
    bool diagnostics_answer = true;
    std::size_t identification_offset = 0;
    std::size_t diagnostics_offset = 0;
    byte_vector settings;
    std::uint8_t command = 0; // the controller command a read answers
    std::uint8_t bootloader_command = 0;
    std::uint32_t mdio_key = 0;
    bool in_bootloader = false;
    std::array<std::uint8_t, 2> controller_version{1, 4};
    std::array<std::uint8_t, 3> phy_version{2, 1, 0};
    flash_target bootloader;
    flash_target phy;
    byte_vector controller_image;
    byte_vector phy_image;
    int commits = 0;
    std::map<std::uint32_t, std::uint16_t> mdio;
};

} // namespace zar::devsim
