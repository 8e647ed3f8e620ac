/*
 * Turns a command or message into packet bytes for the transport. A command first becomes a
 * message; encode then picks a path by message type and, for bus frames, by network type, and a
 * dynamic_cast confirms the class before its fields are read. Most paths put header and body into
 * `out`, after which a finishing step fills in the length and has the packetizer wrap the result.
 * A refusal reports an event and returns false up the chain, and encode then empties `out`, so the
 * inner steps may leave partial bytes behind.
 */
#include "zarorv/link/encoder.hpp"

#include "zarorv/link/commands.hpp"
#include "zarorv/link/packetizer.hpp"
#include "zarorv/messages/main51_message.hpp"
#include "zarorv/messages/packet_forms.hpp"
#include "zarorv/util/wire_bytes.hpp"

namespace zarorv {

namespace {

using EventType = APIEvent::Type;
using NetID = Network::NetID;

constexpr uint8_t main51Nibble = 0x0B;
constexpr uint8_t orvixNibble = 0x00;
constexpr size_t shortFormMaximum = 15;
// PHY requests carry 0 in the NetID field.
constexpr NetID ethPhyNetIdField = NetID::ORVIX;

// The length field counts one more than the bytes from the sync byte to the end of the payload.
constexpr size_t longLengthBeyondBody = 2;

// Replaces `out` with the start of a command packet. The two zeros at index 1 and 2 hold the place
// of the length, which finishLong writes at exactly those positions once the body is complete.
void beginCommandLong(std::vector<uint8_t>& out, uint8_t command)
{
    out = {commandLongForm, 0, 0, command};
}

// Same layout as the command form up to the length, but the NetID follows instead of a command
// byte, so the body starts at index 5.
void beginNetworkLong(std::vector<uint8_t>& out, NetID netid)
{
    out = {networkLongForm, 0, 0};
    wire::appendU16(out, static_cast<uint16_t>(netid));
}

} // namespace

Encoder::Encoder(ReportFunction report, const MessageWriters& writers) : report(std::move(report)), writers(writers) {}

bool Encoder::encodeCommand(const Packetizer& packetizer, std::vector<uint8_t>& out, uint8_t command,
                            const std::vector<uint8_t>& arguments)
{
    // Only the first argument is sent. With argument 0x01 the raw data is 00 06 01, three bytes on
    // nibble 0, so finishShort puts 0x30 in front.
    if (command == static_cast<uint8_t>(Command::FirmwareUpdateRequest)) {
        // Goes to ORVIX as 00 06 and one value byte.
        if (arguments.empty()) {
            out.clear();
            return refuse(EventType::MessageFormattingError);
        }
        auto request =
            std::make_shared<RawMessage>(Network(NetID::ORVIX, true), std::vector<uint8_t>{0x00, 0x06, arguments[0]});
        return encode(packetizer, out, request);
    }
    // The packet form is chosen here from the command; encodeMain51 just obeys the flag in the
    // message, so a message built elsewhere brings its own choice.
    auto message = std::make_shared<Main51Message>();
    message->command = command;
    message->data = arguments;
    message->shortForm = isShortFormCommand(command);
    return encode(packetizer, out, message);
}

bool Encoder::encode(const Packetizer& packetizer, std::vector<uint8_t>& out, const std::shared_ptr<Message>& message)
{
    // The writers append, so they need to start from an empty vector even when the caller reuses
    // one.
    out.clear();
    const bool encoded = message ? encodeMessage(packetizer, out, *message) : refuse(EventType::RequiredParameterNull);
    // A refusal can come after bytes were already appended, for example when a writer fails behind
    // beginNetworkLong.
    if (!encoded)
        out.clear();
    return encoded;
}

bool Encoder::encodeMessage(const Packetizer& packetizer, std::vector<uint8_t>& out, const Message& message)
{
    switch (message.type) {
    case Message::Type::Main51:
        return encodeMain51(packetizer, out, message);
    case Message::Type::RawMessage:
        return encodeRaw(packetizer, out, message);
    case Message::Type::EthernetPhyRegister:
        return encodeEthPhy(packetizer, out, message);
    case Message::Type::LiveData:
        return encodeCommandBody(packetizer, out, message, writers.liveData);
    case Message::Type::BusFrame:
        return encodeFrame(packetizer, out, message);
    default:
        return refuse(EventType::MessageFormattingError);
    }
}

bool Encoder::encodeMain51(const Packetizer& packetizer, std::vector<uint8_t>& out, const Message& message)
{
    const auto* main51 = dynamic_cast<const Main51Message*>(&message);
    if (!main51)
        return refuse(EventType::MessageFormattingError);
    // In the short form the command byte counts as payload, which leaves room for at most 14 data
    // bytes. A command with two data bytes has size 3 and gets the header byte 0x3B.
    if (main51->shortForm) {
        out.push_back(main51->command);
        out.insert(out.end(), main51->data.begin(), main51->data.end());
        return finishShort(packetizer, out, main51Nibble);
    }
    beginCommandLong(out, main51->command);
    out.insert(out.end(), main51->data.begin(), main51->data.end());
    return finishLong(packetizer, out);
}

bool Encoder::encodeRaw(const Packetizer& packetizer, std::vector<uint8_t>& out, const Message& message)
{
    const auto* raw = dynamic_cast<const RawMessage*>(&message);
    if (!raw)
        return refuse(EventType::MessageFormattingError);
    switch (raw->network.getNetID()) {
    case NetID::ORVIX:
        // Raw data on this network has no long form here: finishShort refuses it when it is empty
        // or exceeds 15 bytes.
        out = raw->data;
        return finishShort(packetizer, out, orvixNibble);
    case NetID::SALK_OLDFORMAT:
        // Prefixed by its length less one, which an empty message does not have.
        if (raw->data.empty())
            return refuse(EventType::MessageFormattingError);
        beginNetworkLong(out, NetID::SALK_OLDFORMAT);
        // Five data bytes store 4. A size that does not fit 16 bits is cut by the cast, but such a
        // packet never leaves, because finishLong refuses the whole length.
        wire::appendU16(out, static_cast<uint16_t>(raw->data.size() - 1));
        out.insert(out.end(), raw->data.begin(), raw->data.end());
        return finishLong(packetizer, out);
    default:
        return refuse(EventType::UnexpectedNetworkType);
    }
}

bool Encoder::encodeEthPhy(const Packetizer& packetizer, std::vector<uint8_t>& out, const Message& message)
{
    if (!allowEthPhy)
        return refuse(EventType::EthPhyRegisterControlNotAvailable);
    const auto* request = dynamic_cast<const EthPhyMessage*>(&message);
    if (!request)
        return refuse(EventType::MessageFormattingError);
    beginNetworkLong(out, ethPhyNetIdField);
    // The order matters: finishLong runs only after the writer has succeeded, and a failed writer
    // has reported its own event, so nothing more is reported here.
    return writers.ethPhy(*request, out, report) && finishLong(packetizer, out);
}

bool Encoder::encodeFrame(const Packetizer& packetizer, std::vector<uint8_t>& out, const Message& message)
{
    const auto* frame = dynamic_cast<const Frame*>(&message);
    if (!frame)
        return refuse(EventType::MessageFormattingError);
    switch (frame->network.getType()) {
    // Internal networks share the CAN path, so a frame on one of them has to be a CANMessage or it
    // is refused.
    case Network::Type::Internal:
    case Network::Type::CAN:
    case Network::Type::LSFTCAN:
    case Network::Type::SWCAN:
        return encodeCAN(packetizer, out, *frame);
    case Network::Type::LIN:
        return encodeNetworkBody(packetizer, out, *frame, writers.lin);
    case Network::Type::I2C:
        return encodeNetworkBody(packetizer, out, *frame, writers.i2c);
    case Network::Type::A2B:
        return encodeNetworkBody(packetizer, out, *frame, writers.a2b);
    case Network::Type::MDIO:
        return encodeNetworkBody(packetizer, out, *frame, writers.mdio);
    case Network::Type::Ethernet:
    case Network::Type::AutomotiveEthernet:
        return encodeEthernet(packetizer, out, *frame);
    // One K-line frame may need several packets. The writer therefore gets the packetizer and
    // wraps each packet itself, and neither a header nor finishLong is applied here.
    case Network::Type::ISO9141: {
        const auto* kLine = dynamic_cast<const ISO9141Message*>(frame);
        if (!kLine)
            return refuse(EventType::MessageFormattingError);
        return writers.kLine(*kLine, out, report, packetizer);
    }
    case Network::Type::SPI:
        return encodeCommandBody(packetizer, out, *frame, writers.spi);
    default: // FlexRay, MOST and every other kind
        return refuse(EventType::UnexpectedNetworkType);
    }
}

bool Encoder::encodeCAN(const Packetizer& packetizer, std::vector<uint8_t>& out, const Frame& frame)
{
    const auto* can = dynamic_cast<const CANMessage*>(&frame);
    if (!can)
        return refuse(EventType::MessageFormattingError);
    // The option is tested before anything is written, and a classic CAN frame passes whatever its
    // value.
    if (can->canFd && !allowCanFd)
        return refuse(EventType::CANFDNotSupported);
    return encodeNetworkBody(packetizer, out, frame, writers.can);
}

bool Encoder::encodeEthernet(const Packetizer& packetizer, std::vector<uint8_t>& out, const Frame& frame)
{
    const auto* ethernet = dynamic_cast<const EthernetMessage*>(&frame);
    if (!ethernet)
        return refuse(EventType::MessageFormattingError);
    // Every Ethernet frame goes through the transmit wrapper network; its own id is in the body.
    beginNetworkLong(out, NetID::ETHERNET_TX_WRAP);
    // Remembered so that a writer that returns true without appending anything is refused too;
    // otherwise a packet with only a header would go out.
    const size_t headerSize = out.size();
    if (!writers.ethernet(*ethernet, out, report) || out.size() == headerSize)
        return refuse(EventType::MessageFormattingError);
    return finishLong(packetizer, out);
}

// M is deduced from the writer passed in, so the cast tests for the class that this writer reads.
// The frame's own NetID goes into the header, unlike in encodeEthernet.
template <class M>
bool Encoder::encodeNetworkBody(const Packetizer& packetizer, std::vector<uint8_t>& out, const Frame& frame,
                                MessageWriters::Writer<M> writer)
{
    const auto* typed = dynamic_cast<const M*>(&frame);
    if (!typed)
        return refuse(EventType::MessageFormattingError);
    beginNetworkLong(out, frame.network.getNetID());
    return writer(*typed, out, report) && finishLong(packetizer, out);
}

// No header is begun and finishLong is not called, because these writers produce everything after
// the sync byte, length included. A false result passes on without refuse, since the writer
// reports its own events.
template <class M>
bool Encoder::encodeCommandBody(const Packetizer& packetizer, std::vector<uint8_t>& out, const Message& message,
                                MessageWriters::Writer<M> writer)
{
    const auto* typed = dynamic_cast<const M*>(&message);
    if (!typed)
        return refuse(EventType::MessageFormattingError);
    if (!writer(*typed, out, report))
        return false;
    packetizer.wrap(out, false);
    return true;
}

bool Encoder::finishShort(const Packetizer& packetizer, std::vector<uint8_t>& out, uint8_t networkNibble)
{
    // The length nibble cannot say 0 (that marks a long packet) or more than 15.
    if (out.empty())
        return refuse(EventType::MessageFormattingError);
    // Sixteen would shift to 0x100 and lose its top bit in the cast, leaving a length nibble of 0,
    // the mark of a long packet.
    if (out.size() > shortFormMaximum)
        return refuse(EventType::MessageTooLong);
    // The size is taken before the header byte goes in, so the nibble counts the payload alone: 15
    // bytes on MAIN51 give 0xFB.
    out.insert(out.begin(), static_cast<uint8_t>((out.size() << 4) | networkNibble));
    packetizer.wrap(out, true);
    return true;
}

// Needs `out` to begin with one of the long headers, since index 1 and 2 are overwritten without a
// size check.
bool Encoder::finishLong(const Packetizer& packetizer, std::vector<uint8_t>& out)
{
    // For 300 bytes in `out` the length is 302, or 0x012E, stored low byte first as 2E 01. The
    // largest `out` that still fits is 65533 bytes.
    const size_t length = out.size() + longLengthBeyondBody;
    if (length > UINT16_MAX)
        return refuse(EventType::MessageTooLong);
    out[1] = static_cast<uint8_t>(length);
    out[2] = static_cast<uint8_t>(length >> 8);
    packetizer.wrap(out, false);
    return true;
}

// Returns false in every case, so a caller can report and leave in one return statement.
bool Encoder::refuse(APIEvent::Type type)
{
    report(type, APIEvent::Severity::Error);
    return false;
}

} // namespace zarorv
