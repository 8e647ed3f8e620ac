/*
 * Runs an 8-byte section through the serializer in both directions, turning bytes into a value
 * tree and writing trees back over a block. The recorder listens on the same event manager that
 * the serializer reports to, so a test can check the result, the bytes and the logged message
 * together. The log grows within one test, so the loop over write cases clears it before each
 * write.
 */
#include "core/settings/sections/linux_settings.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zar::core {
namespace {

using namespace zar::test_support;
using fixtures::log_recorder;

// Bytes 3 to 7 belong to no key.
const layout_table linux_layout{
    {{"allow_boot", 0, 1}, {"use_external_wifi_antenna", 1, 1}, {"ethernet_config_port", 2, 1}}};

// Reads as boot allowed, External and USB. The nonzero tail from byte 3 on must not add a key to
// the tree.
const bytes device_bytes{0x01, 0x01, 0x00, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};

class linux_section : public ::testing::Test {
protected:
    value get(const bytes& block) { return serializer.get(block.data(), 8); }
    bool set(const value& tree, bytes& block) { return serializer.set(tree, block.data(), 8); }

    // Declared first because the recorder and the serializer are both built from it, and members
    // are initialised in declaration order.
    event_manager events;
    log_recorder log{events};
    settings_serializer<toven3_linux_settings> serializer{&events};
};

TEST(linux_settings, conforms_to_its_layout)
{
    expect_layout_conforms<toven3_linux_settings>(linux_layout, readable_sample<toven3_linux_settings>());
    event_manager events;
    EXPECT_EQ(settings_serializer<toven3_linux_settings>(&events).size(), 8u);
}

TEST_F(linux_section, antenna_and_port_read_as_labels)
{
    EXPECT_EQ(get(device_bytes), object({{"allow_boot", value(true)},
                                         {"use_external_wifi_antenna", "External"},
                                         {"ethernet_config_port", "USB"}}));
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(linux_section, unnamed_port_reads_na_and_writes_back_unchanged)
{
    bytes block = device_bytes;
    // 7 is a port value without a label: the read still returns a tree, but shows N/A for the port
    // and logs one message.
    block[2] = 7;
    const value tree = get(block);
    EXPECT_EQ(tree.at("ethernet_config_port"), value("N/A"));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nReading ethernet_config_port: \n  Invalid option: 7");

    // Writing N/A is accepted and leaves the stored byte alone, so a value without a label
    // survives a read followed by a write.
    EXPECT_TRUE(set(tree, block));
    EXPECT_EQ(block[2], 7);
}

struct linux_write_case {
    const char* what;
    value tree;
    bool written;
    bytes after;
    // Empty for an accepted write; it is compared just when the write is refused.
    const char* message;
};

// Labels match exactly; a number or a bool is no label. A refusal stops the section there.
TEST_F(linux_section, enumerations_take_their_labels_only)
{
    const bytes before{0x00, 0x00, 0x00, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
    // Fields are written in layout order. With the lower-case port, bytes 0 and 1 have already
    // become 0x01 when byte 2 is refused; with the bool antenna, the valid port label after it is
    // not reached and byte 2 stays 0.
    const std::vector<linux_write_case> cases{
        {"config port label",
         object({{"ethernet_config_port", "Ethernet 01"}}),
         true,
         {0x00, 0x00, 0x01, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5},
         ""},
        {"config port in lower case",
         object({{"allow_boot", value(true)},
                 {"use_external_wifi_antenna", "External"},
                 {"ethernet_config_port", "ethernet 01"}}),
         false,
         {0x01, 0x01, 0x00, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5},
         "\nWriting ethernet_config_port: \n  Invalid option: ethernet 01"},
        {"antenna as a bool",
         object({{"use_external_wifi_antenna", value(true)}, {"ethernet_config_port", "Ethernet 01"}}), false, before,
         "\nWriting use_external_wifi_antenna: \n  Invalid option: true"},
        {"config port as a number", object({{"ethernet_config_port", u(1)}}), false, before,
         "\nWriting ethernet_config_port: \n  Invalid option: 1"},
        {"boot alone", object({{"allow_boot", value(false)}}), true, before, ""},
    };
    for (const auto& [what, tree, written, after, message] : cases) {
        SCOPED_TRACE(what);
        log.entries.clear();
        bytes block = before;
        EXPECT_EQ(set(tree, block), written);
        EXPECT_EQ(block, after);
        if (written) {
            EXPECT_TRUE(log.entries.empty());
        } else {
            ASSERT_EQ(log.entries.size(), 1u);
            EXPECT_EQ(log.entries[0].first, message);
        }
    }
}

} // namespace
} // namespace zar::core
