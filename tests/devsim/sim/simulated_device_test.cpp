/*
 * Feeds raw host packets to a simulated_device and compares its replies byte for byte. The device
 * collects input until a packet is complete, logs the command, and answers from its profile, in
 * short packets with a checksum or in long ones without. What the profile lacks gets no answer,
 * but the command is still logged.
 */
#include "devsim/sim/simulated_device.hpp"

#include <gtest/gtest.h>
#include <string>

namespace zar::devsim {
namespace {

device_profile described_profile()
{
    device_profile p;
    p.serial = "TV1234";
    p.model = "test device";
    p.mac = {0x02, 0x00, 0x5A, 0x01, 0x02, 0x03};
    p.pcb_serial = "PCB-0042";
    p.versions = {app_version{4, 2}, std::nullopt};
    p.further_version = app_version{3, 7};
    // The values differ from each other so that a swapped field or byte order shows up in the
    // expected bytes.
    p.components = {{true, 0x11, 2, 0x83, 0x00010203, 0xDEADBEEF}};
    return p;
}

byte_vector concat(std::initializer_list<byte_vector> parts)
{
    byte_vector out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST(simulated_device, answers_the_serial_request_in_a_long_packet)
{
    simulated_device device(described_profile());
    const auto reply = device.receive(byte_vector{0xAA, 0x1B, 0xA1, 0x44});
    const std::string pcb = "PCB-0042";
    // The 37 is the whole packet: 6 of header, 9 for the command and serial, 6 of MAC, and 16 for
    // the PCB serial, whose 8 characters are filled up with zeros. The serial TV1234 is the number
    // 0x6B9FD3D0, sent low byte first.
    const auto expected = concat({
        {0xAA, 0x00, 37, 0x00, 0x0B, 0x00},
        {0xA1, 0xD0, 0xD3, 0x9F, 0x6B, 0, 0, 0, 0},
        {0x02, 0x00, 0x5A, 0x01, 0x02, 0x03},
        byte_vector(pcb.begin(), pcb.end()),
        byte_vector(8, 0),
    });
    EXPECT_EQ(reply, expected);
}

TEST(simulated_device, answers_versions_in_short_packets)
{
    simulated_device device(described_profile());
    EXPECT_EQ(device.receive(byte_vector{0xAA, 0x1B, 0xA3, 0x42}),
              (byte_vector{0xAA, 0x7B, 0xA3, 0x01, 0x04, 0x02, 0x00, 0x00, 0x00, 0x56}));
    EXPECT_EQ(device.receive(byte_vector{0xAA, 0x1B, 0xA9, 0x3C}), (byte_vector{0xAA, 0x3B, 0xA9, 0x03, 0x07, 0x4D}));
}

TEST(simulated_device, answers_component_versions_on_the_extended_network)
{
    simulated_device device(described_profile());
    const auto reply = device.receive(byte_vector{0xAA, 0x0B, 0x0A, 0x00, 0xF0, 0x1A, 0x00, 0x00, 0x00, 0x41});
    // Length 28 covers the whole packet, while 18 counts what follows it: 2 for the count and 16
    // for the one component.
    const byte_vector expected{
        0xAA, 0x00, 28,   0x00, 0xF0, 0x00,             // long header on network 240
        0x1A, 0x00, 18,   0x00, 0x01, 0x00,             // id, length, count
        0x01, 0x11, 0x02, 0x00, 0x83, 0x00, 0x00, 0x00, // valid, extra, variant, chip id
        0x03, 0x02, 0x01, 0x00, 0xEF, 0xBE, 0xAD, 0xDE, // version, extra version
    };
    EXPECT_EQ(reply, expected);
}

TEST(simulated_device, leaves_unknown_and_unsupported_commands_unanswered)
{
    auto p = described_profile();
    p.further_version.reset();
    p.components.clear();
    simulated_device device(p);
    EXPECT_TRUE(device.receive(byte_vector{0xAA, 0x1B, 0xA9, 0x3C}).empty());
    EXPECT_TRUE(device.receive(byte_vector{0xAA, 0x0B, 0x0A, 0x00, 0xF0, 0x1A, 0x00, 0x00, 0x00, 0x41}).empty());
    EXPECT_TRUE(device.receive(byte_vector{0xAA, 0x0B, 0x06, 0x00, 0x5A, 0x41}).empty());
    ASSERT_EQ(device.commands().size(), 3u);
    // The final 0x41 of the long request is counted in its length of 6 but is not passed on as an
    // argument.
    EXPECT_EQ(device.commands()[2], (host_command{0x5A, {}}));
}

TEST(simulated_device, answers_each_request_of_a_stream_in_order)
{
    simulated_device device(described_profile());
    // Starts with a stray byte to be skipped, then the same request twice. Fed one byte per call,
    // it also shows that partial packets are kept between calls.
    const byte_vector stream{0x00, 0xAA, 0x1B, 0xA9, 0x3C, 0xAA, 0x1B, 0xA9, 0x3C};
    byte_vector replies;
    for (auto b : stream) {
        const auto out = device.receive(byte_view(&b, 1));
        replies.insert(replies.end(), out.begin(), out.end());
    }
    EXPECT_EQ(replies, concat({{0xAA, 0x3B, 0xA9, 0x03, 0x07, 0x4D}, {0xAA, 0x3B, 0xA9, 0x03, 0x07, 0x4D}}));
}

TEST(simulated_device, ignores_a_request_with_a_bad_checksum_unless_the_model_skips_the_check)
{
    // The right checksum would be 0x3C, since 0x1B + 0xA9 = 0xC4.
    const byte_vector bad{0xAA, 0x1B, 0xA9, 0x00};
    simulated_device checking(described_profile());
    EXPECT_TRUE(checking.receive(bad).empty());

    auto p = described_profile();
    p.verifies_checksum = false;
    simulated_device lenient(p);
    EXPECT_FALSE(lenient.receive(bad).empty());
}

} // namespace
} // namespace zar::devsim
