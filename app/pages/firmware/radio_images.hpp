#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace zar::zel {

// The radio image of each WIL version a wireless BMS gateway may run, by the variant value (the
// version packed as major << 24 | minor << 16 | patch << 8 | build).
const std::map<std::uint32_t, std::string>& radio_images();

} // namespace zar::zel
