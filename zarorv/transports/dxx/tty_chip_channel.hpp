#pragma once

#include "zarorv/transports/dxx/dxx_backend.hpp"

#include <memory>
#include <string>

namespace zarorv {

// A USB-serial chip through its kernel tty (kind 0); null, errno telling why, when the port cannot
// be opened. Its transfers wait in poll beside a wake event.
std::unique_ptr<DxxChannel> openTtyChipChannel(const std::string& path);

} // namespace zarorv
