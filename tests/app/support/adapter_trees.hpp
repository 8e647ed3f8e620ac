#pragma once

#include "core/value/value.hpp"

#include <cstdint>
#include <vector>

namespace zar::test_support {

// The factory block the simulator holds for a Brelo 4, Marlo or wBMS gateway settings code.
std::vector<std::uint8_t> adapter_factory_block(int code);

// That block decoded by the real serializer.
zar::core::value adapter_factory_tree(int code);

} // namespace zar::test_support
