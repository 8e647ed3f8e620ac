#include "tests/zarorv/link/wire_test_support.hpp"
#include "zarorv/link/decoder.hpp"
#include "zarorv/messages/extended_data_message.hpp"
#include "zarorv/messages/extended_response_message.hpp"
#include "zarorv/messages/main51_message.hpp"
#include "zarorv/messages/memory_messages.hpp"
#include "zarorv/messages/read_settings_message.hpp"

#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace zarorv {
namespace {

using test::hex;
using NetID = Network::NetID;

// What the last stand-in reply reader was given.
std::string lastRead;

// Stand-in bus readers: a frame with raw timestamp 1000, or nothing when the record starts with EE.
std::shared_ptr<RawMessage> busReader(wire::Bytes record)
{
    // The EE marker lets a case make the reader fail on a record of valid length, as LinRefused
    // does.
    if (!record.empty() && record[0] == 0xEE)
        return nullptr;
    auto frame = std::make_shared<Frame>();
    // With the resolution of 25 that the expected results show, 1000 becomes 25000. A result that
    // still says 1000 was therefore not scaled.
    frame->timestamp = 1000;
    return frame;
}

// Like the CAN reader: word 2 bit 8 marks an error report, the id is the u16 at 0, data from 6.
std::shared_ptr<RawMessage> canReader(wire::Bytes record)
{
    // Byte 5 is the high byte of the little-endian word at 4, so its bit 0 is bit 8 of that word.
    // The record is indexed without a length check; the decoder must have refused short records
    // before calling, which CanShorterThanARecord covers with 23 bytes.
    if (record[5] & 0x01)
        return std::make_shared<CANErrorMessage>();
    auto frame = std::make_shared<CANMessage>();
    frame->arbitrationId = wire::loadU16(record.data());
    frame->data.assign(record.begin() + 6, record.begin() + 8);
    frame->timestamp = 1000;
    return frame;
}

// Like the K-line reader: a frame is complete with the packet whose byte 4 has bit 5 set.
std::shared_ptr<RawMessage> kLineReader(wire::Bytes record, KLineAssembly& assembly)
{
    // An empty frame pointer means that no frame is under way, so this packet starts one and the
    // count begins again. The assembly belongs to the caller and outlives the call, which is how a
    // frame can span packets.
    if (!assembly.frame) {
        assembly.frame = std::make_shared<ISO9141Message>();
        assembly.packetCount = 0;
    }
    ++assembly.packetCount;
    if (!(record[4] & 0x20))
        return nullptr;
    // Moving the pointer out leaves the assembly empty, so the next packet starts a new frame.
    // With a copy here the count would carry on into the next frame.
    auto frame = std::move(assembly.frame);
    // The packet count becomes the frame's data, so the expected text shows how many packets went
    // into it.
    frame->data = {static_cast<uint8_t>(assembly.packetCount)};
    frame->timestamp = 1000;
    return frame;
}

// A stand-in reply reader: a bare message of the reader's type.
template <Message::Type type>
std::shared_ptr<Message> replyReader(wire::Bytes payload, const ReportFunction&)
{
    // Each call overwrites the text, so it has to be described before another reply is decoded.
    // DecoderHarness::decode does so at once.
    lastRead = hex(std::vector<uint8_t>(payload.begin(), payload.end()));
    return std::make_shared<Message>(type);
}

MessageReaders standInReaders()
{
    // The bus networks apart from CAN and K-line share busReader, so their cases are told apart by
    // network and timestamp. The reply readers below each get a message type, which shows in the
    // result which of them the decoder picked.
    MessageReaders readers;
    readers.can = canReader;
    readers.lin = busReader;
    readers.flexRay = busReader;
    readers.ethernet = busReader;
    readers.i2c = busReader;
    readers.a2b = busReader;
    readers.spi = busReader;
    readers.mdio = busReader;
    readers.kLine = kLineReader;
    using T = Message::Type;
    readers.ethernetStatus = replyReader<T::EthernetStatus>;
    readers.serialNumber = replyReader<T::Main51>;
    readers.version = replyReader<T::DeviceVersion>;
    readers.hardwareInfo = replyReader<T::HardwareInfo>;
    readers.resetStatus = replyReader<T::ResetStatus>;
    readers.appError = replyReader<T::AppError>;
    readers.logData = replyReader<T::LogData>;
    readers.logicalDiskInfo = replyReader<T::LogicalDiskInfo>;
    readers.fenwaResponse = replyReader<T::FenwaResponse>;
    readers.scriptStatus = replyReader<T::ScriptStatus>;
    readers.ethPhy = replyReader<T::EthernetPhyRegister>;
    readers.flexRayControl = replyReader<T::FlexRayControl>;
    readers.supportedFeatures = replyReader<T::SupportedFeatures>;
    readers.gptpStatus = replyReader<T::GPTPStatus>;
    readers.componentVersions = replyReader<T::ComponentVersions>;
    readers.genericAPIStatus = replyReader<T::GenericAPIStatus>;
    readers.genericAPIData = replyReader<T::GenericAPIData>;
    readers.genericBinaryStatus = replyReader<T::GenericBinaryStatus>;
    readers.liveData = replyReader<T::LiveData>;
    readers.spiPortKey = replyReader<T::SPIPortKey>;
    readers.tc10Status = replyReader<T::TC10Status>;
    readers.allMACAddresses = replyReader<T::AllMACAddresses>;
    readers.protobuf = replyReader<T::ClientId>;
    return readers;
}

std::string severityText(APIEvent::Severity severity)
{
    // Any severity other than Error and Warning reads as "Info".
    return severity == APIEvent::Severity::Error     ? "Error"
           : severity == APIEvent::Severity::Warning ? "Warning"
                                                     : "Info";
}

// A decoded message as one line: its type and the fields that tell its class.
std::string describe(const Message& message)
{
    // The checks below are independent, not alternatives: a message that matches several classes
    // gets the text of each, in this order. A Main51 reply, for example, gives "type=8005
    // command=C7 net=11 data=01 02". The expected strings depend on this order and spacing.
    std::ostringstream text;
    // std::hex stays in force on a stream until changed, so each hex field switches back to
    // std::dec for the numbers after it.
    text << std::hex << std::uppercase << "type=" << static_cast<unsigned>(message.type) << std::dec;
    // An exact type match, not a dynamic_cast: only a bare Message, as replyReader makes it,
    // carries its bytes in lastRead. Derived messages print their own fields instead.
    if (typeid(message) == typeid(Message))
        text << " read(" << lastRead << ")";
    if (const auto* main51 = dynamic_cast<const Main51Message*>(&message))
        text << " command=" << std::hex << std::uppercase << unsigned{main51->command} << std::dec;
    if (const auto* settings = dynamic_cast<const ReadSettingsMessage*>(&message))
        text << " response=" << unsigned{settings->response};
    if (const auto* flash = dynamic_cast<const FlashMemoryMessage*>(&message))
        text << " address=" << flash->address;
    if (const auto* sd = dynamic_cast<const OrvReadMemorySDMessage*>(&message))
        text << " address=" << sd->address;
    if (const auto* extended = dynamic_cast<const ExtendedResponseMessage*>(&message))
        text << " command=" << std::hex << std::uppercase << extended->command << std::dec
             << " response=" << extended->response << " data=" << hex(extended->data);
    if (const auto* raw = dynamic_cast<const RawMessage*>(&message))
        text << " net=" << static_cast<unsigned>(raw->network.getNetID()) << " data=" << hex(raw->data);
    if (dynamic_cast<const DiskDataMessage*>(&message))
        text << " disk";
    if (dynamic_cast<const ExtendedDataMessage*>(&message))
        text << " extended";
    // A zero timestamp is left out, so raw messages and CAN error reports have no time in their
    // expected text.
    if (message.timestamp != 0)
        text << " time=" << message.timestamp;
    return text.str();
}

// Owns a decoder and collects what it reports. The callback holds this, so a harness must stay
// where it was built: the decoder in a copy would still report into the events of the first one.
// One harness can decode many packets, and state such as an unfinished K-line frame carries over
// between them.
class DecoderHarness {
public:
    explicit DecoderHarness(const MessageReaders& readers = standInReaders())
        : decoder(
              [this](APIEvent::Type type, APIEvent::Severity severity) {
                  events.push_back({type, severity});
              },
              readers)
    {}

    // The message as described, or the events reported, or "nothing".
    std::string decode(NetID netid, const std::vector<uint8_t>& payload, bool expand = false)
    {
        // Events of an earlier packet must not show up in this result.
        events.clear();
        auto packet = std::make_shared<Packet>(Packet{Network(netid, expand), payload});
        std::shared_ptr<Message> message;
        if (decoder.decode(message, packet)) {
            // A successful decode must not report anything. This is checked for every packet,
            // whatever text the caller expects.
            EXPECT_TRUE(events.empty());
            return message ? describe(*message) : "true without a message";
        }
        // A false return without an event is a valid outcome: a K-line packet that does not
        // complete its frame ends here.
        if (events.empty())
            return "nothing";
        std::ostringstream text;
        // The separator is written only once the stream holds text, so a single event gives "event
        // 3104 Error" and further ones follow after a comma. Types are printed in hex.
        for (const auto& [type, severity] : events)
            text << (text.tellp() > 0 ? ", " : "") << "event " << std::hex << std::uppercase
                 << static_cast<uint32_t>(type) << " " << severityText(severity);
        return text.str();
    }

    Decoder decoder;
    std::vector<std::pair<APIEvent::Type, APIEvent::Severity>> events;
};

// Zero bytes except for the first. The count is tested because an empty vector has no element 0 to
// write; bytesOf(8, 0xEE) gives EE and seven zeros.
std::vector<uint8_t> bytesOf(size_t count, uint8_t first = 0)
{
    std::vector<uint8_t> bytes(count);
    if (count > 0)
        bytes[0] = first;
    return bytes;
}

// A record of `size` bytes that begins with the given bytes.
std::vector<uint8_t> paddedRecord(const char* start, size_t size)
{
    auto bytes = hex(start);
    // Taking the larger size means that the given bytes are never cut: "34 12" with 514 gives
    // those two bytes and 512 zeros, while a longer start would be kept whole.
    bytes.resize(std::max(size, bytes.size()));
    return bytes;
}

// One packet and the exact text expected for it. The result is a std::string because some are put
// together with hex() for long data. Names must be unique within a suite and alphanumeric, as
// GoogleTest requires of parameterized test names.
struct DecodeCase {
    const char* name;
    NetID netid;
    std::vector<uint8_t> payload;
    std::string result;
};

class DecoderDispatch : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecoderDispatch, DecodesByNetwork)
{
    // A new harness for each case, so that a K-line frame left unfinished by one case cannot reach
    // the next.
    DecoderHarness harness;
    EXPECT_EQ(harness.decode(GetParam().netid, GetParam().payload), GetParam().result);
}

// Texts in the form DecoderHarness::decode returns. The first two are the same event and differ
// only in severity, which the cases without readers depend on.
const std::string refusedError = "event 3104 Error";
const std::string refusedWarning = "event 3104 Warning";
const std::string unknownNetwork = "event 2014 Error";

INSTANTIATE_TEST_SUITE_P(
    BusNetworks, DecoderDispatch,
    testing::Values(DecodeCase{"Can", NetID::DWCAN_01, bytesOf(24), "type=0 net=1 data=00 00 time=25000"},
                    DecodeCase{"CanShorterThanARecord", NetID::DWCAN_01, bytesOf(23), refusedError},
                    DecodeCase{"CanErrorReport", NetID::DWCAN_01, paddedRecord("00 00 00 00 00 01", 24),
                               "type=100 net=1 data="},
                    DecodeCase{"LowSpeedCan", NetID::LSFTCAN_01, bytesOf(24), "type=0 net=4 data=00 00 time=25000"},
                    DecodeCase{"SingleWireCan", NetID::SWCAN_01, bytesOf(24), "type=0 net=3 data=00 00 time=25000"},
                    DecodeCase{"Lin", NetID::LIN_01, bytesOf(8), "type=0 net=16 data= time=25000"},
                    DecodeCase{"LinRefused", NetID::LIN_01, bytesOf(8, 0xEE), refusedError},
                    DecodeCase{"FlexRay", NetID::FLEXRAY_01, bytesOf(24), "type=0 net=85 data= time=25000"},
                    DecodeCase{"FlexRayShorterThanARecord", NetID::FLEXRAY_01, bytesOf(23), refusedError},
                    DecodeCase{"Ethernet", NetID::ETHERNET_01, bytesOf(60), "type=0 net=93 data= time=25000"},
                    DecodeCase{"AutomotiveEthernet", NetID::AE_01, bytesOf(60), "type=0 net=17 data= time=25000"},
                    DecodeCase{"KLineShorterThanARecord", NetID::ISO9141_01, bytesOf(23), refusedError},
                    DecodeCase{"KLineIncompleteFrameIsSilent", NetID::ISO9141_01, bytesOf(24), "nothing"},
                    DecodeCase{"KLineCompleteFrame", NetID::ISO9141_01, paddedRecord("00 00 00 00 20", 24),
                               "type=0 net=9 data=01 time=25000"},
                    DecodeCase{"I2CAsTheReaderMadeIt", NetID::I2C_01, bytesOf(28), "type=0 net=65535 data= time=1000"},
                    DecodeCase{"I2CEmpty", NetID::I2C_01, {}, refusedError},
                    DecodeCase{"A2B", NetID::A2B_01, bytesOf(29), "type=0 net=522 data= time=25000"},
                    DecodeCase{"Spi", NetID::SPI_01, bytesOf(33), "type=0 net=72 data= time=25000"},
                    DecodeCase{"MdioKeepsItsTimestamp", NetID::MDIO_01, bytesOf(28), "type=0 net=545 data= time=1000"},
                    DecodeCase{"Most", NetID::MOST_25, bytesOf(24), unknownNetwork},
                    DecodeCase{"OtherNetwork", NetID::RS232, bytesOf(24), unknownNetwork},
                    DecodeCase{"InvalidNetwork", NetID::INVALID, bytesOf(24), unknownNetwork}),
    caseName);

// An ORVIX record is read as a CAN frame first, and its id decides the rest: 62 01 is id 0x0162,
// whose data 11 22 alone goes to the Ethernet status reader, while id 0x0123 stays a frame. Main51
// readers get the payload with its command byte; other replies have it split off as the command.
// Memory blocks must have an exact size, a little-endian address plus 512 bytes: 34 12 is 0x1234 =
// 4660 in a block of 514, and 78 56 34 12 is 305419896 in one of 516.
INSTANTIATE_TEST_SUITE_P(
    InternalNetworks, DecoderDispatch,
    testing::Values(
        DecodeCase{"OrvixShortIsRaw", NetID::ORVIX, hex("01 02 03"), "type=8001 net=0 data=01 02 03"},
        DecodeCase{"OrvixCanFrame", NetID::ORVIX, paddedRecord("23 01 00 00 00 00 11 22", 24),
                   "type=0 net=0 data=11 22 time=25000"},
        DecodeCase{"OrvixEthernetStatus", NetID::ORVIX, paddedRecord("62 01 00 00 00 00 11 22", 24),
                   "type=8014 read(11 22) time=25000"},
        DecodeCase{"OrvixCanErrorReportIsRefused", NetID::ORVIX, paddedRecord("00 00 00 00 00 01", 24), refusedError},
        DecodeCase{"DiskData", NetID::DISK_DATA, hex("01 02"), "type=8001 net=10 data=01 02 disk"},
        DecodeCase{"SerialNumber", NetID::MAIN51, hex("A1 01 02 03 04"), "type=8005 read(A1 01 02 03 04)"},
        DecodeCase{"MainVersions", NetID::MAIN51, hex("A3 01 04 02"), "type=8004 read(A3 01 04 02)"},
        DecodeCase{"SecondaryVersions", NetID::MAIN51, hex("A9 01 02"), "type=8004 read(A9 01 02)"},
        DecodeCase{"HardwareInfo", NetID::MAIN51, hex("B7 00 05"), "type=8010 read(B7 00 05)"},
        DecodeCase{"OtherCommandReply", NetID::MAIN51, hex("C7 01 02"), "type=8005 command=C7 net=11 data=01 02"},
        DecodeCase{"CommandReplyWithoutArguments", NetID::MAIN51, hex("A6"), "type=8005 command=A6 net=11 data="},
        DecodeCase{"EmptyMain51", NetID::MAIN51, {}, refusedError},
        DecodeCase{"FlashBlock", NetID::SALK_INT_MEMORYREAD, paddedRecord("34 12", 514),
                   "type=8001 address=4660 net=21 data=" + hex(std::vector<uint8_t>(512))},
        DecodeCase{"FlashBlockOfAnotherSize", NetID::SALK_INT_MEMORYREAD, bytesOf(513), refusedError},
        DecodeCase{"SDBlock", NetID::ORV_MEMORY_SD_READ, paddedRecord("78 56 34 12", 516),
                   "type=8001 address=305419896 net=23 data=" + hex(std::vector<uint8_t>(512))},
        DecodeCase{"SDBlockOfAnotherSize", NetID::ORV_MEMORY_SD_READ, bytesOf(514), refusedError},
        DecodeCase{"AppError", NetID::APP_ERROR, hex("01"), "type=8012 read(01)"},
        DecodeCase{"ResetStatus", NetID::RESET_STATUS, bytesOf(22), "type=8003 read(" + hex(bytesOf(22)) + ")"},
        DecodeCase{"ResetStatusTooShort", NetID::RESET_STATUS, bytesOf(21), refusedError},
        DecodeCase{"LogData", NetID::DATA_TO_HOST, hex("41 00"), "type=8015 read(41 00)"},
        DecodeCase{"LogicalDiskInfo", NetID::LOGICAL_DISK_INFO, hex("01"), "type=8008 read(01)"},
        DecodeCase{"Fenwa", NetID::FENWA_COMMAND, hex("01"), "type=800A read(01)"},
        DecodeCase{"ScriptStatus", NetID::SCRIPT_STATUS, hex("01"), "type=800B read(01)"},
        DecodeCase{"EthPhy", NetID::ETH_PHY_CONTROL, hex("01"), "type=8007 read(01)"},
        DecodeCase{"FlexRayControl", NetID::FLEXRAY_CONTROL, hex("01"), "type=8006 read(01)"},
        DecodeCase{"OtherInternalIsRaw", NetID::DEVICE_STATUS, hex("01 02"), "type=8001 net=513 data=01 02"}),
    caseName);

// For response 0 a header of ten bytes comes first, with the data length at bytes 8 and 9. Data
// exactly one byte longer than that length loses its last byte; any other excess is kept. In the
// fourth case the payload says 2 and twelve bytes follow, so all stay. Bytes 8 and 9 of that data
// hold 0B 00 = 11, so a length taken from there would wrongly drop the twelfth byte.
INSTANTIATE_TEST_SUITE_P(
    ReadSettings, DecoderDispatch,
    testing::Values(
        DecodeCase{"OneByteBeyondTheLengthIsDropped", NetID::READ_SETTINGS,
                   hex("00 01 02 03 04 05 06 07 03 00 AA BB CC DD"), "type=8002 response=0 net=60 data=AA BB CC"},
        DecodeCase{"ExactLengthIsKept", NetID::READ_SETTINGS, hex("00 01 02 03 04 05 06 07 03 00 AA BB CC"),
                   "type=8002 response=0 net=60 data=AA BB CC"},
        DecodeCase{"TwoBytesBeyondTheLengthAreKept", NetID::READ_SETTINGS,
                   hex("00 01 02 03 04 05 06 07 03 00 AA BB CC DD EE"),
                   "type=8002 response=0 net=60 data=AA BB CC DD EE"},
        DecodeCase{"LengthIsReadFromThePayloadNotTheBlock", NetID::READ_SETTINGS,
                   hex("00 01 02 03 04 05 06 07 02 00 AA BB CC 00 00 00 00 00 0B 00 00 00"),
                   "type=8002 response=0 net=60 data=AA BB CC 00 00 00 00 00 0B 00 00 00"},
        DecodeCase{"OtherResponseKeepsTheWholePayload", NetID::READ_SETTINGS, hex("07 01 02"),
                   "type=8002 response=7 net=60 data=07 01 02"},
        DecodeCase{"ShorterThanItsHeader", NetID::READ_SETTINGS, hex("00 01 02 03 04 05 06 07 03"), refusedError},
        DecodeCase{"Empty", NetID::READ_SETTINGS, {}, refusedError}),
    caseName);

// The header is a 16-bit id and a 16-bit length. Id 0 is a generic return that needs ten bytes: 10
// 00 is the command and FE FF FF FF the signed response -2. Ids 10 and 13 lose their header and
// get response 0, while 1B keeps its whole payload and gets -4. Ids with a reader pass it the
// payload including the header. Unknown ids and payloads too short for their form come out raw
// instead of being refused.
INSTANTIATE_TEST_SUITE_P(
    ExtendedResponses, DecoderDispatch,
    testing::Values(
        DecodeCase{"ShorterThanTheExtendedHeader", NetID::EXTENDED_COMMAND, hex("00 00 01"),
                   "type=8001 net=240 data=00 00 01"},
        DecodeCase{"GenericReturn", NetID::EXTENDED_COMMAND, hex("00 00 06 00 10 00 FE FF FF FF"),
                   "type=8009 command=10 response=-2 data=00 00 06 00 10 00 FE FF FF FF"},
        DecodeCase{"GenericReturnTooShort", NetID::EXTENDED_COMMAND, hex("00 00 05 00 10 00 FE FF FF"),
                   "type=8001 net=240 data=00 00 05 00 10 00 FE FF FF"},
        DecodeCase{"DiskDetails", NetID::EXTENDED_COMMAND, hex("10 00 02 00 AA BB"),
                   "type=8009 command=10 response=0 data=AA BB"},
        DecodeCase{"DiskFormatProgress", NetID::EXTENDED_COMMAND, hex("13 00 00 00"),
                   "type=8009 command=13 response=0 data="},
        DecodeCase{"BootloaderCommand", NetID::EXTENDED_COMMAND, hex("1B 00 01 00 07"),
                   "type=8009 command=1B response=-4 data=1B 00 01 00 07"},
        DecodeCase{"SupportedFeatures", NetID::EXTENDED_COMMAND, hex("18 00 00 00"), "type=800D read(18 00 00 00)"},
        DecodeCase{"GPTPStatus", NetID::EXTENDED_COMMAND, hex("19 00 00 00"), "type=8013 read(19 00 00 00)"},
        DecodeCase{"ComponentVersions", NetID::EXTENDED_COMMAND, hex("1A 00 00 00"), "type=800C read(1A 00 00 00)"},
        DecodeCase{"GenericAPIStatus", NetID::EXTENDED_COMMAND, hex("1D 00 00 00"), "type=8021 read(1D 00 00 00)"},
        DecodeCase{"GenericAPIData", NetID::EXTENDED_COMMAND, hex("2E 00 00 00"), "type=8020 read(2E 00 00 00)"},
        DecodeCase{"GenericBinaryStatus", NetID::EXTENDED_COMMAND, hex("30 00 00 00"), "type=800E read(30 00 00 00)"},
        DecodeCase{"LiveData", NetID::EXTENDED_COMMAND, hex("35 00 00 00"), "type=800F read(35 00 00 00)"},
        DecodeCase{"SPIPortKey", NetID::EXTENDED_COMMAND, hex("3C 00 00 00"), "type=8019 read(3C 00 00 00)"},
        DecodeCase{"TC10Status", NetID::EXTENDED_COMMAND, hex("3F 00 00 00"), "type=8011 read(3F 00 00 00)"},
        DecodeCase{"AllMACAddresses", NetID::EXTENDED_COMMAND, hex("40 00 00 00"), "type=8018 read(40 00 00 00)"},
        DecodeCase{"Protobuf", NetID::EXTENDED_COMMAND, hex("41 00 00 00"), "type=8017 read(41 00 00 00)"},
        DecodeCase{"UnknownIdIsRaw", NetID::EXTENDED_COMMAND, hex("77 00 01 00 09"),
                   "type=8001 net=240 data=77 00 01 00 09"}),
    caseName);

// The header holds four 32-bit values, the first being the kind and the last the data length. A
// length of 2 with three bytes present keeps AA BB and drops CC; a length of 5 with two present is
// refused. Another kind, or fewer than 16 bytes, gives a raw message.
INSTANTIATE_TEST_SUITE_P(
    ExtendedData, DecoderDispatch,
    testing::Values(DecodeCase{"Record", NetID::EXTENDED_DATA,
                               hex("0D 00 00 00 01 00 00 00 02 00 00 00 02 00 00 00 AA BB CC"),
                               "type=0 net=242 data=AA BB extended"},
                    DecodeCase{"RecordLongerThanItsData", NetID::EXTENDED_DATA,
                               hex("0D 00 00 00 01 00 00 00 02 00 00 00 05 00 00 00 AA BB"), refusedError},
                    DecodeCase{"OtherKindIsRaw", NetID::EXTENDED_DATA,
                               hex("0C 00 00 00 01 00 00 00 02 00 00 00 00 00 00 00"),
                               "type=8001 net=242 data=0C 00 00 00 01 00 00 00 02 00 00 00 00 00 00 00"},
                    DecodeCase{"ShorterThanItsHeaderIsRaw", NetID::EXTENDED_DATA, hex("0D 00 00 00"),
                               "type=8001 net=242 data=0D 00 00 00"}),
    caseName);

TEST(Decoder, ExtendedDataKeepsAtMost2048Bytes)
{
    DecoderHarness harness;
    // 88 13 is a stated length of 5000, but only 2048 bytes follow. The packet is still accepted,
    // so the length must be capped at 2048 before it is compared with the bytes present.
    auto payload = hex("0D 00 00 00 00 00 00 00 00 00 00 00 88 13 00 00");
    payload.resize(16 + 2048, 0x5A);
    // Decodes directly instead of through DecoderHarness::decode, since describe does not print
    // the header that is compared below.
    auto packet = std::make_shared<Packet>(Packet{Network(NetID::EXTENDED_DATA, false), payload});
    std::shared_ptr<Message> message;
    ASSERT_TRUE(harness.decoder.decode(message, packet));
    const auto* data = dynamic_cast<const ExtendedDataMessage*>(message.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data, std::vector<uint8_t>(2048, 0x5A));
    EXPECT_EQ(std::vector<uint8_t>(data->header.begin(), data->header.end()),
              std::vector<uint8_t>(payload.begin(), payload.begin() + 16));
    EXPECT_EQ(data->network, Network(NetID::EXTENDED_DATA, false));
}

// The payload is hex text for a packet that wraps another one: a 16-bit little-endian length, a
// byte naming the inner network, then the inner payload.
struct OldFormatCase {
    const char* name;
    const char* payload;
    std::string result;
};

class DecoderOldFormat : public testing::TestWithParam<OldFormatCase> {};

TEST_P(DecoderOldFormat, UnwrapsAndDecodesAgain)
{
    DecoderHarness harness;
    EXPECT_EQ(harness.decode(NetID::SALK_OLDFORMAT, hex(GetParam().payload)), GetParam().result);
}

// The inner payload is fitted to the stated length and decoded as a packet of its own. Length 1
// cuts C7 01 02 to C7, and length 3 extends C7 01 to C7 01 00. From FA only the A counts, which is
// network 10, disk data. Length 0 leaves an empty Main51 packet, which is refused like one that
// arrives directly.
INSTANTIATE_TEST_SUITE_P(Legacy, DecoderOldFormat,
                         testing::Values(OldFormatCase{"Cut", "01 00 0B C7 01 02", "type=8005 command=C7 net=11 data="},
                                         OldFormatCase{"ZeroExtended", "03 00 0B C7 01",
                                                       "type=8005 command=C7 net=11 data=01 00"},
                                         OldFormatCase{"OnlyTheLowNibbleNamesTheNetwork", "02 00 FA 01 02",
                                                       "type=8001 net=10 data=01 02 disk"},
                                         OldFormatCase{"InnerPacketRefused", "00 00 0B", refusedError},
                                         OldFormatCase{"ShorterThanItsHeader", "01 00", refusedError}),
                         caseName);

TEST(Decoder, TimestampResolutionScalesBusFrames)
{
    DecoderHarness harness;
    // Bus frames now give 1000 * 10 = 10000, on ORVIX as well. MDIO and I2C still show 1000, so
    // the resolution does not touch them.
    harness.decoder.timestampResolution = 10;
    EXPECT_EQ(harness.decode(NetID::DWCAN_01, bytesOf(24)), "type=0 net=1 data=00 00 time=10000");
    EXPECT_EQ(harness.decode(NetID::ORVIX, paddedRecord("23 01", 24)), "type=0 net=0 data=00 00 time=10000");
    EXPECT_EQ(harness.decode(NetID::MDIO_01, bytesOf(28)), "type=0 net=545 data= time=1000");
    EXPECT_EQ(harness.decode(NetID::I2C_01, bytesOf(28)), "type=0 net=65535 data= time=1000");
}

TEST(Decoder, KLineFrameSpreadOverPacketsIsDispatchedOnce)
{
    DecoderHarness harness;
    EXPECT_EQ(harness.decode(NetID::ISO9141_01, bytesOf(24)), "nothing");
    EXPECT_EQ(harness.decode(NetID::ISO9141_02, bytesOf(24)), "nothing");
    // The count of 03 includes the packet from ISO9141_02: one decoder keeps a single assembly for
    // both K-line networks, and the frame takes the network of the packet that completes it. The
    // 01 on the next line shows that the assembly was emptied.
    EXPECT_EQ(harness.decode(NetID::ISO9141_01, paddedRecord("00 00 00 00 20", 24)), "type=0 net=9 data=03 time=25000");
    EXPECT_EQ(harness.decode(NetID::ISO9141_01, paddedRecord("00 00 00 00 20", 24)), "type=0 net=9 data=01 time=25000");
}

// The same fields as DecodeCase, for packets that are long enough to reach a reader, so that the
// outcome comes from the reader's empty result and not from a length check.
struct PendingCase {
    const char* name;
    NetID netid;
    std::vector<uint8_t> payload;
    std::string result;
};

class DecoderWithoutReaders : public testing::TestWithParam<PendingCase> {};

// A reader that yields nothing: the severity follows the network.
TEST_P(DecoderWithoutReaders, ReportsWithTheSeverityOfTheNetwork)
{
    DecoderHarness harness{MessageReaders{}};
    EXPECT_EQ(harness.decode(GetParam().netid, GetParam().payload), GetParam().result);
}

// Most refusals are errors, but the networks from AppError to EthPhy in this list give only a
// warning. K-line gives "nothing", because there an empty result means that the frame is not
// complete yet.
INSTANTIATE_TEST_SUITE_P(
    Severities, DecoderWithoutReaders,
    testing::Values(PendingCase{"Can", NetID::DWCAN_01, bytesOf(24), refusedError},
                    PendingCase{"KLine", NetID::ISO9141_01, bytesOf(24), "nothing"},
                    PendingCase{"Orvix", NetID::ORVIX, bytesOf(24), refusedError},
                    PendingCase{"SerialNumber", NetID::MAIN51, hex("A1"), refusedError},
                    PendingCase{"ResetStatus", NetID::RESET_STATUS, bytesOf(22), refusedError},
                    PendingCase{"AppError", NetID::APP_ERROR, hex("01"), refusedWarning},
                    PendingCase{"LogData", NetID::DATA_TO_HOST, hex("01"), refusedWarning},
                    PendingCase{"LogicalDiskInfo", NetID::LOGICAL_DISK_INFO, hex("01"), refusedWarning},
                    PendingCase{"Fenwa", NetID::FENWA_COMMAND, hex("01"), refusedWarning},
                    PendingCase{"ScriptStatus", NetID::SCRIPT_STATUS, hex("01"), refusedWarning},
                    PendingCase{"EthPhy", NetID::ETH_PHY_CONTROL, hex("01"), refusedWarning},
                    PendingCase{"FlexRayControl", NetID::FLEXRAY_CONTROL, hex("01"), refusedError},
                    PendingCase{"ExtendedResponse", NetID::EXTENDED_COMMAND, hex("1A 00 00 00"), refusedError}),
    caseName);

TEST(Decoder, RandomPayloadsOnEveryNetworkNeverReadPastTheEnd)
{
    // Run under AddressSanitizer: the decoder's own readers must stay inside every payload.
    std::mt19937 random(11);
    const NetID internal[] = {NetID::ORVIX,
                              NetID::DISK_DATA,
                              NetID::MAIN51,
                              NetID::SALK_INT_MEMORYREAD,
                              NetID::ORV_MEMORY_SD_READ,
                              NetID::SALK_OLDFORMAT,
                              NetID::RESET_STATUS,
                              NetID::READ_SETTINGS,
                              NetID::EXTENDED_COMMAND,
                              NetID::EXTENDED_DATA,
                              NetID::DEVICE_STATUS};
    // Without readers, only the decoder's own parsing touches the payload. The harness is shared
    // by all rounds, so state left by one packet meets the next.
    DecoderHarness harness{MessageReaders{}};
    for (int round = 0; round < 5000; ++round) {
        // Sizes from 0 to 40 fall on both sides of the 4, 10, 16, 22 and 24 byte limits seen in
        // the cases above. The 514 and 516 byte memory blocks are out of reach, so those networks
        // only get payloads of the wrong size.
        std::vector<uint8_t> payload(std::uniform_int_distribution<size_t>(0, 40)(random));
        // Extra zeros make small values more likely in the 16-bit and 32-bit fields, so that
        // stated lengths often come close to the real size.
        for (auto& byte : payload)
            byte = static_cast<uint8_t>(random() % 4 == 0 ? 0 : random());
        if (payload.size() >= 4 && random() % 2 == 0)
            payload[0] = static_cast<uint8_t>(random() % 0x42); // favour the known extended ids
        // One round in four takes any number below 600 as its network, which reaches the bus
        // networks up to MDIO_01 at 545 and numbers that may have no name. The others pick from
        // the array above; the 11 must match its number of entries.
        const NetID netid = random() % 4 == 0 ? static_cast<NetID>(random() % 600) : internal[random() % 11];
        // The text is dropped, but the call still checks that a successful decode reported no
        // event, and describing the message reads its data to the end.
        harness.decode(netid, payload);
    }
}

} // namespace
} // namespace zarorv
