/*
 * Models an SFP module on an I2C bus: each transaction is routed by its address, and false or an
 * empty result means no acknowledge. Outside the plain EEPROM, a write often prepares the next
 * read by leaving a table offset, a command or a register key. A null model marks the plain
 * EEPROM, which has just the two tables. Firmware updates go through two flash targets whose
 * progress is counted in status reads, not time. Private helpers expect the caller to hold the
 * lock.
 */
#include "devsim/sfp/simulated_sfp_module.hpp"

#include <algorithm>
#include <climits>

namespace zar::devsim {
namespace {

constexpr std::uint8_t identification_address = 0x50;
constexpr std::uint8_t diagnostics_address = 0x51;
constexpr std::uint8_t controller_address = 0x1C;
constexpr std::uint8_t bootloader_address = 0x57;
constexpr std::uint8_t mdio_address = 0x40;

constexpr std::uint8_t status_error = 0x02;
constexpr std::uint8_t status_erasing = 0x04;
constexpr std::uint8_t status_committing = 0x08;
constexpr std::uint8_t status_ready = 0x20;
constexpr std::uint8_t status_initialised = 0x40;
// Transient bits show for this many status reads.
constexpr int busy_status_reads = 2;

// The settings block is this head followed by the tail, 22 bytes; commands 0x02 and 0x1C each move
// one part.
constexpr std::size_t head_size = 6;
constexpr std::size_t tail_size = 16;

std::size_t little_endian(byte_view bytes)
{
    std::size_t value = 0;
    // Runs from the last byte down, so the first ends up lowest: 10 01 00 00 gives 0x110.
    for (std::size_t i = bytes.size(); i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

std::uint16_t big_endian(byte_view bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

} // namespace

// Keeps a pointer to the model, not a copy, so the model must outlive the module.
simulated_sfp_module::simulated_sfp_module(const sfp_model& model, std::string serial)
    : model(&model), serial(serial), identification(sfp_identification_table(model, serial, false)),
      diagnostics(sfp_diagnostics_table()), settings(sfp_factory_block(model))
{}

simulated_sfp_module::simulated_sfp_module(byte_vector identification, byte_vector diagnostics)
    : identification(std::move(identification)), diagnostics(std::move(diagnostics))
{
    // The parameters hide the members and have been moved from, hence `this->`. At 256 bytes, each
    // one-byte offset falls inside its table.
    this->identification.resize(256, 0);
    this->diagnostics.resize(256, 0);
}

bool simulated_sfp_module::write(std::uint8_t address, byte_view bytes)
{
    std::lock_guard guard(lock);
    switch (address) {
    case identification_address:
        return write_table(identification, identification_offset, bytes);
    case diagnostics_address:
        return diagnostics_answer && write_table(diagnostics, diagnostics_offset, bytes);
    case controller_address:
        // in_bootloader opens either the controller or the bootloader, never both; the tables do
        // not depend on it.
        return model != nullptr && !in_bootloader && write_controller(bytes);
    case bootloader_address:
        return model != nullptr && in_bootloader && write_bootloader(bytes);
    case mdio_address:
        return model != nullptr && model->has_phy && !in_bootloader && write_mdio(bytes);
    default:
        return false;
    }
}

std::optional<byte_vector> simulated_sfp_module::read(std::uint8_t address, std::size_t count)
{
    std::lock_guard guard(lock);
    if (address == identification_address)
        return read_table(identification, identification_offset, count);
    if (address == diagnostics_address && diagnostics_answer)
        return read_table(diagnostics, diagnostics_offset, count);
    if (model == nullptr)
        return std::nullopt;
    if (address == controller_address && !in_bootloader)
        return read_controller(count);
    // Status is readable only while 0x00 is the last bootloader command. read_status runs once per
    // transaction, so a 4-byte read repeats one value and uses up one busy read.
    if (address == bootloader_address && in_bootloader && bootloader_command == 0x00)
        return byte_vector(count, read_status(bootloader));
    if (address == mdio_address && model->has_phy && !in_bootloader) {
        // A register not yet written is created here as 0. The high byte goes first, so a count of
        // 1 returns only that.
        const std::uint16_t value = mdio[mdio_key];
        byte_vector out{static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
        out.resize(count, 0);
        return out;
    }
    return std::nullopt;
}

// The maker's controller takes a 1, 4 or 8 byte offset; a plain EEPROM takes one byte and then data.
bool simulated_sfp_module::write_table(byte_vector& table, std::size_t& offset, byte_view bytes)
{
    if (bytes.empty())
        return false;
    // Here a write only moves the offset and never changes the table: in a table of 256 bytes, 10
    // 01 00 00 selects 0x110 % 256 = 16.
    if (model != nullptr) {
        if (bytes.size() != 1 && bytes.size() != 4 && bytes.size() != 8)
            return false;
        offset = little_endian(bytes) % table.size();
        return true;
    }
    // A single byte only sets the offset. Data wraps at the end: FF 11 22 puts 0x11 at 255 and
    // 0x22 at 0.
    offset = bytes[0];
    for (std::uint8_t b : bytes.subspan(1)) {
        table[offset] = b;
        offset = (offset + 1) % table.size();
    }
    return true;
}

byte_vector simulated_sfp_module::read_table(const byte_vector& table, std::size_t& offset, std::size_t count)
{
    // The offset stays behind the last byte read, so the next read carries on there.
    byte_vector out;
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(table[offset]);
        offset = (offset + 1) % table.size();
    }
    return out;
}

bool simulated_sfp_module::write_controller(byte_view bytes)
{
    if (bytes.empty())
        return false;
    // Stored before any check, so even a refused command decides what the next controller read
    // finds.
    command = bytes[0];
    const byte_view data = bytes.subspan(1);
    switch (command) {
    case 0x02:
        if (data.size() == head_size)
            std::copy(data.begin(), data.end(), settings.begin());
        return data.empty() || data.size() == head_size;
    case 0x1C:
        if (model->factory_tail.empty())
            return false;
        if (data.size() == tail_size)
            std::copy(data.begin(), data.end(), settings.begin() + head_size);
        return data.empty() || data.size() == tail_size;
    case 0x1E:
        settings = sfp_factory_block(*model);
        return true;
    case 0x01:
        set_bootloader(true);
        bootloader.status = status_ready;
        return true;
    case 0x08:
        return true;
    default:
        break;
    }
    // 0x11 and 0x12 do nothing more than select the version or the status for the next read.
    if (!model->has_phy || command < 0x11 || command > 0x17)
        return false;
    switch (command) {
    case 0x13:
        flash_step(phy, command, status_initialised);
        break;
    case 0x14:
        phy.image.clear();
        // The image is emptied at once, yet without a fault two status reads show 0x04 before 0x40
        // appears.
        flash_step(phy, command, status_initialised, status_erasing);
        break;
    case 0x15:
        phy.image.insert(phy.image.end(), data.begin(), data.end());
        break;
    case 0x16:
        // Counts attempts, so a commit that a fault spoils is included.
        ++commits;
        flash_step(phy, command, status_ready | status_initialised, status_committing);
        break;
    case 0x17:
        // A faulted step still keeps the image but leaves the version alone. Otherwise the image's
        // first three bytes become the version, unless it is shorter.
        phy_image = phy.image;
        if (phy.image.size() >= phy_version.size() && phy.fault_command != command)
            std::copy_n(phy.image.begin(), phy_version.size(), phy_version.begin());
        break;
    default:
        break;
    }
    return true;
}

std::optional<byte_vector> simulated_sfp_module::read_controller(std::size_t count)
{
    byte_vector out;
    switch (command) {
    case 0x02:
        out.assign(settings.begin(), settings.begin() + head_size);
        break;
    case 0x1C:
        if (model->factory_tail.empty())
            return std::nullopt;
        out.assign(settings.begin() + head_size, settings.end());
        break;
    case 0x08:
        out.assign(controller_version.begin(), controller_version.end());
        break;
    case 0x11:
        out.assign(phy_version.begin(), phy_version.end());
        break;
    case 0x12:
        out.push_back(read_status(phy));
        break;
    default:
        return std::nullopt;
    }
    if (!model->has_phy && (command == 0x11 || command == 0x12))
        return std::nullopt;
    // The reply has the length asked for: 8 bytes after command 0x02 are 6 settings bytes and two
    // zeros.
    out.resize(count, 0);
    return out;
}

bool simulated_sfp_module::write_bootloader(byte_view bytes)
{
    if (bytes.empty())
        return false;
    bootloader_command = bytes[0];
    const byte_view data = bytes.subspan(1);
    switch (bootloader_command) {
    case 0x00:
        return true;
    case 0x15:
        bootloader.image.clear();
        flash_step(bootloader, bootloader_command, status_ready);
        return true;
    case 0x17:
        flash_step(bootloader, bootloader_command, status_initialised);
        return true;
    case 0x20:
        bootloader.image.clear();
        flash_step(bootloader, bootloader_command, status_initialised, status_erasing);
        return true;
    case 0x14:
        // Chunks carry no offset and are appended as they arrive, so a chunk sent twice is in the
        // image twice.
        bootloader.image.insert(bootloader.image.end(), data.begin(), data.end());
        return true;
    case 0x18:
        ++commits;
        flash_step(bootloader, bootloader_command, status_ready | status_initialised, status_committing);
        return true;
    case 0x21:
        // The faulted step is still acknowledged; the module stays in the bootloader with its old
        // image and version.
        if (bootloader.fault_command == bootloader_command)
            return true;
        controller_image = bootloader.image;
        if (bootloader.image.size() >= controller_version.size())
            std::copy_n(bootloader.image.begin(), controller_version.size(), controller_version.begin());
        set_bootloader(false);
        return true;
    default:
        return false;
    }
}

bool simulated_sfp_module::write_mdio(byte_view bytes)
{
    if (bytes.size() != 3 && bytes.size() != 5)
        return false;
    const std::uint8_t head = bytes[0];
    const bool clause45 = (head & 0x80) != 0;
    const std::uint16_t reg = big_endian(bytes, 1);
    // Clause 45 keys have bit 24 set, which keeps them apart from clause 22 registers: E1 00 0A is
    // device 1, register 10, key 0x0101000A.
    const std::uint32_t key = clause45 ? sfp_mmd_key(head & 0x1F, reg) : sfp_mdio_key(reg);
    const bool reading = (head & 0x20) != 0;
    // The length must fit the direction: 3 bytes to read, 5 to write, the last two being the
    // value.
    if (reading != (bytes.size() == 3) || (head & 0x40) == 0)
        return false;
    if (reading)
        mdio_key = key;
    else
        mdio[key] = big_endian(bytes, 3);
    return true;
}

std::uint8_t simulated_sfp_module::read_status(flash_target& target)
{
    // Polling moves a step along: a count of 2 shows busy_bit twice, then status. INT_MAX is not
    // counted down, so a stall lasts until another step resets the count.
    if (target.busy_reads > 0) {
        if (target.busy_reads != INT_MAX)
            --target.busy_reads;
        return target.busy_bit;
    }
    return target.status;
}

void simulated_sfp_module::flash_step(flash_target& target, std::uint8_t step, std::uint8_t status, std::uint8_t busy)
{
    target.status = status;
    target.busy_bit = busy;
    target.busy_reads = busy != 0 ? busy_status_reads : 0;
    // The fault is not cleared here, so it hits each run of that step until fault_step replaces
    // it.
    if (target.fault_command != step)
        return;
    if (target.fault == sfp_step_fault::error) {
        // Busy reads still come first: a faulted commit shows 0x08 twice, then 0x62.
        target.status = status | status_error;
    } else if (target.fault == sfp_step_fault::stall) {
        target.status = 0;
        target.busy_bit = status_erasing | status_committing;
        target.busy_reads = INT_MAX;
    }
}

void simulated_sfp_module::set_bootloader(bool on)
{
    in_bootloader = on;
    // Shows the mode in the identification table. Leaving writes 0x00 and does not bring back an
    // earlier value.
    identification[126] = on ? 0xAA : 0x00;
}

std::string simulated_sfp_module::description() const
{
    // Takes no lock, as model and serial stay as the constructor left them.
    return model != nullptr ? std::string(model->name) + " " + serial : "third-party module";
}

void simulated_sfp_module::start_in_bootloader()
{
    std::lock_guard guard(lock);
    set_bootloader(true);
    bootloader.status = status_ready;
}

void simulated_sfp_module::fault_step(std::uint8_t address, std::uint8_t step, sfp_step_fault fault)
{
    std::lock_guard guard(lock);
    // Any address but 0x57 means the PHY target. Each target holds one fault, so a second call
    // replaces the first.
    flash_target& target = address == bootloader_address ? bootloader : phy;
    target.fault_command = step;
    target.fault = fault;
}

void simulated_sfp_module::set_identification_byte(std::size_t offset, std::uint8_t value)
{
    std::lock_guard guard(lock);
    identification.at(offset) = value;
}

void simulated_sfp_module::drop_diagnostics()
{
    std::lock_guard guard(lock);
    diagnostics_answer = false;
}

void simulated_sfp_module::set_mdio_register(std::uint32_t key, std::uint16_t value)
{
    std::lock_guard guard(lock);
    mdio[key] = value;
}

std::uint16_t simulated_sfp_module::mdio_register(std::uint32_t key) const
{
    std::lock_guard guard(lock);
    // Unlike operator[], find adds no entry and works on a const map.
    const auto found = mdio.find(key);
    return found == mdio.end() ? 0 : found->second;
}

simulated_sfp_module::snapshot simulated_sfp_module::state() const
{
    std::lock_guard guard(lock);
    // Filled by position, so the order must follow the snapshot's fields; swapping two of the same
    // type would still compile.
    return {settings,    identification,   diagnostics, in_bootloader, controller_version,
            phy_version, controller_image, phy_image,   commits};
}

} // namespace zar::devsim
