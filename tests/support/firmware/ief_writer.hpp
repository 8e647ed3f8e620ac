#pragma once

#include "tests/support/firmware/bytes.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace zar::test_support {

struct ief_sector {
    std::uint32_t target = 0;
    bytes data{};
    std::uint8_t magic = 0xAA;
    // A length other than the data's, for a broken image.
    std::optional<std::uint32_t> declared_length{};
};

struct ief_spec {
    std::uint8_t magic = 0xAA;
    std::uint8_t major = 1;
    std::uint8_t minor = 0;
    std::uint8_t product = 0;
    std::uint8_t chip = 0;
    bytes config{};
    std::vector<ief_sector> sectors{};
    // Raw bytes after the sectors.
    bytes trailing{};
};

bytes build_ief(const ief_spec& spec);

} // namespace zar::test_support
