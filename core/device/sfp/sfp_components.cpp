/*
 * Implements an SFP module's components on top of one sfp_module, which sfp_communication owns and
 * the others only point to. open() checks the module's identification, reflashes it from the local
 * cache if it sits in its bootloader, sets the pins and only then marks the device open. The
 * remaining components read texts and tables, carry PHY register accesses over the module's MDIO
 * address and name the slot's pins; they do not check the open flag themselves.
 */
#include "core/device/sfp/sfp_components.hpp"

#include "core/device/orvix/recovery_firmware.hpp"
#include "core/firmware/fw_dist_address.hpp"
#include "core/firmware/fw_dist_repo.hpp"
#include "core/sfp/sfp_tables.hpp"

#include <array>

namespace zar::core {

sfp_communication::sfp_communication(std::unique_ptr<sfp_module> module, software_updater* updater)
    : module_(std::move(module)), updater(updater)
{}

void sfp_communication::fail(const std::string& message) const
{
    if (module_->events() != nullptr)
        module_->events()->log(message, event_level::error);
}

bool sfp_communication::open(status_callback status, std::uint64_t option)
{
    // Cleared first, so a reopen that fails at a later step leaves is_open() false.
    opened = false;
    if (!module_->is_open())
        return false;
    // Checked, recovered and set up as one operation of the slot.
    const auto held = module_->hold();
    if (!held || !module_->verify_msa())
        return false;
    bool in_bootloader = false;
    if (!module_->is_in_bootloader(in_bootloader)) {
        fail("Failed to determine if device in bootloader");
        return false;
    }
    // Recovery has to succeed before the pins are set; it runs under the hold taken above.
    if (in_bootloader && !recover(status))
        return false;
    if ((option & 1) == 0 && !module_->set_default_io())
        return false;
    opened = true;
    return true;
}

// Only the cache is read: nothing is downloaded for a module in its bootloader.
bool sfp_communication::recover(const status_callback& status)
{
    const device_info* record = module_->device_record();
    if (record == nullptr) {
        fail("Unknown SFP part number");
        return false;
    }
    const fw_dist_repo cache(nullptr, nullptr, built_in_fw_dist_url);
    const auto package = newest_recovery_package(cache, record->key);
    if (!package) {
        fail("Failed to find local SFP firmware");
        return false;
    }
    return updater != nullptr && updater->flash(*package, status);
}

// Every operation of the module chooses its slot itself, so making it the device in use waits for
// no transfer: the module only has to be reachable.
bool sfp_communication::select()
{
    if (module_->is_open())
        return true;
    fail("Failed to update slot");
    return false;
}

// Only the flag changes: the module stays owned, so open() can follow again and the other
// components' pointers stay valid.
bool sfp_communication::close()
{
    opened = false;
    return true;
}

hardware_info::sections sfp_hardware_info::rows()
{
    return {{"Hardware",
             {{"Serial Number", module->serial_number()},
              {"Vendor", module->vendor()},
              {"Part Number", module->part_number()},
              {"Manufacture Date", module->manufacture_date()},
              {"Hardware Revision", module->hardware_revision()}}}};
}

hardware_info::sections sfp_hardware_info::tables()
{
    sections out{{"SFP", {}}};
    const auto held = module->hold();
    sfp_module::table table{};
    // The one buffer serves both reads, so each table is turned into JSON before the next read; a
    // table that cannot be read is left out.
    if (module->read_msa(table))
        out["SFP"]["MSA Table"] = sfp_msa_json(table);
    if (module->read_dmi(table))
        out["SFP"]["DMI Table"] = sfp_dmi_json(table);
    return out;
}

bool sfp_mdio_accessor::read(std::uint8_t head, std::uint16_t reg, std::uint16_t& value)
{
    const std::array<std::uint8_t, 3> out{head, static_cast<std::uint8_t>(reg >> 8), static_cast<std::uint8_t>(reg)};
    std::array<std::uint8_t, 2> in{};
    // `value` is left untouched when the transfer fails.
    if (!module->write_read(sfp_module::mdio_address, out, in))
        return false;
    // High byte first: 0x12, 0x34 becomes 0x1234.
    value = static_cast<std::uint16_t>(in[0] << 8 | in[1]);
    return true;
}

bool sfp_mdio_accessor::write(std::uint8_t head, std::uint16_t reg, std::uint16_t value)
{
    // Writing 0xA0B0 to register 0x0102 with head 0x40 sends 40 01 02 A0 B0.
    const std::array<std::uint8_t, 5> out{head, static_cast<std::uint8_t>(reg >> 8), static_cast<std::uint8_t>(reg),
                                          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    return module->write(sfp_module::mdio_address, out);
}

bool sfp_mdio_accessor::read_register(std::uint16_t reg, std::uint16_t& value)
{
    return read(0x60, reg, value);
}

bool sfp_mdio_accessor::write_register(std::uint16_t reg, std::uint16_t value)
{
    return write(0x40, reg, value);
}

bool sfp_mdio_accessor::read_mmd_register(std::uint8_t mmd, std::uint16_t reg, std::uint16_t& value)
{
    // The low five bits carry the MMD number: 3 gives head 0xE3, and 35 wraps to the same 3.
    return read(static_cast<std::uint8_t>(0xE0 | (mmd & 0x1F)), reg, value);
}

bool sfp_mdio_accessor::write_mmd_register(std::uint8_t mmd, std::uint16_t reg, std::uint16_t value)
{
    return write(static_cast<std::uint8_t>(0xC0 | (mmd & 0x1F)), reg, value);
}

sfp_io_accessor::sfp_io_accessor(sfp_module* module) : module(module)
{
    constexpr auto in = pin_info::readable;
    constexpr auto out = pin_info::writable;
    table = {{"tx_fault", {sfp_module::pin_tx_fault, "Transmit fault", in}},
             {"rx_los", {sfp_module::pin_rx_los, "Receive loss of signal", in}},
             {"tx_disable", {sfp_module::pin_tx_disable, "Transmit disable", out}},
             {"rate_sel0", {sfp_module::pin_rate_sel0, "Rate select 0", out}}};
    // Decided once, at construction, so the module's record has to be known by then; without one
    // the pin is left out.
    if (module->record() != nullptr && module->record()->multi_gigabit)
        table.emplace("rate_sel1", pin_info{sfp_module::pin_rate_sel1, "Rate select 1", out});
}

} // namespace zar::core
