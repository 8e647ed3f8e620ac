/*
 * Sorts a packet by its network and turns its bytes into one message, or refuses it with an event.
 * Internal networks branch on the net id and, for some ids, again on a command byte or a 16-bit
 * extended command; the other networks go to a reader for their bus. Old-format packets are
 * unwrapped and sent through the same sorting once more. Unknown internal ids and commands still
 * yield a message that carries their bytes, whereas an unknown bus is an error. K-line assembly
 * carries over from packet to packet, so packets must be decoded in the order they arrive.
 */
#include "zarorv/link/decoder.hpp"

#include "zarorv/link/commands.hpp"
#include "zarorv/messages/extended_data_message.hpp"
#include "zarorv/messages/extended_response_message.hpp"
#include "zarorv/messages/main51_message.hpp"
#include "zarorv/messages/memory_messages.hpp"
#include "zarorv/messages/read_settings_message.hpp"
#include "zarorv/messages/reset_status_message.hpp"

#include <algorithm>

namespace zarorv {

namespace {

using Severity = APIEvent::Severity;
using NetID = Network::NetID;

// Bus records of these kinds hold at least the common receive header.
constexpr size_t busRecordHeaderSize = 24;
constexpr uint32_t ethernetStatusArbitrationId = 0x162;
constexpr size_t memoryBlockSize = 512;
constexpr size_t oldFormatHeaderSize = 3;
// In a successful settings reply the response code is byte 0, the announced length is the two
// bytes at offset 8, and the settings begin at offset 10, right after it.
constexpr size_t settingsReplyOffset = 10;
constexpr size_t settingsLengthOffset = 8;
constexpr size_t extendedReplyHeaderSize = 4;
constexpr size_t genericReturnMinimumSize = 10;
constexpr int32_t bootloaderCommandResponse = -4;
constexpr uint32_t extendedDataKind = 0x0D;
constexpr size_t extendedDataHeaderSize = 16;
constexpr size_t extendedDataMaximum = 2048;

// A 512-byte memory block behind its address field, or nothing when the size is not exact.
template <class BlockMessage>
std::shared_ptr<BlockMessage> readMemoryBlock(Packet& packet)
{
    using Address = decltype(BlockMessage::address);
    // The size must match to the byte: 514 for a block with a two-byte address, 516 for one with a
    // four-byte address. The width comes from the message class, so a new block message needs an
    // address field of one of these two sizes.
    if (packet.data.size() != sizeof(Address) + memoryBlockSize)
        return nullptr;
    auto message = std::make_shared<BlockMessage>(
        packet.network, std::vector<uint8_t>(packet.data.begin() + sizeof(Address), packet.data.end()));
    if constexpr (sizeof(Address) == 2)
        message->address = wire::loadU16(packet.data.data());
    else
        message->address = wire::loadU32(packet.data.data());
    return message;
}

} // namespace

// The reader table is copied into the decoder, so the caller's table may go away afterwards.
Decoder::Decoder(ReportFunction report, const MessageReaders& readers) : report(std::move(report)), readers(readers) {}

bool Decoder::decode(std::shared_ptr<Message>& result, const std::shared_ptr<Packet>& packet)
{
    // Cleared first, so a false return leaves no message of an earlier packet behind for the
    // caller to dispatch.
    result.reset();
    return decodePacket(result, *packet);
}

// Kept apart from decode so that unwrapOldFormat can enter here again with the packet it has
// rewritten.
bool Decoder::decodePacket(std::shared_ptr<Message>& result, Packet& packet)
{
    if (packet.network.getType() == Network::Type::Internal)
        return decodeInternal(result, packet);
    return decodeBusFrame(result, packet);
}

bool Decoder::decodeBusFrame(std::shared_ptr<Message>& result, Packet& packet)
{
    const wire::Bytes record = packet.data;
    switch (packet.network.getType()) {
    case Network::Type::CAN:
    case Network::Type::LSFTCAN:
    case Network::Type::SWCAN:
        // Shorter records are refused before the reader sees them. Kinds without this test rely on
        // their reader returning null for a bad record, which finishBusFrame turns into a refusal.
        if (record.size() < busRecordHeaderSize)
            return refuse(Severity::Error);
        return finishBusFrame(result, packet, readers.can(record), Timestamp::Scaled);
    case Network::Type::LIN:
        return finishBusFrame(result, packet, readers.lin(record), Timestamp::Scaled);
    case Network::Type::FlexRay:
        if (record.size() < busRecordHeaderSize)
            return refuse(Severity::Error);
        return finishBusFrame(result, packet, readers.flexRay(record), Timestamp::Scaled);
    case Network::Type::Ethernet:
    case Network::Type::AutomotiveEthernet:
        return finishBusFrame(result, packet, readers.ethernet(record), Timestamp::Scaled);
    case Network::Type::ISO9141: {
        // A short record is refused before the reader runs, so it leaves the frame under assembly
        // in kLine as it was.
        if (record.size() < busRecordHeaderSize)
            return refuse(Severity::Error);
        auto frame = readers.kLine(record, kLine);
        // Until the packet that completes a frame, there is nothing to dispatch and nothing to report.
        return frame && finishBusFrame(result, packet, std::move(frame), Timestamp::Scaled);
    }
    case Network::Type::I2C: {
        if (record.empty())
            return refuse(Severity::Error);
        // The reader takes the network from the record and keeps the timestamp as sent.
        auto frame = readers.i2c(record);
        // This path bypasses finishBusFrame, which would overwrite the network and scale the
        // timestamp.
        if (!frame)
            return refuse(Severity::Error);
        result = std::move(frame);
        return true;
    }
    case Network::Type::A2B:
        return finishBusFrame(result, packet, readers.a2b(record), Timestamp::Scaled);
    case Network::Type::SPI:
        return finishBusFrame(result, packet, readers.spi(record), Timestamp::Scaled);
    case Network::Type::MDIO:
        // MDIO is the one kind that passes through finishBusFrame without having its timestamp
        // multiplied.
        return finishBusFrame(result, packet, readers.mdio(record), Timestamp::AsRead);
    default: // MOST, Invalid and every other kind
        report(APIEvent::Type::UnexpectedNetworkType, Severity::Error);
        return false;
    }
}

bool Decoder::finishBusFrame(std::shared_ptr<Message>& result, const Packet& packet, std::shared_ptr<RawMessage> frame,
                             Timestamp timestamp)
{
    if (!frame)
        return refuse(Severity::Error);
    frame->network = packet.network;
    // With the default resolution of 25, a raw timestamp of 1000 becomes 25000. The product
    // replaces the raw value, so a frame must pass here only once.
    if (timestamp == Timestamp::Scaled)
        frame->timestamp *= timestampResolution;
    result = std::move(frame);
    return true;
}

bool Decoder::decodeInternal(std::shared_ptr<Message>& result, Packet& packet)
{
    // A view of the packet's bytes, not a copy: it must not be read after a case has moved or
    // erased packet.data.
    const wire::Bytes payload = packet.data;
    switch (packet.network.getNetID()) {
    case NetID::ORVIX:
        return decodeOrvix(result, packet);
    case NetID::DISK_DATA:
        result = std::make_shared<DiskDataMessage>(packet.network, std::move(packet.data));
        return true;
    case NetID::MAIN51:
        return decodeMain51(result, packet);
    case NetID::SALK_INT_MEMORYREAD:
        result = readMemoryBlock<FlashMemoryMessage>(packet);
        // The right side runs only when the block is null, so an event is reported just for a
        // failed read.
        return result || refuse(Severity::Error);
    case NetID::ORV_MEMORY_SD_READ:
        result = readMemoryBlock<OrvReadMemorySDMessage>(packet);
        return result || refuse(Severity::Error);
    case NetID::SALK_OLDFORMAT:
        return unwrapOldFormat(result, packet);
    case NetID::APP_ERROR:
        // The severity passed here only sets the level of the event when the reader fails; the
        // packet yields no message either way.
        return readReply(result, readers.appError, packet, Severity::Warning);
    case NetID::RESET_STATUS:
        if (payload.size() < ResetStatusMessage::minimumSize)
            return refuse(Severity::Error);
        return readReply(result, readers.resetStatus, packet, Severity::Error);
    case NetID::READ_SETTINGS:
        return decodeReadSettings(result, packet);
    case NetID::DATA_TO_HOST:
        return readReply(result, readers.logData, packet, Severity::Warning);
    case NetID::LOGICAL_DISK_INFO:
        return readReply(result, readers.logicalDiskInfo, packet, Severity::Warning);
    case NetID::FENWA_COMMAND:
        return readReply(result, readers.fenwaResponse, packet, Severity::Warning);
    case NetID::SCRIPT_STATUS:
        return readReply(result, readers.scriptStatus, packet, Severity::Warning);
    case NetID::ETH_PHY_CONTROL:
        return readReply(result, readers.ethPhy, packet, Severity::Warning);
    case NetID::EXTENDED_COMMAND:
        return decodeExtendedResponse(result, packet);
    case NetID::EXTENDED_DATA:
        return decodeExtendedData(result, packet);
    case NetID::FLEXRAY_CONTROL:
        return readReply(result, readers.flexRayControl, packet, Severity::Error);
    default:
        // An internal id without a case is not an error: its bytes travel on unread in a
        // RawMessage under the same network.
        return rawMessage(result, packet);
    }
}

bool Decoder::decodeOrvix(std::shared_ptr<Message>& result, Packet& packet)
{
    // Too short to be a bus record, so the bytes are handed on raw instead of being refused.
    if (packet.data.size() < busRecordHeaderSize)
        return rawMessage(result, packet);
    // The cast gives access to the arbitration id, which decides the branch below; a null or any
    // other class of message is refused.
    auto frame = std::dynamic_pointer_cast<CANMessage>(readers.can(packet.data));
    if (!frame)
        return refuse(Severity::Error);
    // Scaled before the branch because both results need it: the status message is built from the
    // frame's data alone and would otherwise lack the frame's time.
    const uint64_t timestamp = frame->timestamp * timestampResolution;
    if (frame->arbitrationId == ethernetStatusArbitrationId) {
        auto status = readers.ethernetStatus(frame->data, report);
        if (!status)
            return refuse(Severity::Error);
        status->timestamp = timestamp;
        result = std::move(status);
        return true;
    }
    frame->network = packet.network;
    frame->timestamp = timestamp;
    result = std::move(frame);
    return true;
}

bool Decoder::decodeMain51(std::shared_ptr<Message>& result, Packet& packet)
{
    // Guards the read of the command byte at index 0.
    if (packet.data.empty())
        return refuse(Severity::Error);
    // The typed readers get the whole packet, command byte included. Only the generic message
    // below splits it off.
    switch (static_cast<Command>(packet.data[0])) {
    case Command::RequestSerialNumber:
        return readReply(result, readers.serialNumber, packet, Severity::Error);
    case Command::GetMainVersion:
    case Command::GetSecondaryVersions:
        return readReply(result, readers.version, packet, Severity::Error);
    case Command::GetHardwareInfo:
        return readReply(result, readers.hardwareInfo, packet, Severity::Error);
    default:
        break;
    }
    auto message = std::make_shared<Main51Message>();
    message->network = packet.network;
    message->command = packet.data[0];
    // A four-byte packet gives the command and three data bytes; a packet of just the command
    // gives empty data.
    message->data.assign(packet.data.begin() + 1, packet.data.end());
    result = std::move(message);
    return true;
}

bool Decoder::unwrapOldFormat(std::shared_ptr<Message>& result, Packet& packet)
{
    if (packet.data.size() < oldFormatHeaderSize)
        return refuse(Severity::Error);
    // The length and the network must be read before the erase below removes the three header
    // bytes that hold them.
    const uint16_t length = wire::loadU16(packet.data.data());
    // Only the low four bits select the network, so 0xF1 gives net id 1. It replaces the packet's
    // network, on which decodePacket then branches.
    packet.network = Network(static_cast<NetID>(packet.data[2] & 0x0F), true);
    packet.data.erase(packet.data.begin(), packet.data.begin() + oldFormatHeaderSize);
    // Fits the payload to the announced length: with a length of 2 and five bytes after the
    // header, the last three are dropped. A length beyond the bytes present extends the payload
    // with zeros.
    packet.data.resize(length);
    return decodePacket(result, packet);
}

bool Decoder::decodeReadSettings(std::shared_ptr<Message>& result, Packet& packet)
{
    if (packet.data.empty())
        return refuse(Severity::Error);
    auto message = std::make_shared<ReadSettingsMessage>();
    message->network = packet.network;
    message->response = packet.data[0];
    // A nonzero response is still decoded successfully and left for the receiver to judge. Its
    // message keeps the whole packet, response byte included, and needs no length field.
    if (message->response != 0) {
        message->data = std::move(packet.data);
    } else {
        if (packet.data.size() < settingsReplyOffset)
            return refuse(Severity::Error);
        // The device may send one byte beyond the length it announces; that byte is not settings.
        const size_t length = wire::loadU16(packet.data.data() + settingsLengthOffset);
        // With 31 bytes and an announced length of 20, 21 bytes are copied and the last is
        // dropped. Any other difference is kept: 25 bytes stay 25, and fewer than announced is not
        // refused.
        message->data.assign(packet.data.begin() + settingsReplyOffset, packet.data.end());
        if (message->data.size() == length + 1)
            message->data.pop_back();
    }
    result = std::move(message);
    return true;
}

bool Decoder::decodeExtendedResponse(std::shared_ptr<Message>& result, Packet& packet)
{
    if (packet.data.size() < extendedReplyHeaderSize)
        return rawMessage(result, packet);
    // The first two bytes name the extended command. The next two belong to the header but are not
    // read here.
    const uint16_t id = wire::loadU16(packet.data.data());
    switch (static_cast<ExtendedCommand>(id)) {
    case ExtendedCommand::GenericReturn: {
        // The command takes bytes 4 and 5 and the response bytes 6 to 9, so both reads need ten
        // bytes.
        if (packet.data.size() < genericReturnMinimumSize)
            return rawMessage(result, packet);
        const uint16_t command = wire::loadU16(packet.data.data() + 4);
        // The cast restores the sign: 0xFFFFFFFC becomes -4. Both values are read before the
        // packet's bytes are moved into the message, which is filed under the command being
        // answered, not under GenericReturn.
        const auto response = static_cast<int32_t>(wire::loadU32(packet.data.data() + 6));
        result = std::make_shared<ExtendedResponseMessage>(command, response, std::move(packet.data));
        return true;
    }
    case ExtendedCommand::GetDiskDetails:
    case ExtendedCommand::DiskFormatProgress:
        // These replies carry no result code, so the response is set to 0 and only the bytes after
        // the four-byte header are kept.
        result = std::make_shared<ExtendedResponseMessage>(
            id, 0, std::vector<uint8_t>(packet.data.begin() + extendedReplyHeaderSize, packet.data.end()));
        return true;
    case ExtendedCommand::BootloaderCommand:
        // The response is a fixed value, not read from the packet; the message keeps all the
        // bytes, header included, for the receiver to interpret.
        result = std::make_shared<ExtendedResponseMessage>(id, bootloaderCommandResponse, std::move(packet.data));
        return true;
    // From here on the readers receive the packet with its header, so their offsets count from the
    // extended command id.
    case ExtendedCommand::GetSupportedFeatures:
        return readReply(result, readers.supportedFeatures, packet, Severity::Error);
    case ExtendedCommand::GetGPTPStatus:
        return readReply(result, readers.gptpStatus, packet, Severity::Error);
    case ExtendedCommand::GetComponentVersions:
        return readReply(result, readers.componentVersions, packet, Severity::Error);
    case ExtendedCommand::GenericAPI:
        return readReply(result, readers.genericAPIStatus, packet, Severity::Error);
    case ExtendedCommand::GenericAPIData:
        return readReply(result, readers.genericAPIData, packet, Severity::Error);
    case ExtendedCommand::GenericBinaryStatus:
        return readReply(result, readers.genericBinaryStatus, packet, Severity::Error);
    case ExtendedCommand::LiveData:
        return readReply(result, readers.liveData, packet, Severity::Error);
    case ExtendedCommand::SetSPIPortKey:
        return readReply(result, readers.spiPortKey, packet, Severity::Error);
    case ExtendedCommand::GetTC10Status:
        return readReply(result, readers.tc10Status, packet, Severity::Error);
    case ExtendedCommand::GetAllMACAddresses:
        return readReply(result, readers.allMACAddresses, packet, Severity::Error);
    case ExtendedCommand::Protobuf:
        return readReply(result, readers.protobuf, packet, Severity::Error);
    default:
        return rawMessage(result, packet);
    }
}

bool Decoder::decodeExtendedData(std::shared_ptr<Message>& result, Packet& packet)
{
    const wire::Bytes payload = packet.data;
    // The size is tested first, so the kind at offset 0 and the length at offset 12 can both be
    // read. Another kind goes on raw.
    if (payload.size() < extendedDataHeaderSize || wire::loadU32(payload.data()) != extendedDataKind)
        return rawMessage(result, packet);
    // The announced length is capped before it is compared with the packet: 5000 becomes 2048, and
    // the packet then needs 16 + 2048 = 2064 bytes. Bytes beyond the length are left out of the
    // message.
    const size_t length = std::min<size_t>(wire::loadU32(payload.data() + 12), extendedDataMaximum);
    if (!wire::holds(payload, extendedDataHeaderSize, length))
        return refuse(Severity::Error);
    auto message = std::make_shared<ExtendedDataMessage>();
    std::copy_n(payload.begin(), extendedDataHeaderSize, message->header.begin());
    const auto data = payload.subspan(extendedDataHeaderSize, length);
    message->data.assign(data.begin(), data.end());
    // Built afresh instead of copied from the packet, so these messages carry the same network
    // however the packet arrived.
    message->network = Network(NetID::EXTENDED_DATA, false);
    result = std::move(message);
    return true;
}

bool Decoder::readReply(std::shared_ptr<Message>& result, MessageReaders::Reader reader, const Packet& packet,
                        APIEvent::Severity onFailure)
{
    // The reader is given the report function too, so it can report details of its own before
    // refuse adds the general decoding error. A null result replaces whatever result held.
    result = reader(packet.data, report);
    return result || refuse(onFailure);
}

bool Decoder::rawMessage(std::shared_ptr<Message>& result, Packet& packet)
{
    // The bytes are moved out, so callers make this their last step and must not read packet.data
    // afterwards.
    result = std::make_shared<RawMessage>(packet.network, std::move(packet.data));
    return true;
}

// Returns false in every case, so a caller can report and give up in one return statement, or put
// it behind a null test with ||.
bool Decoder::refuse(APIEvent::Severity severity)
{
    report(APIEvent::Type::PacketDecodingError, severity);
    return false;
}

} // namespace zarorv
