#pragma once

#include "zarorv/transports/dxx/dxx_backend.hpp"

#include <memory>
#include <string>

namespace zarorv {

// A USB 3 FIFO chip (kind 1) through libusb, by its usbfs node: bulk transfers out on endpoint 0x02
// and in on 0x82. Null when the device cannot be opened or its interface claimed.
std::unique_ptr<DxxChannel> openFifoChipChannel(const std::string& path);

} // namespace zarorv
