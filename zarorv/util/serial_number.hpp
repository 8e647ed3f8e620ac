#pragma once

#include <cstdint>
#include <string>

namespace zarorv {

// The text of a device serial number: decimal below 16796160 (0A0000 in base 36), six base-36
// digits up to 2176782335 (ZZZZZZ), "0" for 0 and anything larger.
std::string serialNumberToText(uint32_t serial);

} // namespace zarorv
