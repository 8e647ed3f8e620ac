#pragma once

#include "devsim/wire/byte_order.hpp"

#include <string>

namespace zar::devsim {

// A ZIP archive holding one deflated entry. Throws std::runtime_error when it cannot be written.
byte_vector zip_of(const std::string& entry_name, byte_view content);

} // namespace zar::devsim
