#pragma once

#include "zarorv/transports/dxx/dxx_backend.hpp"

#include <optional>
#include <string>
#include <vector>

namespace zarorv {

// HID devices that a simulator serves on a Unix SOCK_SEQPACKET socket, for machines where no
// hidraw node can be made. Their paths start with hidSocketPrefix.
inline constexpr const char* hidSocketPrefix = "hidsim:";
// The environment variable naming the socket; unset, nothing is listed.
inline constexpr const char* hidSocketVariable = "ZAR_HID_SIM_SOCKET";

// The devices served at `socketPath`: none when nothing serves there, nothing at all when the
// simulator there does not answer the listing whole.
std::optional<std::vector<DxxInterface>> hidSocketInterfaces(const std::string& socketPath);
// Null, errno telling why, when the device cannot be opened.
std::unique_ptr<DxxChannel> openHidSocketChannel(const std::string& socketPath, const std::string& path);

} // namespace zarorv
