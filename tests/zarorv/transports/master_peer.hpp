#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarorv::test {

// The device's end of a pseudo-terminal, played with plain bytes: writes all of `out` while it
// reads `inCount` bytes, both at once so neither direction waits for the other. Fails the test
// (and returns what it has) when the host stops moving bytes for a long while.
std::vector<uint8_t> exchange(int master, const std::vector<uint8_t>& out, size_t inCount);

// Bytes that differ along the stream, so a lost, doubled or misplaced chunk shows.
std::vector<uint8_t> streamBytes(size_t count, uint32_t seed);

} // namespace zarorv::test
