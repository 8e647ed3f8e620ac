/*
 * Identifies the module once, in the constructor, by keeping its 256-byte table in msa_ and
 * looking up its part number. Later transfers pass through hold(), which finds the bus and puts a
 * carrier on this slot. Reads with long offsets also pass through read_long, which checks the
 * module's identity again whenever confirmed_ is false. Pin operations go through pins() to the
 * carrier and take no slot hold.
 */
#include "core/sfp/sfp_module.hpp"

#include "core/sfp/carrier_table.hpp"

#include <algorithm>
#include <vector>

namespace zar::core {
namespace {

constexpr std::size_t vendor_at = 20;
constexpr std::size_t part_number_at = 40;
constexpr std::size_t revision_at = 56;
constexpr std::size_t serial_at = 68;
constexpr std::size_t date_at = 84;
constexpr std::size_t text_width = 16;
constexpr std::size_t bootloader_marker_at = 126;
constexpr std::uint16_t bus_khz = 100;
// The maker's controller takes long offsets; a plain EEPROM takes the standard single byte as the
// address and the rest as data to write.
constexpr std::size_t standard_offset_width = 1;
constexpr std::size_t table_offset_width = 4;
constexpr std::size_t byte_offset_width = 8;

// Offset 126 at width 8 becomes 7E followed by seven zero bytes. A value too large for the width
// loses its high bytes.
std::vector<std::uint8_t> little_endian(std::uint64_t value, std::size_t width)
{
    std::vector<std::uint8_t> out(width);
    for (auto& b : out) {
        b = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
    return out;
}

std::string trim_spaces(std::string text)
{
    // For text of spaces alone the search gives npos, and adding 1 wraps it to 0, so the whole
    // text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

} // namespace

// A failed identification does not throw: the object is built with valid() false and both record
// pointers null.
sfp_module::sfp_module(const std::shared_ptr<i2c_comm>& bus, event_manager* events, std::uint8_t slot,
                       std::string carrier_serial)
    : bus_(bus), events_(events), slot_(slot), carrier_serial_(std::move(carrier_serial))
{
    open();
}

void sfp_module::fail(const char* message) const
{
    if (events_ != nullptr)
        events_->log(message, event_level::error);
}

std::shared_ptr<i2c_comm> sfp_module::bus()
{
    // Guards bus_ against a reader on one thread while another replaces it. Callers keep the
    // returned pointer for as long as they use the bus, since this class alone does not keep it
    // alive.
    const std::lock_guard guard(bus_lock_);
    if (auto held = bus_.lock())
        return held;
    if (carrier_serial_.empty())
        return nullptr;
    std::shared_ptr<i2c_comm> current = find_carrier(carrier_serial_);
    // A null result is stored as well, so the next call asks the carrier table again.
    bus_ = current;
    return current;
}

void sfp_module::open()
{
    const auto held = bus();
    if (!held)
        return;
    if (!held->is_open())
        return fail("Could not open SFP communications");
    // Held to the end of the function, so the speed, the status check and the table read form one
    // operation on this slot. The holds taken inside read_identification nest in it.
    const slot_hold on_slot = hold();
    if (!on_slot)
        return;
    if (!held->set_speed(bus_khz))
        return fail("Could not set SFP I2C speed");
    bool busy = true;
    if (!held->status(busy) || busy)
        return fail("Error on SFP I2C");
    // A bus that is no carrier has no presence pin: its module counts as present.
    bool present = true;
    if (!is_present(present) || !present)
        return;
    if (!read_identification(msa_))
        return fail("Could not get SFP MSA table");
    // msa_ is already filled here, so vendor() and the other text getters work even for a module
    // that is then turned down. This return and the one for an unknown part number log nothing.
    if (vendor() != sfp_maker_name)
        return;
    const auto record = sfp_module_records().find(part_number());
    if (record == sfp_module_records().end())
        return;
    record_ = &record->second;
    // at() throws for a missing key, so a part number added to one map must be added to the other.
    device_record_ = &sfp_part_devices().at(record->first);
    // Set only after both pointers, so valid() implies that record() and device_record() are not
    // null.
    valid_ = true;
    confirmed_ = true;
}

// There is no bounds check: offset plus width must stay within the 256 bytes.
std::string sfp_module::text(std::size_t offset, std::size_t width) const
{
    return std::string(msa_.begin() + static_cast<std::ptrdiff_t>(offset),
                       msa_.begin() + static_cast<std::ptrdiff_t>(offset + width));
}

std::string sfp_module::vendor() const
{
    return trim_spaces(text(vendor_at, text_width));
}

std::string sfp_module::part_number() const
{
    return trim_spaces(text(part_number_at, text_width));
}

std::string sfp_module::serial_number() const
{
    return trim_spaces(text(serial_at, text_width));
}

std::string sfp_module::manufacture_date() const
{
    return "20" + text(date_at, 2) + "-" + text(date_at + 2, 2) + "-" + text(date_at + 4, 2);
}

std::string sfp_module::hardware_revision() const
{
    const std::string revision = text(revision_at, 4);
    return revision.back() == ' ' ? trim_spaces(revision) : revision;
}

bool sfp_module::read_identification(table& out)
{
    return write_read(identification_address, little_endian(0, standard_offset_width), out);
}

// A module swapped in since it was last seen is looked at first with the offset every module takes.
bool sfp_module::read_long(std::uint8_t address, std::uint64_t offset, std::size_t width, std::span<std::uint8_t> in)
{
    // The identity check and the long read share one hold, so both reach the same slot.
    const slot_hold held = hold();
    if (!held)
        return false;
    // A module that was never recognised fails here, because valid_ is false and no long offset is
    // sent.
    if (!confirmed_) {
        table seen{};
        confirmed_ = valid_ && read_identification(seen) && same_module(seen);
        if (!confirmed_)
            return false;
    }
    // A failed transfer may mean that the module was pulled out, so it clears the flag and the
    // next call checks identity before sending another long offset.
    confirmed_ = write_read(address, little_endian(offset, width), in);
    return confirmed_;
}

bool sfp_module::read_msa(table& out)
{
    return read_long(identification_address, 0, table_offset_width, out);
}

bool sfp_module::read_dmi(table& out)
{
    return read_long(diagnostics_address, 0, table_offset_width, out);
}

bool sfp_module::read_msa_byte(std::uint64_t offset, std::uint8_t& value)
{
    std::array<std::uint8_t, 1> in{};
    // On failure `value` keeps what the caller put there.
    if (!read_long(identification_address, offset, byte_offset_width, in))
        return false;
    value = in[0];
    return true;
}

bool sfp_module::is_in_bootloader(bool& in_bootloader)
{
    std::uint8_t marker = 0;
    if (!read_msa_byte(bootloader_marker_at, marker))
        return false;
    in_bootloader = marker == 0x03 || marker == 0xAA;
    return true;
}

// Takes no slot hold, so it does not wait for an operation that has the slot, though bus() may
// look the carrier up again.
bool sfp_module::is_open()
{
    const auto held = bus();
    return valid_ && held && held->is_open();
}

// Compares the raw 16 bytes of vendor, part number and serial, such as 68 to 83 for the serial.
// Differences elsewhere in the table do not count as another module.
bool sfp_module::same_module(const table& seen) const
{
    const auto same = [&](std::size_t offset) {
        return std::equal(seen.begin() + static_cast<std::ptrdiff_t>(offset),
                          seen.begin() + static_cast<std::ptrdiff_t>(offset + text_width),
                          msa_.begin() + static_cast<std::ptrdiff_t>(offset));
    };
    return same(vendor_at) && same(part_number_at) && same(serial_at);
}

// msa_ keeps the first identification whatever is read here. A different module gives false
// without a log entry; only a failed read is logged.
bool sfp_module::verify_msa()
{
    const slot_hold held = hold();
    table again{};
    const bool read = held && read_identification(again);
    const bool same = read && same_module(again);
    confirmed_ = valid_ && same;
    if (!read)
        fail("Failed to read SFP MSA table during verification");
    return same;
}

sfp_module::slot_hold sfp_module::hold()
{
    slot_hold held;
    held.bus = bus();
    auto* carrier = dynamic_cast<kapposfp_handle*>(held.bus.get());
    // A bus that is no carrier has no slot to reach, so it counts as on the slot and no lock is
    // taken. With no bus at all the cast also gives null, but the hold still tests false because
    // `bus` is null.
    held.on_slot = carrier == nullptr;
    if (carrier != nullptr) {
        // The mutex lives in the carrier. slot_hold declares `bus` before `lock`, so the lock is
        // released before the reference that keeps the carrier alive; swapping the two could
        // unlock a destroyed mutex.
        held.lock = carrier->hold_slot(slot_, held.on_slot);
        if (!held.on_slot)
            fail("Could not update Kappo-SFP slot");
    }
    return held;
}

bool sfp_module::write_read(std::uint8_t address, std::span<const std::uint8_t> out, std::span<std::uint8_t> in)
{
    const slot_hold held = hold();
    return held && held->write_read(address, out, in);
}

bool sfp_module::write(std::uint8_t address, std::span<const std::uint8_t> head, std::span<const std::uint8_t> data)
{
    const slot_hold held = hold();
    return held && held->write(address, head, data);
}

// The bus as a carrier with this slot's wiring. On another bus the pin operations do nothing.
struct sfp_module::pin_access {
    std::shared_ptr<i2c_comm> held;
    // Borrowed from `held`, so it must not outlive this struct.
    kapposfp_handle* carrier = nullptr;
    const carrier_slot_wiring* wiring = nullptr;

    bool other_bus() const { return held && carrier == nullptr; }
};

sfp_module::pin_access sfp_module::pins()
{
    pin_access access{bus()};
    access.carrier = dynamic_cast<kapposfp_handle*>(access.held.get());
    // Slot 1 uses entry 0 and slot 2 entry 1. For another slot number `wiring` stays null and the
    // pin operations fail.
    if (access.carrier != nullptr && (slot_ == 1 || slot_ == 2))
        access.wiring = &carrier_wiring[slot_ - 1u];
    return access;
}

bool sfp_module::is_present(bool& present)
{
    const pin_access access = pins();
    // `present` is left as it was, so the caller must set the answer it wants for such a bus
    // beforehand, as open() does.
    if (access.other_bus())
        return true;
    bool empty = true;
    if (access.wiring == nullptr || !access.carrier->read_gpio(access.wiring->presence, empty)) {
        fail("Could not determine if SFP connected");
        return false;
    }
    present = !empty;
    return true;
}

bool sfp_module::read_io(std::uint8_t id, bool& level)
{
    const pin_access access = pins();
    if (access.other_bus())
        return true;
    bool read = false;
    // Only the two input signals can be read; another id is logged as a failure.
    if (access.wiring != nullptr && (id == pin_tx_fault || id == pin_rx_los))
        read = access.carrier->read_gpio(id == pin_tx_fault ? access.wiring->tx_fault : access.wiring->rx_los, level);
    if (!read)
        fail("Could not read SFP IO");
    return read;
}

bool sfp_module::write_io(std::uint8_t id, bool level)
{
    const pin_access access = pins();
    if (access.other_bus())
        return true;
    bool written = false;
    // Transmit disable is a bit of the expander's port, while the rate selects are bridge pins:
    // for slot 2, bit 1 against pins 3 and 11.
    if (access.wiring != nullptr && id == pin_tx_disable)
        written = access.carrier->set_port_bit(access.wiring->tx_disable_bit, level);
    else if (access.wiring != nullptr && (id == pin_rate_sel0 || id == pin_rate_sel1))
        written = access.carrier->write_gpio(id == pin_rate_sel0 ? access.wiring->rate_sel0 : access.wiring->rate_sel1,
                                             level);
    if (!written)
        fail("Could not write SFP IO");
    return written;
}

bool sfp_module::set_default_io()
{
    // Stops at the first failure and leaves the earlier writes in place. The failed write logs its
    // own message before the one below.
    if (write_io(pin_tx_disable, false) && write_io(pin_rate_sel0, false) && write_io(pin_rate_sel1, false))
        return true;
    fail("Could not set default SFP IO values");
    return false;
}

} // namespace zar::core
