/*
 * Checks how the 36-byte gptp section turns into a value tree and back. Apart from the layout
 * check, the tests run through the gptp fixture, whose get and set pass the fixed size 36 and
 * whose recorder collects what the serializer reports to the shared event_manager. Expected bytes
 * are spelled out by hand or taken from a sample block, so each test compares the serializer with
 * the stored format. Writes into a prepared block also show what stays untouched: keys left out of
 * the tree, bits no key owns and fields behind a refused one.
 */
#include "core/settings/sections/gptp_settings.hpp"
#include "core/settings/settings_serializer.hpp"
#include "tests/core/settings/fixtures.hpp"
#include "tests/support/core/settings/field_list_layout.hpp"
#include "tests/support/core/settings/layout_conformance.hpp"
#include "tests/support/core/settings/value_builders.hpp"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace zar::core {
namespace {

using namespace zar::test_support;
using fixtures::log_recorder;

// Byte 21 and bytes 28 to 35 belong to no key, nor do bits 19 to 31 of the port enables.
const layout_table gptp_layout{{{"neighbor_prop_delay", 0, 4},
                                {"phy_sync_interval_ms", 4, 4},
                                {"delay_request_interval", 8, 1},
                                {"sync_interval", 9, 1},
                                {"announce_interval", 10, 1},
                                {"profile", 11, 1},
                                {"priority_1", 12, 1},
                                {"clock_class", 13, 1},
                                {"clock_accuracy", 14, 1},
                                {"priority_2", 15, 1},
                                {"offset_scaled_log_variance", 16, 2},
                                {"role", 18, 1},
                                {"port", 19, 1},
                                {"enable_clock_syntonization", 20, 1},
                                {"zar_gptp_drv_ver_header", 22, 1},
                                {"zar_gptp_drv_ver_version", 23, 1},
                                {"master_multi_ports_enables", 24, 4}},
                               {{26, 0xF8}, {27, 0xFF}}};

// The names stand in bit order: eth_1 at index 12 is bit 4 of byte 25, and ae_16 at index 18 is
// bit 2 of byte 26. The number in a name therefore does not give its bit once the eth ports have
// come in between.
const char* const port_keys[]{"ae_1",  "ae_2",  "ae_3",  "ae_4",  "ae_5",  "ae_6",  "ae_7",  "ae_8",  "ae_9", "ae_10",
                              "ae_11", "ae_12", "eth_1", "eth_2", "eth_3", "ae_13", "ae_14", "ae_15", "ae_16"};

// Every port enable false but those named.
value ports_with(const std::vector<std::string>& on)
{
    value::object_type ports;
    // A read returns a key for each port, enabled or not, so the expected tree needs the false
    // entries too. A name in `on` that port_keys lacks has no effect.
    for (const char* key : port_keys)
        ports[key] = value(std::find(on.begin(), on.end(), key) != on.end());
    return object(std::move(ports));
}

class gptp : public ::testing::Test {
protected:
    value get(const bytes& block) { return serializer.get(block.data(), 36); }
    // A false result does not mean an untouched block: fields ahead of the refused one have been
    // written by then.
    bool set(const value& tree, bytes& block) { return serializer.set(tree, block.data(), 36); }

    // Members are initialised in declaration order, so events has to stay above log and
    // serializer, which both take it.
    event_manager events;
    log_recorder log{events};
    settings_serializer<tesk_gptp_settings> serializer{&events};
    const bytes sample = readable_sample<tesk_gptp_settings>();
};

TEST(gptp_settings, conforms_to_its_layout)
{
    expect_layout_conforms<tesk_gptp_settings>(gptp_layout, readable_sample<tesk_gptp_settings>());
    event_manager events;
    EXPECT_EQ(settings_serializer<tesk_gptp_settings>(&events).size(), 36u);
    // For a bit pack size() counts members, not bytes: the version pack fills one byte but gives
    // 2, and the port enables fill four bytes but give 19.
    EXPECT_EQ(settings_serializer<decltype(tesk_gptp_settings::zar_gptp_drv_ver_version)>(&events).size(), 2u);
    EXPECT_EQ(settings_serializer<decltype(tesk_gptp_settings::master_multi_ports_enables)>(&events).size(), 19u);
}

// One field's stored bytes and the value they stand for. The pair is used in both directions, so a
// value that would be cut on writing does not fit here.
struct byte_case {
    const char* name;
    std::size_t offset;
    bytes stored;
    value shown;
};

// Signed intervals, labels and the two packs as the device stores them.
const std::vector<byte_case> byte_cases{
    {"delay_request_interval", 8, {0xFD}, s(-3)},
    {"sync_interval", 9, {0x02}, s(2)},
    {"announce_interval", 10, {0x80}, s(-128)},
    {"profile", 11, {0x01}, "Automotive"},
    {"offset_scaled_log_variance", 16, {0x34, 0x12}, u(0x1234)},
    {"role", 18, {0x03}, "Slave"},
    {"port", 19, {0x0D}, "Ethernet 01"},
    {"port", 19, {0x13}, "AE 16"},
    {"zar_gptp_drv_ver_version", 23, {0xA3}, object({{"major", u(3)}, {"minor", u(10)}})},
    {"master_multi_ports_enables", 24, {0x01, 0x00, 0x04, 0x00}, ports_with({"ae_1", "ae_16"})},
    {"master_multi_ports_enables", 24, {0x00, 0x10, 0x00, 0x00}, ports_with({"eth_1"})},
};

TEST_F(gptp, fields_read_and_write_the_bytes_the_device_stores)
{
    for (const auto& [name, offset, stored, shown] : byte_cases) {
        SCOPED_TRACE(name);
        // All other bytes are zero, and the log must still be empty at the end, so zero has to be
        // a named number for each labelled field, as 0 is "Disabled" for port.
        bytes expected(36, 0);
        std::copy(stored.begin(), stored.end(), expected.begin() + static_cast<std::ptrdiff_t>(offset));
        EXPECT_EQ(get(expected).at(name), shown);

        bytes block(36, 0);
        // The tree holds one key only. Comparing the whole block afterwards proves that absent
        // keys leave their bytes alone.
        EXPECT_TRUE(set(object({{name, shown}}), block));
        EXPECT_EQ(block, expected);
    }
    EXPECT_TRUE(log.entries.empty());
}

// No range check: what does not fit is cut to the field's width, as for every integer.
TEST_F(gptp, numbers_are_cut_to_their_width)
{
    bytes block(36, 0);
    // The high half of the byte is minor, here 10, and is absent from the tree. Major 17 is 0x11,
    // of which four bits remain, so the byte becomes 0xA1 and minor survives.
    block[23] = 0xA0;
    EXPECT_TRUE(set(object({{"sync_interval", u(200)},
                            {"priority_1", u(300)},
                            {"zar_gptp_drv_ver_version", object({{"major", u(17)}})}}),
                    block));
    // 200 is 0xC8, which fits the byte but reads back as 200 - 256 = -56 because the field is
    // signed. For the unsigned priority_1, 300 - 256 leaves 44.
    EXPECT_EQ(block[9], 0xC8);
    EXPECT_EQ(block[12], 44);
    EXPECT_EQ(block[23], 0xA1);
    EXPECT_EQ(get(block).at("sync_interval"), s(-56));
}

TEST_F(gptp, bits_past_the_last_port_are_neither_read_nor_written)
{
    bytes block = sample;
    block[24] = 0x00;
    block[25] = 0x00;
    // 0xF8 and 0xFF set just the 13 bits that no port owns, so a read that let them through could
    // not give an all-false result.
    block[26] = 0xF8;
    block[27] = 0xFF;
    EXPECT_EQ(get(block).at("master_multi_ports_enables"), ports_with({}));

    // eth_1 is bit 12, which is 0x10 in byte 25. The write has to merge that bit into the stored
    // word, since replacing the word would clear 0xF8 and 0xFF.
    EXPECT_TRUE(set(object({{"master_multi_ports_enables", object({{"eth_1", value(true)}})}}), block));
    EXPECT_EQ(bytes(block.begin() + 24, block.begin() + 28), (bytes{0x00, 0x10, 0xF8, 0xFF}));
}

// A block cut inside the port enables reads the missing bytes as zeros.
TEST_F(gptp, port_enables_cut_by_the_block_end_read_false)
{
    bytes block = sample;
    // Bytes 25 to 27 are filled as well, although the size passed below ends after byte 24.
    // Reading past that size would turn more than the first eight ports on.
    std::fill(block.begin() + 24, block.begin() + 28, 0xFF);
    EXPECT_EQ(serializer.get(block.data(), 25).at("master_multi_ports_enables"),
              ports_with({"ae_1", "ae_2", "ae_3", "ae_4", "ae_5", "ae_6", "ae_7", "ae_8"}));
}

TEST_F(gptp, unnamed_port_reads_na_and_writes_back_unchanged)
{
    bytes block = sample;
    // 19 is the port "AE 16" and 20 has no label. The read reports it but still delivers a tree.
    block[19] = 20;
    const value tree = get(block);
    EXPECT_EQ(tree.at("port"), value("N/A"));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nReading port: \n  Invalid option: 20");

    // "N/A" is accepted on writing and leaves the stored number as it is, so a tree that was read
    // can be written back without losing an unknown port.
    EXPECT_TRUE(set(tree, block));
    EXPECT_EQ(block[19], 20);
}

std::size_t gptp_offset_of(std::string_view name)
{
    for (const auto& key : gptp_layout.keys)
        if (key.name == name)
            return key.offset;
    // An unknown name gives the section size, which makes the caller expect the whole section to
    // be written and so fails its comparison.
    return 36;
}

// A field, a value it refuses and the exact message. The field must lie before byte 21, because
// the test expects each byte ahead of it to be written and byte 21 belongs to no key.
struct gptp_refusal_case {
    const char* name;
    value given;
    const char* message;
};

// Each refused field stops the section there: the fields before it are written, it and those after
// it keep their bytes.
TEST_F(gptp, a_refused_field_stops_the_section)
{
    const std::vector<gptp_refusal_case> cases{
        {"port", "AE 17", "\nWriting port: \n  Invalid option: AE 17"},
        {"role", u(3), "\nWriting role: \n  Invalid option: 3"},
        {"priority_1", s(-1), "\nWriting priority_1: \n  Expected unsigned integer"},
        {"sync_interval", "3", "\nWriting sync_interval: \n  Expected signed integer"},
        {"enable_clock_syntonization", "on", "\nWriting enable_clock_syntonization: \n  Expected bool"},
    };
    // Inverting the sample makes each byte differ from it, so a written byte can be told from one
    // that was kept.
    const bytes flipped = [&] {
        bytes block(36);
        for (std::size_t i = 0; i < 36; ++i)
            block[i] = static_cast<std::uint8_t>(~sample[i]);
        return block;
    }();
    for (const auto& [name, given, message] : cases) {
        SCOPED_TRACE(name);
        log.entries.clear();
        // The tree is complete and valid except for one field, so that field alone can cause the
        // failure.
        value tree = get(sample);
        tree.at(name) = given;
        bytes block = flipped;
        EXPECT_FALSE(set(tree, block));
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].first, message);

        const std::size_t at = gptp_offset_of(name);
        EXPECT_EQ(bytes(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(at)),
                  bytes(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(at)));
        EXPECT_EQ(bytes(block.begin() + static_cast<std::ptrdiff_t>(at), block.end()),
                  bytes(flipped.begin() + static_cast<std::ptrdiff_t>(at), flipped.end()));
    }
}

TEST_F(gptp, enables_and_labels_take_their_documented_numbers)
{
    bytes block(36, 0);
    EXPECT_TRUE(set(
        object(
            {{"role", "Slave"}, {"profile", "Automotive"}, {"enable_clock_syntonization", s(2)}, {"port", "Disabled"}}),
        block));
    EXPECT_EQ(block[18], 3);
    EXPECT_EQ(block[11], 1);
    EXPECT_EQ(block[20], 1);
    EXPECT_EQ(block[19], 0);
}

// A refused port enable keeps its bit while the other enables are written, and the section fails.
TEST_F(gptp, refused_port_enable_keeps_its_bit_and_fails_the_section)
{
    bytes block(36, 0);
    // ae_2 starts enabled so that keeping its bit is visible. ae_1 adds 0x01 to the stored 0x02,
    // giving 0x03, and ae_16 sets bit 18, which is 0x04 in byte 26.
    block[24] = 0x02;
    EXPECT_FALSE(set(object({{"master_multi_ports_enables",
                              object({{"ae_1", value(true)}, {"ae_2", "no"}, {"ae_16", value(true)}})}}),
                     block));
    EXPECT_EQ(bytes(block.begin() + 24, block.begin() + 28), (bytes{0x03, 0x00, 0x04, 0x00}));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "\nWriting master_multi_ports_enables: \n  Writing ae_2: \n    Expected bool");
}

} // namespace
} // namespace zar::core
