/*
 * Checks how ethernet10t1l_settings moves between an 8-byte block and a value tree whose single
 * key is tx_mode. The fixture hands one event manager to both the serializer and the log recorder,
 * so a test can assert the bytes left by a write together with the message it raised.
 */
#include "core/settings/sections/ethernet10t1l_settings.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using namespace zar::test_support;
using fixtures::log_recorder;

// Bytes 1 to 7 belong to no key.
const layout_table t1l_layout{{{"tx_mode", 0, 1}}};

class t1l_port : public ::testing::Test {
protected:
    // Must stay the first member: log and port take it while being constructed, and reverse
    // destruction keeps it alive until both are gone.
    event_manager events;
    log_recorder log{events};
    settings_serializer<ethernet10t1l_settings> port{&events};
};

TEST(ethernet10t1l_settings, conforms_to_its_layout)
{
    expect_layout_conforms<ethernet10t1l_settings>(t1l_layout, {0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    event_manager events;
    EXPECT_EQ(settings_serializer<ethernet10t1l_settings>(&events).size(), 8u);
}

TEST_F(t1l_port, tx_mode_is_a_plain_byte)
{
    const bytes stored{0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(port.get(stored.data(), 8), object({{"tx_mode", u(2)}}));
    EXPECT_EQ(port.get(bytes(8, 0).data(), 8), object({{"tx_mode", u(0)}}));
    // One byte is enough to yield tx_mode, while a length of 0 gives an empty object instead of a
    // zero value.
    EXPECT_EQ(port.get(stored.data(), 1), object({{"tx_mode", u(2)}}));
    EXPECT_TRUE(port.get(stored.data(), 0).get_object().empty());

    bytes block{0x00, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_TRUE(port.set(object({{"tx_mode", u(1)}}), block.data(), 8));
    EXPECT_EQ(block, (bytes{0x01, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}));
    // An empty object succeeds without writing, so the 0x01 from the previous write remains.
    EXPECT_TRUE(port.set(object({}), block.data(), 8));
    EXPECT_EQ(block[0], 0x01);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(t1l_port, a_text_mode_is_refused)
{
    // The fill differs from 1, so a text "1" converted to a number would show up in the block.
    bytes block(8, 0x03);
    EXPECT_FALSE(port.set(object({{"tx_mode", "1"}}), block.data(), 8));
    EXPECT_EQ(block, bytes(8, 0x03));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting tx_mode: \n  Expected unsigned integer");
}

} // namespace
} // namespace zar::core
