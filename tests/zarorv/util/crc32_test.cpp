#include "zarorv/util/crc32.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace zarorv {
namespace {

uint32_t crcOf(std::string_view text, uint32_t crc = 0) {
    return CRC32::update(crc, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
}

TEST(CRC32, CheckValues) {
    EXPECT_EQ(crcOf("123456789"), 0xCBF43926u);
    EXPECT_EQ(crcOf("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    EXPECT_EQ(crcOf(""), 0u);
}

TEST(CRC32, ChainedCallsGiveTheCrcOfTheConcatenation) {
    const std::string_view text = "123456789";
    for (size_t split = 0; split <= text.size(); ++split)
        EXPECT_EQ(crcOf(text.substr(split), crcOf(text.substr(0, split))), 0xCBF43926u) << split;
}

TEST(CRC32, NothingToAddLeavesTheCrc) {
    EXPECT_EQ(CRC32::update(0x12345678, nullptr, 0), 0x12345678u);
    EXPECT_EQ(CRC32::update(0x12345678, nullptr, -1), 0x12345678u);
}

} // namespace
} // namespace zarorv
