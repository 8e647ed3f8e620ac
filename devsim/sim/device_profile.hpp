#pragma once

#include "devsim/sim/eray_controller.hpp"
#include "devsim/sim/wil_gateway_profile.hpp"
#include "devsim/wire/byte_order.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zar::devsim {

class bootloader_device;

// A firmware version as the command processor reports it.
struct app_version {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
};

// A version major.minor as a component record carries it.
constexpr std::uint32_t component_version_number(app_version version)
{
    return static_cast<std::uint32_t>(version.major) << 8 | version.minor;
}

// One entry of the component-version list: a chip and the firmware it runs.
struct component_version {
    bool valid = true;
    std::uint8_t extra = 0;
    std::uint8_t variant = 0;
    std::uint32_t identifier = 0; // the chip id
    std::uint32_t version = 0;
    std::uint32_t version_extra = 0;
};

// The logical disk a device reports to 0xBB.
struct logical_disk {
    bool connected = true;
    std::uint32_t value1 = 0;
    std::uint32_t value2 = 0;
    std::uint32_t value3 = 0;
};

// When the device was made and the revisions of its board and bootloader, answered to 0xB7.
struct hardware_info {
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint16_t year = 0;
    app_version board;
    app_version bootloader;
};

// One disk of the logical disk, as the disk details record gives it.
struct disk_entry {
    bool present = true;
    bool initialized = true;
    bool enabled = true;
    std::uint64_t sectors = 0;
    std::uint32_t bytes_per_sector = 512;

    bool operator==(const disk_entry&) const = default;
};

// How the disks form the logical disk.
struct disk_layout {
    std::uint8_t layout = 0;
    bool full_format = false;
    std::vector<disk_entry> disks;

    bool operator==(const disk_layout&) const = default;
};

// The MAC address of one network, named by the device's network index.
struct mac_entry {
    std::uint8_t network_index = 0;
    std::array<std::uint8_t, 6> address{};
};

// How a device answers one of the settings commands: taken (1), refused (0) or not at all.
enum class command_answer { accept, refuse, ignore };

// An accessory inside the device (a PHY or a switch) with firmware of its own, programmed through
// 0xF2 requests of kinds 7 to 16.
struct accessory_memory {
    // Bit 0 erase, bit 1 write, bit 2 read back, bit 3 version check; answered to kind 16.
    std::uint32_t capabilities = 0;
    // Answered to kinds 8 and 15.
    std::array<std::uint8_t, 4> version{};
    // What kind 10 reads back; kind 11 writes into it.
    byte_vector image;
    // After an image write, this many capability reads go unanswered while the accessory is busy.
    std::size_t silent_reads_after_write = 0;
    // Read back with these bytes inverted.
    std::vector<std::size_t> flipped_on_read;
    // Kinds the accessory leaves unanswered, and kinds it refuses with a zero acknowledgement.
    std::vector<std::uint32_t> unanswered;
    std::vector<std::uint32_t> refused;
    // Answers lose this many bytes at their end.
    std::size_t cut_answers = 0;
};

// What a simulated device is: its identity and the versions it reports.
struct device_profile {
    std::string serial;     // as the host shows it, for example "TV1234"
    std::string model;      // product name, for people reading test output
    std::uint32_t type = 0; // device-type id of the model it plays; the host finds it from the serial
    std::array<std::uint8_t, 6> mac{};
    std::string pcb_serial; // up to 16 characters
    // Answered to 0xA3; an empty slot is a chip the device does not have.
    std::vector<std::optional<app_version>> versions;
    // Answered to 0xA9; a device without one leaves the command unanswered.
    std::optional<app_version> further_version;
    // Answered to extended command 0x1A; a device without any leaves it unanswered.
    std::vector<component_version> components;
    // Answered to 0xC7: the raw settings block, behind a header with structure version 5.
    byte_vector settings;
    // The settings reply's response code: 0 read, 7 defaults applied, any other a failure.
    std::uint8_t settings_response = 0;
    // What 0xA8 restores in place of `settings`.
    byte_vector default_settings;
    // 0xA4 writes `settings` (only a well-formed block of the same length), 0xA6 saves them and
    // 0xA8 restores the defaults; each only when the device accepts that command.
    command_answer settings_write = command_answer::accept;
    command_answer settings_save = command_answer::accept;
    command_answer settings_restore = command_answer::accept;
    // A device that leaves 0xBC unanswered is silent to the host's heartbeat.
    bool answers_status_request = true;
    // Its status flags follow the host's update state (0x07 and 0xA7); otherwise they stay 0.
    bool follows_update_state = true;
    // Answered to 0xBB; a device without a logical disk leaves it unanswered.
    std::optional<logical_disk> disk;
    // Answered to the client id request; a device that gives no id answers without one.
    std::optional<std::uint32_t> client_id;
    // The status answered to network lock and release requests; none leaves them unanswered.
    std::optional<std::int32_t> mutex_response = 0;
    // Some models ignore the checksum byte of the host's short packets.
    bool verifies_checksum = true;
    // Answered to 0xB7; a device without it leaves the command unanswered.
    std::optional<hardware_info> hardware;
    // The script engine's version, answered to 0xE0 with the script's state; a device without a
    // script engine leaves the command unanswered.
    std::optional<std::uint16_t> script_engine_version;
    // Answered to extended command 0x10 and changed by 0x11 and 0x14; a device without disks leaves
    // them unanswered.
    std::optional<disk_layout> disks;
    // A format counts down this many sectors, `format_step` of them between two progress polls.
    std::uint64_t format_sectors = 3000;
    std::uint64_t format_step = 1000;
    // Answered to extended command 0x40; a device without the list leaves it unanswered.
    std::optional<std::vector<mac_entry>> mac_addresses;
    // Takes the raw SD card read (0x51, u32 sector, u16 byte count) written outside any packet.
    bool raw_sd_reads = false;
    // The status of its live-data acknowledgements: 0 done.
    std::uint32_t live_data_status = 0;
    // Its USB stream is made of records: the host's packets come in records 0x20, and its own go
    // out in channel 0 records.
    bool channel_records = false;
    // Its two E-Ray FlexRay controllers, reached through 0xF3; a device without them leaves 0xF3
    // unanswered.
    std::optional<eray_setup> flexray;
    // Answers 0xF2 requests of kinds 7 to 16 for any accessory index; without it they stay unanswered.
    std::optional<accessory_memory> accessory;
    // Its bootloader and what the host flashed, shared by every device made from this profile, so
    // they outlive a restart; a device without one leaves 0xA0, 0xA2 and extended commands 0x1B
    // and 0x1C unanswered.
    std::shared_ptr<bootloader_device> bootloader;
    // Answers the generic API (extended commands 0x2F, 0x1D and 0x2E) and keeps the SPI port keys
    // (0x3C) as a wireless BMS gateway does; a device without it leaves the generic API unanswered.
    std::optional<wil_gateway_profile> wil_gateway;
};

} // namespace zar::devsim
