#pragma once

#include "devsim/sim/device_profile.hpp"
#include "devsim/wire/byte_order.hpp"
#include "devsim/wire/host_command.hpp"

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace zar::devsim {

using wil_mac = std::array<std::uint8_t, 8>;

// The simulated gateways' WIL version, 3.3.0.27: one of those the host knows, numbering its
// functions one higher.
inline constexpr std::uint32_t default_wil_version = 0x0303001B;

// Gives the profile's WIL component record (identifier 0x77) this version word (a<<24|b<<16|c<<8|d),
// or takes it away.
void set_wil_version(device_profile& profile, std::optional<std::uint32_t> word);

// One WIL manager, on SPI port A or B.
struct wil_manager_state {
    wil_mac mac{};
    wil_mac peer_mac{};
    std::uint16_t buffer_count = 512;
    bool dual_configuration = false;
    std::array<std::uint8_t, 13> nonce{};
    // The configuration file the host loaded, empty when none or erased.
    byte_vector configuration_file;
    std::uint32_t resets = 0;
    bool key_set = false;

    bool operator==(const wil_manager_state&) const = default;
};

// One wireless BMS network (WIL instance): the ports it is connected over, its mode and its
// access list.
struct wil_network_state {
    bool port_a = false;
    bool port_b = false;
    std::uint8_t mode = 2;
    std::vector<wil_mac> acl;

    bool connected() const { return port_a || port_b; }
    bool operator==(const wil_network_state&) const = default;
};

struct wil_gateway_state {
    std::array<wil_manager_state, 2> managers;
    std::array<wil_network_state, 2> networks;
};

// The gateway side of the generic API onto the two WIL managers: function calls (0x2F) answered by
// status replies, status (0x1D) and data (0x2E) requests, and the SPI port keys (0x3C), which are
// kept and never sent back. Thread-safe, so a test may take snapshots while the host talks to it.
class wil_gateway {
public:
    // `components`: the device's component records, whose first 0x77 record gives the WIL version.
    wil_gateway(wil_gateway_profile profile, const std::vector<component_version>& components);

    // Whether it answers this extended command.
    static bool takes(std::uint16_t id);
    // The reply packet, or nothing for a request it leaves unanswered. `settings` is the stored
    // settings block, whose SPI switches it reads.
    std::optional<byte_vector> answer(const extended_command& command, byte_view settings);

    // How long after the request the gateway sends its answer to it.
    std::chrono::milliseconds reply_pause(const extended_command& command) const;

    wil_gateway_state snapshot() const;

private:
    struct call_status {
        std::uint8_t code = 0;
        std::uint8_t status = 0;
        bool finished = true;
    };

    std::optional<byte_vector> answer_call(byte_view request, byte_view settings);
    std::optional<byte_vector> answer_status();
    std::optional<byte_vector> answer_data(byte_view request) const;
    std::optional<byte_vector> answer_key(byte_view record);
    // The status of a function the gateway knows, having done it; non-zero refuses it.
    std::uint8_t run(std::uint8_t base, std::uint8_t instance, byte_view arguments, byte_view settings);
    std::uint8_t run_acl_write(wil_network_state& network, byte_view arguments);
    std::uint8_t run_query(byte_view arguments, byte_view settings);
    std::uint8_t run_file(std::uint8_t base, byte_view arguments);
    void reset(wil_network_state& network);
    byte_vector acl_product(const wil_network_state& network) const;
    byte_vector record_of(const wil_manager_state& manager) const;

    wil_gateway_profile profile_;
    std::optional<std::uint32_t> version_;
    std::uint8_t offset_ = 0;

    mutable std::mutex lock_;
    wil_gateway_state state_;
    call_status last_;
    // The configuration query finishes at its second status poll, unless it never does.
    bool query_running_ = false;
    bool query_stuck_ = false;
    std::size_t query_polls_ = 0;
    std::size_t left_unanswered_ = 0;
    // What each instance byte's last function produced: networks 0 and 1, and the query (2).
    std::array<byte_vector, 3> products_;
};

} // namespace zar::devsim
