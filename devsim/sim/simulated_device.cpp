/*
 * Turns the bytes a host writes into the device's replies, each with a pause. A raw bootloader, if
 * there is one, sees the input first; the rest passes through optional channel records and, with a
 * bootloader, the SALK frame splitter to the packet parser. Each completed packet is offered to
 * the bootloader's commands before the application's, where the command number picks a handler
 * through a chain of switches. The profile decides which commands are answered, and an empty
 * optional means silence. Once the bootloader has restarted, packets and frames on this link get
 * no more answers.
 */
#include "devsim/sim/simulated_device.hpp"

#include "devsim/bootloader/bootloader_commands.hpp"
#include "devsim/bootloader/raw_bootloader.hpp"
#include "devsim/sim/accessory_commands.hpp"
#include "devsim/sim/client_id_reply.hpp"
#include "devsim/sim/clock_commands.hpp"
#include "devsim/sim/disk_commands.hpp"
#include "devsim/sim/flexray_commands.hpp"
#include "devsim/sim/memory_commands.hpp"
#include "devsim/sim/network_mutex.hpp"
#include "devsim/sim/replies.hpp"
#include "devsim/sim/script_commands.hpp"
#include "devsim/sim/serial_number.hpp"
#include "devsim/sim/service_replies.hpp"
#include "devsim/sim/settings_commands.hpp"
#include "devsim/sim/status_replies.hpp"
#include "devsim/sim/wil_gateway.hpp"
#include "devsim/wire/device_packet.hpp"

#include <utility>

namespace zar::devsim {
namespace {

constexpr std::uint8_t status_request_command = 0xBC;

} // namespace

// profile_ is declared before state_ and parser, so it is already filled when they are built from
// it; the parameter has been moved from by then. restarts_seen keeps the bootloader's count at
// this moment, so restarts before this link do not count against it.
simulated_device::simulated_device(device_profile profile)
    : profile_(std::move(profile)), state_(profile_), parser(profile_.verifies_checksum, profile_.raw_sd_reads),
      restarts_seen(profile_.bootloader ? profile_.bootloader->restarts() : 0)
{
    if (profile_.bootloader) {
        raw = std::make_unique<raw_bootloader>(*profile_.bootloader, serial_number_of(profile_.serial));
        profile_.bootloader->note_link();
    }
    if (profile_.wil_gateway)
        wil = std::make_unique<wil_gateway>(*profile_.wil_gateway, profile_.components);
}

// Defined here because the header only forward-declares raw_bootloader, and destroying or moving a
// unique_ptr member needs the complete type.
simulated_device::~simulated_device() = default;
simulated_device::simulated_device(simulated_device&&) noexcept = default;
simulated_device& simulated_device::operator=(simulated_device&&) noexcept = default;

bool simulated_device::restarted() const
{
    // Compares for difference from the count taken at construction, so the answer is true from the
    // first restart on; a device without a bootloader never restarts.
    return profile_.bootloader && profile_.bootloader->restarts() != restarts_seen;
}

byte_vector simulated_device::receive(byte_view bytes)
{
    byte_vector out;
    for (const auto& reply : replies(bytes))
        out.insert(out.end(), reply.begin(), reply.end());
    return out;
}

std::vector<byte_vector> simulated_device::replies(byte_view bytes)
{
    std::vector<byte_vector> out;
    for (auto& piece : deliveries(bytes))
        out.push_back(std::move(piece.bytes));
    return out;
}

std::vector<delivery> simulated_device::deliveries(byte_view bytes)
{
    // The raw bootloader sees the bytes before any unwrapping or parsing. When it takes them, its
    // answer is final even if it holds no deliveries, and it goes out without channel records;
    // otherwise the same bytes go on below.
    if (raw && !restarted()) {
        if (auto answer = raw->take(bytes))
            return std::move(*answer);
    }
    const byte_vector host = profile_.channel_records ? records.feed(bytes) : byte_vector(bytes.begin(), bytes.end());
    std::vector<delivery> out;
    if (profile_.bootloader) {
        // The splitter asks whether a chip number belongs to the SALK bootloader and whether the
        // parser is between packets, then hands bytes on as packets or as frames. Both handlers
        // append to the same list, so replies stay in the order in which the input was handed out.
        salk.feed(host, {[this](std::uint8_t chip) { return is_salk_chip(*profile_.bootloader, chip); },
                         [this] { return parser.idle(); }, [&](byte_view packets) { answer_packets(packets, out); },
                         [&](const salk_frame& frame) { answer_salk_frame(frame, out); }});
    } else {
        answer_packets(host, out);
    }
    // Each reply is wrapped on its own, so it keeps its own pause and its place in the order.
    if (profile_.channel_records) {
        for (auto& piece : out)
            piece.bytes = channel0_records(piece.bytes);
    }
    return out;
}

void simulated_device::answer_packets(byte_view bytes, std::vector<delivery>& out)
{
    parser.feed(bytes);
    for (const auto& packet : parser.take()) {
        // Checked before each packet, since answering the one before may have restarted the
        // device. The remaining packets are then dropped, while answers already appended still go
        // out.
        if (restarted())
            return;
        for (auto& piece : timed_answer(packet))
            out.push_back(std::move(piece));
    }
}

void simulated_device::answer_salk_frame(const salk_frame& frame, std::vector<delivery>& out)
{
    if (restarted())
        return;
    for (auto& piece : salk_frame_answer(*profile_.bootloader, serial_number_of(profile_.serial), profile_.type, frame))
        out.push_back(std::move(piece));
}

// Offers the command to the bootloader first and falls back to the application's answer. An
// engaged but empty list from the bootloader means it took the command and stays silent, so the
// application is not asked.
std::vector<delivery> simulated_device::timed_answer(const host_packet& packet)
{
    // Without a bootloader this stays empty, and the packet goes straight to the application.
    const auto command = profile_.bootloader ? command_of(packet) : std::nullopt;
    if (command) {
        auto pieces = bootloader_answer(*profile_.bootloader, serial_number_of(profile_.serial), *command);
        // The bootloader is told of each command after its own try, including those it did not
        // take and whether it was the status request.
        profile_.bootloader->note_request(pieces.has_value(), command->command == status_request_command);
        if (pieces) {
            // Logged here because this path returns before answer(packet), which logs the commands
            // that fall through.
            received.push_back(*command);
            return std::move(*pieces);
        }
        // A bootloader still reports its status to the heartbeat.
        if (!profile_.bootloader->answers_application() && command->command != status_request_command) {
            received.push_back(*command);
            return {};
        }
    }
    auto reply = answer(packet);
    if (!reply)
        return {};
    // The pause is asked for only after answer has run, so the gateway has already handled the
    // command by then. A command without a reply has no pause either.
    return {{reply_pause(packet), std::move(*reply)}};
}

// Only extended commands that the wireless gateway takes can have a pause; the test matches the
// one in answer_extended, and the two must stay in step.
std::chrono::milliseconds simulated_device::reply_pause(const host_packet& packet) const
{
    const auto command = command_of(packet);
    const auto extended = command ? extended_of(*command) : std::nullopt;
    if (!wil || !extended || !wil_gateway::takes(extended->id))
        return std::chrono::milliseconds{0};
    return wil->reply_pause(*extended);
}

std::optional<byte_vector> simulated_device::answer(const host_packet& packet)
{
    // Raw SD reads and device states are dealt with before the packet is read as a command, so
    // neither enters the log of received commands.
    if (packet.form == host_form::raw_sd_read)
        return raw_sd_read_reply(packet.payload, state_);
    // The packet is used up even when the profile does not follow update states. Whether the state
    // has an effect depends on the last 0x07, so the order of the two matters.
    if (const auto device_state = device_state_of(packet)) {
        if (profile_.follows_update_state)
            take_device_state(*device_state, state_.network_enabled, state_.status_flags);
        return std::nullopt;
    }
    const auto command = command_of(packet);
    if (!command)
        return std::nullopt;
    received.push_back(*command);
    return answer(*command);
}

byte_vector simulated_device::settings_snapshot() const
{
    // Pairs with the lock in changed_settings_reply, so the copy holds the block from before or
    // after a settings command, never a half-changed one.
    const std::lock_guard hold(*settings_lock_);
    return profile_.settings;
}

std::optional<wil_gateway_state> simulated_device::wil_snapshot() const
{
    if (!wil)
        return std::nullopt;
    return wil->snapshot();
}

std::optional<byte_vector> simulated_device::changed_settings_reply(const host_command& command)
{
    const std::lock_guard hold(*settings_lock_);
    return settings_command_reply(command, profile_);
}

// Wraps the payloads built by the status and settings helpers in a packet for the network each
// report belongs to. Numbers not listed go on to answer_service, whose helpers' results are
// returned as they are.
std::optional<byte_vector> simulated_device::answer(const host_command& command)
{
    switch (command.command) {
    case 0xA1:
        return device_packet(command_network, serial_reply(profile_));
    case 0xA3:
        return device_packet(command_network, versions_reply(profile_));
    case 0xA9:
        if (!profile_.further_version)
            return std::nullopt;
        return device_packet(command_network, further_version_reply(profile_));
    case 0xBB:
        if (!profile_.disk)
            return std::nullopt;
        return device_packet(logical_disk_info_network, logical_disk_reply(*profile_.disk));
    case 0xA4:
    case 0xA6:
    case 0xA8:
        if (auto reply = changed_settings_reply(command))
            return device_packet(command_network, *reply);
        return std::nullopt;
    case status_request_command:
        if (!profile_.answers_status_request)
            return std::nullopt;
        return device_packet(reset_status_network, reset_status_reply(state_.status_flags));
    // Sends nothing back; the remembered value decides whether a later device state may change the
    // update flag.
    case 0x07:
        state_.network_enabled = network_enabled_after(command, state_.network_enabled);
        return std::nullopt;
    case 0xC7:
        return device_packet(read_settings_network, settings_reply(profile_));
    case extended_command_byte:
        if (const auto extended = extended_of(command))
            return answer_extended(*extended);
        return std::nullopt;
    default:
        return answer_service(command);
    }
}

std::optional<byte_vector> simulated_device::answer_service(const host_command& command)
{
    switch (command.command) {
    case 0x40:
        return memory_read_reply(command, state_);
    case 0x41:
        return memory_write_reply(command, state_);
    case 0x42:
    case 0x43:
        return script_run_reply(command.command, state_);
    case 0x49:
        return clock_reply(state_);
    case 0x50:
        return set_clock_reply(command, state_);
    case 0xB7:
        if (!profile_.hardware)
            return std::nullopt;
        return hardware_reply(*profile_.hardware);
    case 0xE0:
        if (!profile_.script_engine_version)
            return std::nullopt;
        return script_status_reply(*profile_.script_engine_version, state_);
    case 0xEA:
        return erase_reply(command, state_);
    case 0xF2:
        // Accessory records and file chunks share this command, and the record's kind tells them
        // apart. What is not an accessory goes to file_chunk_reply, which refuses kinds other than
        // 14.
        if (is_accessory_kind(command.arguments))
            return accessory_reply(command.arguments, state_);
        return file_chunk_reply(command.arguments, state_);
    case 0xF3:
        return flexray_control_reply(command.arguments, state_);
    default:
        return std::nullopt;
    }
}

std::optional<byte_vector> simulated_device::answer_extended(const extended_command& command)
{
    // The gateway comes first, so an id it takes never reaches the switch. settings_snapshot locks
    // settings_lock_ itself, and std::mutex is not recursive, so this must not be called with that
    // lock held.
    if (wil && wil_gateway::takes(command.id))
        return wil->answer(command, settings_snapshot());
    switch (command.id) {
    case 0x1A:
        return answer_component_versions();
    // Anything under this id that does not ask for the client id is tried as a network mutex
    // request.
    case protobuf_command_id:
        if (asks_for_client_id(command.data))
            return long_packet(extended_command_network, client_id_reply(profile_.client_id));
        return answer_network_mutex(command.data);
    case 0x15:
        return extended_read_reply(command.data, state_);
    case 0x35:
        return live_data_reply(command.data, profile_);
    case 0x3C:
        return spi_key_reply(command.data);
    case 0x40:
        if (!profile_.mac_addresses)
            return std::nullopt;
        return mac_addresses_reply(*profile_.mac_addresses);
    default:
        return answer_disk(command);
    }
}

// Of the disk commands, only the details and the progress are answered.
std::optional<byte_vector> simulated_device::answer_disk(const extended_command& command)
{
    // Unknown extended ids also end here; a device without disks leaves them all unanswered.
    if (!state_.disks)
        return std::nullopt;
    switch (command.id) {
    case 0x10:
        return disk_details_reply(*state_.disks);
    case 0x11:
        // Only starts the format in the state; the host learns how it goes by asking with 0x13.
        start_format(command.data, profile_, state_);
        return std::nullopt;
    case 0x12:
        cancel_format(state_);
        return std::nullopt;
    case 0x13:
        return format_progress_reply(profile_, state_);
    case 0x14:
        take_disk_config(command.data, state_);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<byte_vector> simulated_device::answer_component_versions() const
{
    // With a bootloader, the list is what the bootloader makes of the profile's components. An
    // empty list gives silence, not a packet with no entries.
    const auto components =
        profile_.bootloader ? profile_.bootloader->reported_components(profile_.components) : profile_.components;
    if (components.empty())
        return std::nullopt;
    return long_packet(extended_command_network, component_versions_reply(components));
}

std::optional<byte_vector> simulated_device::answer_network_mutex(byte_view data) const
{
    const auto request = protobuf_request_of(data);
    // The request must parse, name the mutex protocol and hold a readable body, in that order. The
    // body's content does not change the reply, which is the profile's fixed response; without one
    // the request stays unanswered.
    if (!request || request->proto_id != network_mutex_proto_id || !mutex_request_of(request->body) ||
        !profile_.mutex_response)
        return std::nullopt;
    return long_packet(extended_command_network, generic_return(protobuf_command_id, *profile_.mutex_response));
}

} // namespace zar::devsim
