#pragma once

#include "zarorv/transports/platform/unique_fd.hpp"

#include <string>

namespace zarorv {

// Opens a serial port for this driver alone, non-blocking, raw 115200 8N1 with RTS off and the
// bytes it received before the open thrown away. An empty result, errno telling why, on failure;
// a port that another open already holds fails with EWOULDBLOCK or EBUSY.
UniqueFd openSerialPort(const std::string& path);

} // namespace zarorv
