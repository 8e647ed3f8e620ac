// The library's encoder and the simulated device's parser are written apart from each other: every
// packet one builds, the other must read back into the same command and arguments.

#include "devsim/wire/host_command.hpp"
#include "devsim/wire/host_packet_parser.hpp"
#include "tests/zarorv/link/wire_test_support.hpp"
#include "tests/zarorv/messages/report_recorder.hpp"
#include "zarorv/link/encoder.hpp"
#include "zarorv/link/packetizer.hpp"
#include "zarorv/messages/eth_phy_message.hpp"
#include "zarorv/messages/live_data_requests.hpp"

#include <gtest/gtest.h>
#include <optional>

namespace zarorv {
namespace {

namespace devsim = zar::devsim;
using test::hex;
using Bytes = std::vector<uint8_t>;

// Counts down from 0xAA and keeps the low byte, so the values wrap: index 170 holds 0, index 171
// holds 0xFF, and 0xAA returns at index 256. Shifted or lost bytes therefore show up in a
// comparison.
Bytes filled(size_t size)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(0xAA - i); // sync-like bytes inside the payload too
    return bytes;
}

// Puts the id and the data length before the data. The length leaves out these four bytes and has
// 16 bits, so data may be at most 65535 bytes long.
Bytes extended(uint16_t id, const Bytes& data)
{
    Bytes arguments;
    wire::appendU16(arguments, id);
    wire::appendU16(arguments, static_cast<uint16_t>(data.size()));
    arguments.insert(arguments.end(), data.begin(), data.end());
    return arguments;
}

// Every command the system sends, with arguments of the shape it sends them.
std::vector<devsim::host_command> commands()
{
    // Argument sizes run from none to 65004 bytes (65000 of data behind id and length), both odd
    // and even, so the padding rule in parse() is met from both sides.
    return {
        {0x07, hex("01 00 00 00 88 13 00 00")},
        {0x07, hex("01")},
        {0x08, hex("01")},
        {0x09, hex("88 13 00 00")},
        {0x40, filled(9)},
        {0x41, filled(520)},
        {0x42, {}},
        {0x43, hex("01")},
        {0x49, {}},
        {0x50, filled(8)},
        {0x83, filled(64)},
        {0xA0, {}},
        {0xA1, {}},
        {0xA2, filled(33)},
        {0xA3, {}},
        {0xA4, filled(4096)},
        {0xA6, {}},
        {0xA8, {}},
        {0xA9, {}},
        {0xB7, {}},
        {0xBB, {}},
        {0xBC, {}},
        {0xC7, hex("00 00 00 01 00 01")},
        {0xE0, {}},
        {0xEA, filled(5)},
        {0xF0, extended(0x1A, {})},
        {0xF0, extended(0x41, hex("08 08 04 10 01 18 01 20 01"))},
        {0xF0, extended(0x10, filled(65000))},
        {0xF2, filled(1000)},
        {0xF3, hex("01 04 00 01 E0 00 01")},
    };
}

struct Options {
    const char* name;
    bool disableChecksum;
    bool align16bit;
};

class EncoderToSimulatorTest : public testing::TestWithParam<Options> {
protected:
    // The parser is told whether to expect checksums while the packetizer is told whether to leave
    // them out, hence the negation. Both must agree, or the parser would judge packets by the
    // wrong rule.
    EncoderToSimulatorTest()
        : packetizer(recorder.function()), encoder(recorder.function()), parser(!GetParam().disableChecksum)
    {
        packetizer.disableChecksum = GetParam().disableChecksum;
        packetizer.align16bit = GetParam().align16bit;
        encoder.allowEthPhy = true;
    }

    // The packet the simulated device reads from what the encoder wrote, fed in two chunks. The
    // wire holds that packet and, only where the model aligns and the packet is odd, one pad byte.
    std::optional<devsim::host_packet> parse(const Bytes& wire)
    {
        // The parser lives through the whole test and its pad count keeps growing, so only the
        // difference belongs to this packet.
        const size_t padsBefore = parser.pad_bytes();
        // The cut falls inside the packet, so the parser has to hold the first part until the rest
        // arrives.
        const size_t half = wire.size() / 2;
        parser.feed(devsim::byte_view(wire).first(half));
        parser.feed(devsim::byte_view(wire).subspan(half));
        auto packets = parser.take();
        EXPECT_EQ(parser.stray_bytes(), 0u) << hex(wire);
        // No packet, or more than one, gives an empty result, which the callers' checks turn into
        // a failure.
        if (packets.size() != 1)
            return std::nullopt;
        const size_t framed = framedSize(packets[0]);
        // With alignment on, a packet of 7 bytes takes 8 on the wire, while one of 6 stays at 6.
        const size_t pad = GetParam().align16bit && framed % 2 == 1 ? 1 : 0;
        EXPECT_EQ(wire.size(), framed + pad);
        EXPECT_EQ(parser.pad_bytes() - padsBefore, pad);
        return packets[0];
    }

    // The size of a packet on the wire without its pad byte, worked out from its form. The short
    // form counts its checksum byte even where checksums are disabled, so parse() expects that
    // byte to be there in each setup.
    static size_t framedSize(const devsim::host_packet& packet)
    {
        switch (packet.form) {
        case devsim::host_form::short_form:
            return 3 + packet.payload.size(); // sync, header, checksum
        case devsim::host_form::command_long:
            return 4 + packet.payload.size(); // sync, header, length; the command is in the payload
        case devsim::host_form::network_long:
            return 6 + packet.payload.size();
        case devsim::host_form::raw_sd_read:
            return 1 + packet.payload.size(); // the leading 0x51
        }
        // A form not listed above gives 0, which cannot match the bytes on the wire, so the size
        // check fails.
        return 0;
    }

    // Must stay declared before the packetizer and the encoder, which take its function in their
    // constructors: members are initialized in the order of declaration.
    test::ReportRecorder recorder;
    Packetizer packetizer;
    Encoder encoder;
    devsim::host_packet_parser parser;
};

TEST_P(EncoderToSimulatorTest, EveryCommandComesBackWhole)
{
    for (const auto& command : commands()) {
        SCOPED_TRACE(testing::Message() << std::hex << int(command.command) << " with " << command.arguments.size());
        Bytes wire;
        ASSERT_TRUE(encoder.encodeCommand(packetizer, wire, command.command, command.arguments));
        const auto packet = parse(wire);
        ASSERT_TRUE(packet);
        // command_of() gives an optional, so a packet that holds no command fails this comparison
        // as well.
        EXPECT_EQ(devsim::command_of(*packet), command);
        // For these the arguments must also still read as an id, a length and data.
        if (command.command == devsim::extended_command_byte) {
            EXPECT_TRUE(devsim::extended_of(command));
        }
    }
    // The encoder and the packetizer share this recorder, so a report from either during the whole
    // loop fails the test.
    EXPECT_TRUE(recorder.take().empty());
}

TEST_P(EncoderToSimulatorTest, ARequestOnNetworkZeroKeepsItsValue)
{
    Bytes wire;
    ASSERT_TRUE(encoder.encodeCommand(packetizer, wire, 0xA7, hex("05")));
    // Compares the packet itself, not a command read from it: the payload is 00 06 05, with the
    // argument 05 as its last byte.
    EXPECT_EQ(parse(wire), (devsim::host_packet{devsim::host_form::short_form, 0, hex("00 06 05")}));
}

TEST_P(EncoderToSimulatorTest, LiveDataRequestIsAnExtendedCommand)
{
    LiveDataSubscribeMessage subscribe;
    subscribe.handle = 3;
    subscribe.signals = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    Bytes wire;
    ASSERT_TRUE(encoder.encode(packetizer, wire, std::make_shared<LiveDataSubscribeMessage>(subscribe)));
    const auto packet = parse(wire);
    ASSERT_TRUE(packet);
    const auto command = devsim::command_of(*packet);
    ASSERT_TRUE(command);
    const auto request = devsim::extended_of(*command);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->id, 0x35);
    // 24 fixed bytes and 14 for each of the two signals make 52. The assertion comes first because
    // the reads below need those bytes.
    ASSERT_EQ(request->data.size(), 24u + 14 * 2);
    EXPECT_EQ(devsim::get_u32(request->data, 4), 1u);  // subscribe
    EXPECT_EQ(devsim::get_u32(request->data, 8), 3u);  // handle
    EXPECT_EQ(devsim::get_u32(request->data, 12), 2u); // signals
}

TEST_P(EncoderToSimulatorTest, PhyRequestTravelsOnNetworkZeroInTheLongForm)
{
    auto request = std::make_shared<EthPhyMessage>();
    request->messages.push_back(std::make_shared<PhyMessage>(PhyMessage{true, false, false, 0, 0, 1, 0, 2, 0x1234}));
    Bytes wire;
    ASSERT_TRUE(encoder.encode(packetizer, wire, request));
    // The message's last value, 0x1234, ends the payload as 34 12. The 12 payload bytes and 6
    // framing bytes make 18, an even size, so no pad byte follows even with alignment on.
    EXPECT_EQ(parse(wire),
              (devsim::host_packet{devsim::host_form::network_long, 0, hex("01 00 01 08 01 00 01 00 02 00 34 12")}));
}

// The first flag disables the checksum and the second turns on alignment. The four tests above run
// once for each of these setups.
INSTANTIATE_TEST_SUITE_P(Models, EncoderToSimulatorTest,
                         testing::Values(Options{"ChecksumAndAlignment", false, true},
                                         Options{"NoChecksumNoAlignment", true, false},
                                         Options{"ChecksumWithoutAlignment", false, false}),
                         caseName);

} // namespace
} // namespace zarorv
