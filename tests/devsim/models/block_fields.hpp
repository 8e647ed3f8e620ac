#pragma once

#include "devsim/wire/byte_order.hpp"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace zar::devsim {

// Bytes a simulated settings block holds at an offset, with what they stand for.
struct block_field {
    const char* what;
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
};

// An Ethernet port record serving TCP/IP at the factory address 192.168.69.10/24, gateway .1.
inline const std::vector<std::uint8_t> factory_address = {0x07, 1, 192, 168, 69, 10, 255, 255, 255, 0, 192, 168, 69, 1};

inline void expect_block_fields(const byte_vector& block, const std::vector<block_field>& fields)
{
    for (const auto& field : fields) {
        ASSERT_LE(field.offset + field.bytes.size(), block.size()) << field.what;
        const std::vector<std::uint8_t> held(block.begin() + static_cast<std::ptrdiff_t>(field.offset),
                                             block.begin() +
                                                 static_cast<std::ptrdiff_t>(field.offset + field.bytes.size()));
        EXPECT_EQ(held, field.bytes) << field.what;
    }
}

} // namespace zar::devsim
