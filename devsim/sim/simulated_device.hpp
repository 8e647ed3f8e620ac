#pragma once

#include "devsim/bootloader/salk_stream.hpp"
#include "devsim/sim/delivery.hpp"
#include "devsim/sim/device_profile.hpp"
#include "devsim/sim/device_state.hpp"
#include "devsim/sim/wil_gateway.hpp"
#include "devsim/wire/byte_order.hpp"
#include "devsim/wire/channel_records.hpp"
#include "devsim/wire/host_command.hpp"
#include "devsim/wire/host_packet_parser.hpp"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zar::devsim {

class raw_bootloader;

// A device as the host sees it over the wire: it takes the bytes the host writes and answers the
// commands it knows as the real device does. Commands it does not know stay unanswered.
class simulated_device {
public:
    explicit simulated_device(device_profile profile);
    ~simulated_device();
    simulated_device(simulated_device&&) noexcept;
    simulated_device& operator=(simulated_device&&) noexcept;

    // Takes bytes in whatever chunks the host wrote them; returns the bytes the device sends back.
    byte_vector receive(byte_view bytes);
    // The same, one packet for each reply, in order.
    std::vector<byte_vector> replies(byte_view bytes);
    // The same, each reply with the pause the device takes before sending it.
    std::vector<delivery> deliveries(byte_view bytes);

    const device_profile& profile() const { return profile_; }
    // A copy of the stored settings block that any thread may take while another feeds the device.
    byte_vector settings_snapshot() const;
    // The same for the WIL managers of a wireless BMS gateway; nothing for another device.
    std::optional<wil_gateway_state> wil_snapshot() const;
    // Every command received so far, in order, answered or not.
    const std::vector<host_command>& commands() const { return received; }
    const device_state& state() const { return state_; }
    // Whether its bootloader restarted the device since this link to it was made: the device is
    // then gone for this link, which takes nothing more.
    bool restarted() const;

private:
    // Parses `bytes` as packets and appends the answers to what they complete.
    void answer_packets(byte_view bytes, std::vector<delivery>& out);
    void answer_salk_frame(const salk_frame& frame, std::vector<delivery>& out);
    std::vector<delivery> timed_answer(const host_packet& packet);
    // How long the device takes before it answers the packet's command.
    std::chrono::milliseconds reply_pause(const host_packet& packet) const;
    std::optional<byte_vector> answer(const host_packet& packet);
    std::optional<byte_vector> answer(const host_command& command);
    std::optional<byte_vector> answer_service(const host_command& command);
    std::optional<byte_vector> answer_extended(const extended_command& command);
    std::optional<byte_vector> answer_disk(const extended_command& command);
    std::optional<byte_vector> answer_network_mutex(byte_view data) const;
    std::optional<byte_vector> answer_component_versions() const;
    std::optional<byte_vector> changed_settings_reply(const host_command& command);

    device_profile profile_;
    // Held while a settings command changes the stored block and while a snapshot copies it; behind
    // a pointer so the device stays movable.
    std::unique_ptr<std::mutex> settings_lock_ = std::make_unique<std::mutex>();
    device_state state_;
    host_packet_parser parser;
    // Frames for the SALK bootloader, taken out before the packet parser sees them.
    salk_stream salk;
    host_record_reader records;
    std::vector<host_command> received;
    std::size_t restarts_seen = 0;
    // The conversation with a chip's raw bootloader, when the device has a bootloader.
    std::unique_ptr<raw_bootloader> raw;
    // The generic API of a wireless BMS gateway, when the device is one.
    std::unique_ptr<wil_gateway> wil;
};

} // namespace zar::devsim
