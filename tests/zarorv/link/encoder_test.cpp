/*
 * Checks the bytes that Encoder and Packetizer produce together for commands and messages, and the
 * events they report when they refuse. The tests go through EncoderHarness, which turns a finished
 * packet into hex text and a failure into the word "refused". Fixed packets pin down the framing,
 * while a small parser written from the receiving side reads every command back except 0xA7, which
 * has a layout of its own. For message types, replacement writers supply known marker bytes, so
 * that what the encoder puts around them can be compared.
 */
#include "tests/zarorv/link/wire_test_support.hpp"
#include "zarorv/link/commands.hpp"
#include "zarorv/link/encoder.hpp"
#include "zarorv/link/packetizer.hpp"
#include "zarorv/messages/flexray_message.hpp"
#include "zarorv/messages/main51_message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace zarorv {
namespace {

using test::hex;
using EventType = APIEvent::Type;

// An encoder and packetizer pair that records the events reported.
class EncoderHarness {
public:
    // Both members get their callback before events is constructed. That works because the
    // callback only holds the harness's address until an event occurs; for the same reason a
    // harness must stay where it was built.
    explicit EncoderHarness(bool align16bit = true, const MessageWriters& writers = MessageWriters::standard())
        : packetizer(report()), encoder(report(), writers)
    {
        packetizer.align16bit = align16bit;
    }

    ReportFunction report()
    {
        return [this](APIEvent::Type type, APIEvent::Severity severity) {
            EXPECT_EQ(severity, APIEvent::Severity::Error);
            events.push_back(type);
        };
    }

    // The packet as text, or "refused" when encoding failed (and then `out` must be empty).
    std::string command(uint8_t command, const std::vector<uint8_t>& arguments = {})
    {
        // The leftover 0xEE would show in the text if a success appended to the buffer, and would
        // fail the emptiness check if a refusal left it alone.
        std::vector<uint8_t> out = {0xEE};
        if (!encoder.encodeCommand(packetizer, out, command, arguments)) {
            EXPECT_TRUE(out.empty());
            return "refused";
        }
        return hex(out);
    }

    std::string message(const std::shared_ptr<Message>& message)
    {
        std::vector<uint8_t> out = {0xEE};
        if (!encoder.encode(packetizer, out, message)) {
            EXPECT_TRUE(out.empty());
            return "refused";
        }
        return hex(out);
    }

    Packetizer packetizer;
    Encoder encoder;
    std::vector<EventType> events;
};

struct CommandCase {
    const char* name;
    uint8_t command;
    const char* arguments;
    bool align16bit;
    const char* packet;
};

class EncoderCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(EncoderCommand, BuildsThePacket)
{
    const CommandCase& c = GetParam();
    EncoderHarness harness(c.align16bit);
    EXPECT_EQ(harness.command(c.command, hex(c.arguments)), c.packet);
    EXPECT_TRUE(harness.events.empty());
}

// The short form puts the number of bytes from the command on into the high nibble after AA and
// ends in a checksum: for SerialNumber, 1B + A1 + 44 = 0x100, zero in the low byte. The long form
// has 0B there, then a 16-bit length, low byte first, one more than the unpadded size, and no
// checksum: Heartbeat is 5 bytes with length 6. With alignment on, an odd packet gets a final 41
// that neither length nor checksum covers. 0xA7 becomes 00 06 and its first argument under header
// 30.
INSTANTIATE_TEST_SUITE_P(Golden, EncoderCommand,
                         testing::Values(CommandCase{"SerialNumber", 0xA1, "", true, "AA 1B A1 44"},
                                         CommandCase{"Heartbeat", 0xBC, "", false, "AA 0B 06 00 BC"},
                                         CommandCase{"HeartbeatAligned", 0xBC, "", true, "AA 0B 06 00 BC 41"},
                                         CommandCase{"ReadSettings", 0xC7, "00 00 00 01 00 01", true,
                                                     "AA 7B C7 00 00 00 01 00 01 BC"},
                                         CommandCase{"KeepAlive", 0x09, "88 13 00 00", true, "AA 5B 09 88 13 00 00 01"},
                                         CommandCase{"FirmwareUpdateRequest", 0xA7, "05", true, "AA 30 00 06 05 C5"},
                                         CommandCase{"FirmwareUpdateRequestUsesOnlyTheFirstArgument", 0xA7, "05 06 07",
                                                     true, "AA 30 00 06 05 C5"},
                                         CommandCase{"ClientIdRequest", 0xF0, "41 00 09 00 08 08 04 10 01 18 01 20 01",
                                                     true, "AA 0B 13 00 F0 41 00 09 00 08 08 04 10 01 18 01 20 01"},
                                         CommandCase{"ReadMemoryLongestShortForm", 0x40, "01 00 00 00 00 00 02 00 00",
                                                     true, "AA AB 40 01 00 00 00 00 00 02 00 00 12 41"}),
                         caseName);

TEST(Encoder, ShortFormIsUsedForExactlyTheShortCommands)
{
    const std::vector<uint8_t> shortCommands = {0x07, 0x08, 0x09, 0x40, 0x42, 0x43, 0xA1, 0xA3, 0xA9, 0xC7};
    EncoderHarness harness;
    for (int command = 0; command < 256; ++command) {
        // 0xA7 goes out under header 30, whose high nibble is not zero although the command is not
        // in the list above.
        if (command == 0xA7)
            continue;
        const auto packet = hex(harness.command(static_cast<uint8_t>(command), {0x01}));
        // A long-form header is exactly 0B, so a nonzero high nibble, the short form's length,
        // tells the two apart.
        const bool isShort = (packet.at(1) >> 4) != 0;
        const bool expected = std::find(shortCommands.begin(), shortCommands.end(), command) != shortCommands.end();
        EXPECT_EQ(isShort, expected) << "command " << command;
    }
}

// How a device reads a host's command packet; written apart from the encoder.
struct HostCommand {
    uint8_t command;
    std::vector<uint8_t> arguments;

    bool operator==(const HostCommand&) const = default;
};

// Returns the command and its arguments, or nothing when the sync byte, header, size or short-form
// checksum does not hold. Bytes after the packet's own end are ignored, which lets an alignment
// byte through.
std::optional<HostCommand> parseHostCommand(const std::vector<uint8_t>& packet)
{
    if (packet.size() < 3 || packet[0] != 0xAA)
        return std::nullopt;
    const uint8_t header = packet[1];
    if (header >> 4) {
        const size_t length = header >> 4;
        if ((header & 0x0F) != 0x0B || packet.size() < length + 3)
            return std::nullopt;
        // Adds the header through the checksum, leaving out the sync byte; a valid packet wraps to
        // zero in 8 bits.
        uint8_t sum = 0;
        for (size_t i = 1; i < length + 3; ++i)
            sum = static_cast<uint8_t>(sum + packet[i]);
        if (sum != 0)
            return std::nullopt;
        // The length is at least 1 here, so the range cannot run backwards; at 1 it is empty.
        // KeepAlive has length 5, the command and four arguments, which are bytes 3 to 6.
        return HostCommand{packet[2], {packet.begin() + 3, packet.begin() + 2 + static_cast<long>(length)}};
    }
    if (header != 0x0B || packet.size() < 5)
        return std::nullopt;
    // Heartbeat's length 6 gives end 5, so no arguments follow the command in byte 4. A length of
    // zero wraps to a huge end, which the size check below turns away.
    const size_t end = wire::loadU16(&packet[2]) - 1; // the length counts one beyond the payload
    if (end < 5 || packet.size() < end)
        return std::nullopt;
    return HostCommand{packet[4], {packet.begin() + 5, packet.begin() + static_cast<long>(end)}};
}

TEST(Encoder, EveryCommandReadsBackAsSent)
{
    EncoderHarness harness;
    for (int command = 0; command < 256; ++command) {
        if (command == 0xA7)
            continue;
        // 14 is the most a short packet takes, as the command brings it to the nibble's limit of
        // 15. 300 makes the long length 306, or 0x0132, so both of its bytes matter.
        for (size_t count : {0, 1, 9, 14, 300}) {
            const bool fitsShortForm = count < 15;
            if (isShortFormCommand(static_cast<uint8_t>(command)) && !fitsShortForm)
                continue;
            std::vector<uint8_t> arguments(count);
            for (size_t i = 0; i < count; ++i)
                arguments[i] = static_cast<uint8_t>(i * 7 + command);
            const auto packet = hex(harness.command(static_cast<uint8_t>(command), arguments));
            EXPECT_EQ(packet.size() % 2, 0u);
            EXPECT_EQ(parseHostCommand(packet), (HostCommand{static_cast<uint8_t>(command), arguments}))
                << "command " << command << " with " << count << " arguments";
        }
    }
}

TEST(Encoder, RawMessagesGoToOrvixShortOrOldFormatLong)
{
    EncoderHarness harness;
    // The 11 bytes before the padding give the length 0C, which is 12, and the final 41 makes the
    // size even.
    EXPECT_EQ(
        harness.message(std::make_shared<RawMessage>(Network(Network::NetID::SALK_OLDFORMAT, true), hex("01 02 03"))),
        "AA 0C 0C 00 25 00 02 00 01 02 03 41");
    // On ORVIX no command byte is added, so the nibble counts just the three payload bytes, and 30
    // + 00 + 06 + 10 + BA = 0x100. The layout is that of a firmware update request.
    EXPECT_EQ(harness.message(std::make_shared<RawMessage>(Network(Network::NetID::ORVIX, true), hex("00 06 10"))),
              "AA 30 00 06 10 BA");
    EXPECT_TRUE(harness.events.empty());
}

std::shared_ptr<Message> frameOn(std::shared_ptr<Frame> frame, Network::NetID netid)
{
    frame->network = Network(netid, true);
    return frame;
}

std::shared_ptr<Message> canFdFrame()
{
    auto frame = std::make_shared<CANMessage>();
    frame->canFd = true;
    return frameOn(frame, Network::NetID::DWCAN_01);
}

// encode is a function so that each case runs against the fresh harness of its own test; event is
// the only one that may be reported.
struct RefusalCase {
    const char* name;
    std::function<std::string(EncoderHarness&)> encode;
    EventType event;
};

class EncoderRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(EncoderRefusal, ReportsAndWritesNothing)
{
    EncoderHarness harness;
    EXPECT_EQ(GetParam().encode(harness), "refused");
    // Compares the whole list, so a second event for the same failure fails the case too.
    EXPECT_EQ(harness.events, std::vector<EventType>{GetParam().event});
}

// The two MessageTooLong cases sit just past their limits. 15 arguments and the command make 16,
// more than a nibble holds; 65530 arguments make a packet of 65535 bytes, whose length would be
// 65536 and not fit 16 bits. The Main51 case puts that type tag on a RawMessage, so the tag alone
// must not decide how the message is encoded.
INSTANTIATE_TEST_SUITE_P(
    Errors, EncoderRefusal,
    testing::Values(
        RefusalCase{"FirmwareUpdateRequestWithoutArgument", [](EncoderHarness& h) { return h.command(0xA7); },
                    EventType::MessageFormattingError},
        RefusalCase{"CanFdWithoutPermission", [](EncoderHarness& h) { return h.message(canFdFrame()); },
                    EventType::CANFDNotSupported},
        RefusalCase{"EthPhyWithoutPermission",
                    [](EncoderHarness& h) { return h.message(std::make_shared<EthPhyMessage>()); },
                    EventType::EthPhyRegisterControlNotAvailable},
        RefusalCase{"FlexRayFrame",
                    [](EncoderHarness& h) {
                        return h.message(frameOn(std::make_shared<FlexRayMessage>(), Network::NetID::FLEXRAY_01));
                    },
                    EventType::UnexpectedNetworkType},
        RefusalCase{"MostFrame",
                    [](EncoderHarness& h) {
                        return h.message(frameOn(std::make_shared<CANMessage>(), Network::NetID::MOST_25));
                    },
                    EventType::UnexpectedNetworkType},
        RefusalCase{
            "FrameOnAnUnknownNetwork",
            [](EncoderHarness& h) { return h.message(frameOn(std::make_shared<CANMessage>(), Network::NetID::RS232)); },
            EventType::UnexpectedNetworkType},
        RefusalCase{"FrameOfAnotherKindThanItsNetwork",
                    [](EncoderHarness& h) {
                        // DWCAN_01 is a network the encoder serves, so here the class of the frame
                        // is what does not fit, and the event is a formatting error instead of an
                        // unexpected network.
                        return h.message(frameOn(std::make_shared<EthernetMessage>(), Network::NetID::DWCAN_01));
                    },
                    EventType::MessageFormattingError},
        RefusalCase{"RawMessageOnABusNetwork",
                    [](EncoderHarness& h) {
                        // Raw bytes are taken on ORVIX and SALK_OLDFORMAT, as the test above
                        // shows, but not on a CAN network.
                        return h.message(
                            std::make_shared<RawMessage>(Network(Network::NetID::DWCAN_01, true), hex("01")));
                    },
                    EventType::UnexpectedNetworkType},
        RefusalCase{"EmptyOldFormatMessage",
                    [](EncoderHarness& h) {
                        return h.message(
                            std::make_shared<RawMessage>(Network(Network::NetID::SALK_OLDFORMAT, true), hex("")));
                    },
                    EventType::MessageFormattingError},
        RefusalCase{"EmptyOrvixMessage",
                    [](EncoderHarness& h) {
                        return h.message(std::make_shared<RawMessage>(Network(Network::NetID::ORVIX, true), hex("")));
                    },
                    EventType::MessageFormattingError},
        RefusalCase{"MessageTypeTheDeviceDoesNotTake",
                    [](EncoderHarness& h) { return h.message(std::make_shared<Message>(Message::Type::HardwareInfo)); },
                    EventType::MessageFormattingError},
        RefusalCase{"Main51TypeOnAnotherClass",
                    [](EncoderHarness& h) { return h.message(std::make_shared<RawMessage>(Message::Type::Main51)); },
                    EventType::MessageFormattingError},
        RefusalCase{"NoMessage", [](EncoderHarness& h) { return h.message(nullptr); },
                    EventType::RequiredParameterNull},
        RefusalCase{"ShortFormBeyondFifteenBytes",
                    [](EncoderHarness& h) { return h.command(0x40, std::vector<uint8_t>(15)); },
                    EventType::MessageTooLong},
        RefusalCase{"LongFormBeyondItsLengthField",
                    [](EncoderHarness& h) { return h.command(0xF2, std::vector<uint8_t>(65530)); },
                    EventType::MessageTooLong}),
    caseName);

TEST(Encoder, LongestLongForm)
{
    EncoderHarness harness;
    // One argument fewer than the refused case: 65529 and the 5 bytes before them make 65534, so
    // the length is 65535, the largest 16-bit value.
    const auto packet = hex(harness.command(0xF2, std::vector<uint8_t>(65529)));
    ASSERT_GE(packet.size(), 4u);
    EXPECT_EQ(wire::loadU16(&packet[2]), 0xFFFF);
}

// Writers that mark their output, so the framing around them shows.
template <class M>
bool markingWriter(const M&, std::vector<uint8_t>& out, const ReportFunction&)
{
    out.push_back(0xB0);
    out.push_back(0xD7);
    return true;
}

bool emptyWriter(const EthernetMessage&, std::vector<uint8_t>&, const ReportFunction&)
{
    return true;
}

bool failingWriter(const LINMessage&, std::vector<uint8_t>&, const ReportFunction& report)
{
    report(EventType::RequiredParameterNull, APIEvent::Severity::Error);
    return false;
}

// Command-body writers produce everything after the sync byte.
template <class M>
bool commandBodyWriter(const M&, std::vector<uint8_t>& out, const ReportFunction&)
{
    // Header and length are the writer's own. With the sync byte these 8 bytes make 9, so the
    // encoder adds a byte of padding, but no network id.
    out = hex("0B 09 00 F0 28 00 00 00");
    return true;
}

bool kLineWriter(const ISO9141Message&, std::vector<uint8_t>& out, const ReportFunction&, const Packetizer&)
{
    // Includes the sync byte, because this writer's output is passed on as it stands, with no
    // framing by the encoder.
    out = hex("AA 0C 01 02");
    return true;
}

MessageWriters markingWriters()
{
    // Three contracts meet here: the marking writers supply a body to be framed, spi and liveData
    // everything after the sync byte, and kLine the whole output.
    MessageWriters writers;
    writers.can = markingWriter<CANMessage>;
    writers.ethernet = markingWriter<EthernetMessage>;
    writers.lin = markingWriter<LINMessage>;
    writers.i2c = markingWriter<I2CMessage>;
    writers.a2b = markingWriter<A2BMessage>;
    writers.mdio = markingWriter<MDIOMessage>;
    writers.ethPhy = markingWriter<EthPhyMessage>;
    writers.spi = commandBodyWriter<SPIMessage>;
    writers.liveData = commandBodyWriter<LiveDataMessage>;
    writers.kLine = kLineWriter;
    return writers;
}

struct FrameCase {
    const char* name;
    std::function<std::shared_ptr<Message>()> message;
    const char* packet;
};

class EncoderWriters : public testing::TestWithParam<FrameCase> {};

TEST_P(EncoderWriters, FrameTheWrittenBody)
{
    EncoderHarness harness(true, markingWriters());
    // Both permissions start off, as the refusal cases show; the CAN FD and EthPhy cases would be
    // refused without them.
    harness.encoder.allowCanFd = true;
    harness.encoder.allowEthPhy = true;
    EXPECT_EQ(harness.message(GetParam().message()), GetParam().packet);
    EXPECT_TRUE(harness.events.empty());
}

// In the cases with a framed body, the two bytes after the length are the network id, low byte
// first: DWCAN_02 shows as 2A 00. Both Ethernet networks show 09 02, so the frame's own network
// does not appear in that field. ORVIX and EthPhy give 00 00.
INSTANTIATE_TEST_SUITE_P(
    Dispatch, EncoderWriters,
    testing::Values(
        FrameCase{"CanOnItsNetwork", [] { return frameOn(std::make_shared<CANMessage>(), Network::NetID::DWCAN_02); },
                  "AA 0C 09 00 2A 00 B0 D7"},
        FrameCase{"CanFdWhenAllowed", canFdFrame, "AA 0C 09 00 01 00 B0 D7"},
        FrameCase{"CanOnAnInternalNetwork",
                  [] { return frameOn(std::make_shared<CANMessage>(), Network::NetID::ORVIX); },
                  "AA 0C 09 00 00 00 B0 D7"},
        FrameCase{"EthernetThroughTheTransmitWrapper",
                  [] { return frameOn(std::make_shared<EthernetMessage>(), Network::NetID::ETHERNET_01); },
                  "AA 0C 09 00 09 02 B0 D7"},
        FrameCase{"AutomotiveEthernetThroughTheTransmitWrapper",
                  [] { return frameOn(std::make_shared<EthernetMessage>(), Network::NetID::AE_01); },
                  "AA 0C 09 00 09 02 B0 D7"},
        FrameCase{"Lin", [] { return frameOn(std::make_shared<LINMessage>(), Network::NetID::LIN_01); },
                  "AA 0C 09 00 10 00 B0 D7"},
        FrameCase{"I2C", [] { return frameOn(std::make_shared<I2CMessage>(), Network::NetID::I2C_02); },
                  "AA 0C 09 00 05 02 B0 D7"},
        FrameCase{"A2B", [] { return frameOn(std::make_shared<A2BMessage>(), Network::NetID::A2B_01); },
                  "AA 0C 09 00 0A 02 B0 D7"},
        FrameCase{"Mdio", [] { return frameOn(std::make_shared<MDIOMessage>(), Network::NetID::MDIO_01); },
                  "AA 0C 09 00 21 02 B0 D7"},
        FrameCase{"EthPhyWithZeroNetId", [] { return std::make_shared<EthPhyMessage>(); }, "AA 0C 09 00 00 00 B0 D7"},
        FrameCase{"SpiCommandBody", [] { return frameOn(std::make_shared<SPIMessage>(), Network::NetID::SPI_01); },
                  "AA 0B 09 00 F0 28 00 00 00 41"},
        FrameCase{"LiveDataCommandBody", [] { return std::make_shared<LiveDataMessage>(); },
                  "AA 0B 09 00 F0 28 00 00 00 41"},
        FrameCase{"KLinePacketsAsWritten",
                  [] { return frameOn(std::make_shared<ISO9141Message>(), Network::NetID::ISO9141_01); },
                  "AA 0C 01 02"}),
    caseName);

TEST(Encoder, EthernetWriterThatWritesNothingIsRefused)
{
    MessageWriters writers = markingWriters();
    writers.ethernet = emptyWriter;
    EncoderHarness harness(true, writers);
    // A writer's true is not enough: an empty Ethernet body is a failure as well, and as the
    // writer reported nothing, the event has to come from the encoder.
    EXPECT_EQ(harness.message(frameOn(std::make_shared<EthernetMessage>(), Network::NetID::ETHERNET_01)), "refused");
    EXPECT_EQ(harness.events, std::vector<EventType>{EventType::MessageFormattingError});
}

TEST(Encoder, FailingWriterReportsOnlyItsOwnEvent)
{
    MessageWriters writers = markingWriters();
    writers.lin = failingWriter;
    EncoderHarness harness(true, writers);
    // The encoder stays silent when a writer returns false, since the writer has already given the
    // reason; otherwise one failure would be listed twice.
    EXPECT_EQ(harness.message(frameOn(std::make_shared<LINMessage>(), Network::NetID::LIN_01)), "refused");
    EXPECT_EQ(harness.events, std::vector<EventType>{EventType::RequiredParameterNull});
}

} // namespace
} // namespace zarorv
