#pragma once

#include <cstdint>
#include <vector>

namespace zar::test_support {

// The factory block the simulator holds for a settings code of the TOVEN 3 family (the TOVEN 3's
// for a code outside it), and a serial the library takes for that model.
std::vector<std::uint8_t> toven3_family_block(int code);
const char* toven3_family_serial(int code);

} // namespace zar::test_support
