#pragma once

#include "zarorv/transports/platform/unique_fd.hpp"

#include <netinet/in.h>

namespace zarorv {

// A non-blocking UDP socket connected to `peer`, or an empty one (errno telling why).
UniqueFd connectedUdpSocket(const sockaddr_in& peer);

} // namespace zarorv
