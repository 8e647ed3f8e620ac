#pragma once

#include "devsim/wire/host_command.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace zar::test_support {

// A request of the host, for a reply hold to match: one of these commands, or an extended command
// by its id.
struct host_request {
    std::vector<std::uint8_t> commands;
    std::optional<std::uint16_t> extended{};

    bool operator()(const devsim::host_command& sent) const;
};

// The requests of the program's device work.
namespace requests {

inline const host_request settings_read{{0xC7}};
inline const host_request settings_write{{0xA4}};
inline const host_request settings_defaults{{0xA8}};
inline const host_request hardware_info{{0xB7}};
inline const host_request set_clock{{0x50}};
inline const host_request component_versions{{}, 0x1A};
inline const host_request versions{{0xA3}};
inline const host_request disk_details{{}, 0x10};
inline const host_request format_progress{{}, 0x13};
inline const host_request wil_call{{}, 0x2F};

} // namespace requests

} // namespace zar::test_support
