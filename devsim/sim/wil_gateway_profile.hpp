#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zar::devsim {

// A wireless BMS gateway's generic API onto its two WIL managers, with the faults a test can give
// it. Its WIL version is the first component record with identifier 0x77.
struct wil_gateway_profile {
    // Base function codes (before the version's offset) left unanswered, and ones answered with
    // the given non-zero status and nothing done.
    std::vector<std::uint8_t> unanswered_functions{};
    std::map<std::uint8_t, std::uint8_t> refused_functions{};
    // Status requests (0x1D), data requests (0x2E) or key requests (0x3C) left unanswered.
    bool silent_status = false;
    bool silent_data = false;
    bool silent_key = false;
    // The first this many generic API and key requests go unanswered, as from a gateway silent
    // for a while; it answers those after them.
    std::size_t silent_requests = 0;
    // Key requests of these operations (0 set, 1 check, 2 clear) answered this much later, so the
    // host may have sent its next request by then.
    std::map<std::uint8_t, std::chrono::milliseconds> late_key_operations{};
    // Function calls of these base codes answered this much later.
    std::map<std::uint8_t, std::chrono::milliseconds> late_functions{};
    // The configuration query never finishes; its polls carry another function code; its data is
    // cut to this many bytes.
    bool query_never_finishes = false;
    std::optional<std::uint8_t> query_poll_code{};
    std::optional<std::size_t> query_bytes{};
    // The access list's data cut to this many bytes, or with this count.
    std::optional<std::size_t> acl_bytes{};
    std::optional<std::uint8_t> acl_count{};
};

} // namespace zar::devsim
