#pragma once

#include "core/device/components/communication.hpp"
#include "core/device/components/hardware_info.hpp"
#include "core/device/components/io_accessor.hpp"
#include "core/device/components/mdio_accessor.hpp"
#include "core/device/components/software_updater.hpp"
#include "core/sfp/sfp_module.hpp"

#include <memory>

namespace zar::core {

// Opens an SFP module's device: the module is checked, a module found in its bootloader is first
// flashed from the newest cached "sfp" package, and the slot's pins are set, all as one operation of
// its slot. Owns the module the other components point at.
class sfp_communication : public communication {
public:
    sfp_communication(std::unique_ptr<sfp_module> module, software_updater* updater);

    // Option bit 0 leaves the slot's pins as they are.
    bool open(status_callback status, std::uint64_t option) override;
    bool is_open() override { return opened; }
    bool select() override;
    bool close() override;
    void add_disconnect_handle(const std::function<void()>&) override {}

    sfp_module* module() const { return module_.get(); }

private:
    bool recover(const status_callback& status);
    void fail(const std::string& message) const;

    std::unique_ptr<sfp_module> module_;
    software_updater* updater;
    bool opened = false;
};

// The module's identification texts, and its two tables as JSON.
class sfp_hardware_info : public hardware_info {
public:
    explicit sfp_hardware_info(sfp_module* module) : module(module) {}
    sections rows() override;
    sections tables() override;

private:
    sfp_module* module;
};

// The PHY's registers through the module's MDIO bridge, 16-bit values high byte first.
class sfp_mdio_accessor : public mdio_accessor {
public:
    explicit sfp_mdio_accessor(sfp_module* module) : module(module) {}
    bool read_register(std::uint16_t reg, std::uint16_t& value) override;
    bool write_register(std::uint16_t reg, std::uint16_t value) override;
    bool read_mmd_register(std::uint8_t mmd, std::uint16_t reg, std::uint16_t& value) override;
    bool write_mmd_register(std::uint8_t mmd, std::uint16_t reg, std::uint16_t value) override;

private:
    bool read(std::uint8_t head, std::uint16_t reg, std::uint16_t& value);
    bool write(std::uint8_t head, std::uint16_t reg, std::uint16_t value);

    sfp_module* module;
};

// The slot's signal pins; rate_sel1 only on a multi-gigabit module.
class sfp_io_accessor : public io_accessor {
public:
    explicit sfp_io_accessor(sfp_module* module);
    const std::map<std::string, pin_info>& pins() override { return table; }
    bool read(const std::uint8_t& id, bool& level) override { return module->read_io(id, level); }
    bool write(const std::uint8_t& id, bool level) override { return module->write_io(id, level); }

private:
    sfp_module* module;
    std::map<std::string, pin_info> table;
};

} // namespace zar::core
