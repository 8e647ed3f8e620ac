#pragma once

#include "core/device/catalogue/device_info.hpp"
#include "core/diagnostics/event_manager.hpp"
#include "core/sfp/i2c_comm.hpp"
#include "core/sfp/kapposfp_handle.hpp"
#include "core/sfp/sfp_module_record.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

namespace zar::core {

// One SFP module in one carrier slot: identified from its identification table at construction,
// then the register transfers and slot pins the SFP components use. It keeps only a weak reference
// to its bus and takes the carrier table's current handle for its carrier when that one is gone.
class sfp_module {
public:
    static constexpr std::uint8_t identification_address = 0x50;
    static constexpr std::uint8_t diagnostics_address = 0x51;
    static constexpr std::uint8_t controller_address = 0x1C;
    static constexpr std::uint8_t bootloader_address = 0x57;
    static constexpr std::uint8_t mdio_address = 0x40;

    // Pin ids of the slot's signals.
    static constexpr std::uint8_t pin_tx_fault = 0;
    static constexpr std::uint8_t pin_tx_disable = 1;
    static constexpr std::uint8_t pin_rate_sel0 = 2;
    static constexpr std::uint8_t pin_rate_sel1 = 3;
    static constexpr std::uint8_t pin_rx_los = 4;

    using table = std::array<std::uint8_t, 256>;

    // `carrier_serial` names the carrier in the carrier table; empty for a bus that is no carrier.
    sfp_module(const std::shared_ptr<i2c_comm>& bus, event_manager* events, std::uint8_t slot,
               std::string carrier_serial = {});

    // One of the maker's modules with a known part number.
    bool valid() const { return valid_; }
    const sfp_module_record* record() const { return record_; }
    const device_info* device_record() const { return device_record_; }
    std::uint8_t slot() const { return slot_; }
    event_manager* events() const { return events_; }

    std::string vendor() const;
    std::string part_number() const;
    std::string serial_number() const;
    // "20YY-MM-DD" from the date code.
    std::string manufacture_date() const;
    std::string hardware_revision() const;

    bool read_msa(table& out);
    bool read_dmi(table& out);
    bool read_msa_byte(std::uint64_t offset, std::uint8_t& value);
    bool is_in_bootloader(bool& in_bootloader);
    bool is_open();
    // The module in the slot is still the one identified at construction.
    bool verify_msa();

    // The carrier kept on this module's slot while it lives, so that every transfer of one operation
    // reaches this module and no other slot's operation comes between. Each transfer takes one, and
    // an operation of several transfers takes one around them all; taken again it nests.
    class slot_hold {
    public:
        // The bus is there and on this module's slot.
        explicit operator bool() const { return bus != nullptr && on_slot; }
        i2c_comm* operator->() const { return bus.get(); }

    private:
        friend class sfp_module;

        std::shared_ptr<i2c_comm> bus;
        std::unique_lock<std::recursive_mutex> lock;
        bool on_slot = false;
    };
    // Fails quietly when the bus is gone; a switch that fails is logged.
    slot_hold hold();

    bool write_read(std::uint8_t address, std::span<const std::uint8_t> out, std::span<std::uint8_t> in);
    bool write(std::uint8_t address, std::span<const std::uint8_t> head, std::span<const std::uint8_t> data = {});

    // Slot pins; no-ops that succeed on a bus that is no carrier.
    bool is_present(bool& present);
    bool read_io(std::uint8_t id, bool& level);
    bool write_io(std::uint8_t id, bool level);
    bool set_default_io();

private:
    struct pin_access;

    std::shared_ptr<i2c_comm> bus();
    pin_access pins();
    bool read_identification(table& out);
    bool read_long(std::uint8_t address, std::uint64_t offset, std::size_t width, std::span<std::uint8_t> in);
    bool same_module(const table& seen) const;
    std::string text(std::size_t offset, std::size_t width) const;
    void open();
    void fail(const char* message) const;

    // Taken on a worker by an operation and on the GUI thread by is_open, and replaced there once
    // the carrier is found again.
    std::mutex bus_lock_;
    std::weak_ptr<i2c_comm> bus_;
    event_manager* events_;
    std::uint8_t slot_;
    std::string carrier_serial_;
    table msa_{};
    const sfp_module_record* record_ = nullptr;
    const device_info* device_record_ = nullptr;
    bool valid_ = false;
    // The module in the slot was last seen to be the one identified here; until it is seen again,
    // no long offset goes to it.
    bool confirmed_ = false;
};

} // namespace zar::core
