/*
 * Parses the device's live-data replies into status or values messages. readLiveData checks the
 * header first, picks a parser by the command, and then fills in the network, command and handle
 * that both kinds share. The parsers therefore set only their own fields and return nothing when
 * the payload is too short for them.
 */
#include "zarorv/messages/live_data_replies.hpp"

#include "zarorv/messages/live_data_message.hpp"
#include "zarorv/util/wire_bytes.hpp"

namespace zarorv {
namespace {

using Severity = APIEvent::Severity;

constexpr size_t liveDataHeaderSize = 16; // extended header, version, command, handle
constexpr size_t statusSize = 24;
constexpr size_t valuesOffset = 20;
constexpr size_t liveDataValueSize = 12;

std::shared_ptr<LiveDataMessage> readLiveDataStatus(wire::Bytes payload)
{
    // The status fields end at byte 24, past the 16 header bytes the caller has checked.
    if (payload.size() < statusSize)
        return nullptr;
    auto message = std::make_shared<LiveDataStatusMessage>();
    message->requestedCommand = static_cast<LiveDataCommand>(wire::loadU32(&payload[16]));
    message->status = wire::loadU32(&payload[20]);
    return message;
}

std::shared_ptr<LiveDataMessage> readValues(wire::Bytes payload)
{
    if (payload.size() < valuesOffset)
        return nullptr;
    const size_t count = wire::loadU32(&payload[16]);
    // Checked before the reserve, so a count the payload cannot back allocates nothing. Two values
    // need 20 + 2 * 12 = 44 bytes.
    if (!wire::holds(payload, valuesOffset, liveDataValueSize * count))
        return nullptr;
    auto message = std::make_shared<LiveDataValueMessage>();
    message->values.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = &payload[valuesOffset + liveDataValueSize * i];
        message->values.push_back({wire::loadU64(record), wire::loadU32(record + 8)});
    }
    return message;
}

} // namespace

std::shared_ptr<LiveDataMessage> readLiveData(wire::Bytes payload, const ReportFunction& report)
{
    // Guards the fixed-offset loads of version, command and handle below.
    if (payload.size() < liveDataHeaderSize) {
        report(APIEvent::Type::RequiredParameterNull, Severity::Error);
        return nullptr;
    }
    if (wire::loadU32(&payload[4]) != liveDataVersion) {
        report(APIEvent::Type::LiveDataVersionMismatch, Severity::Error);
        return nullptr;
    }
    std::shared_ptr<LiveDataMessage> message;
    const auto command = static_cast<LiveDataCommand>(wire::loadU32(&payload[8]));
    switch (command) {
    case LiveDataCommand::Status:
        message = readLiveDataStatus(payload);
        break;
    case LiveDataCommand::Values:
        message = readValues(payload);
        break;
    default:
        report(APIEvent::Type::LiveDataInvalidCommand, Severity::Error);
        return nullptr;
    }
    // A status or values payload that is too short arrives here as null and is returned without a
    // report.
    if (message) {
        message->network = Network(Network::NetID::EXTENDED_COMMAND, true);
        message->command = command;
        message->handle = wire::loadU32(&payload[12]);
    }
    return message;
}

} // namespace zarorv
