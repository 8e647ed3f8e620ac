#pragma once

#include "core/network/net_enables.hpp"

namespace zar::zel {

class device_settings;

// The network-enable words of the Tesk-Lusk 2, Lusk 3 and Ulver 2: `net_enables_1` to `_3` of 16
// bits, then `net_enables_4` of 64.
void add_four_enable_words(device_settings& page, core::net_enables& enables);

} // namespace zar::zel
