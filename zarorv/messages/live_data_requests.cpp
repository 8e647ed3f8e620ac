/*
 * Builds live-data requests and wraps them in a command long packet. The body is assembled first
 * in a buffer of its own, because the packet header in front of it carries its length and because
 * a refused request must leave the output untouched. Record counts are checked before anything is
 * appended, which keeps both length fields within 16 bits. An empty body is the sign that a
 * problem has been reported.
 */
#include "zarorv/messages/live_data_requests.hpp"

#include "zarorv/messages/live_data_handles.hpp"
#include "zarorv/messages/live_data_message.hpp"
#include "zarorv/messages/packet_forms.hpp"
#include "zarorv/util/wire_bytes.hpp"

namespace zarorv {
namespace {

using Severity = APIEvent::Severity;
using wire::appendU16;
using wire::appendU32;

constexpr uint8_t commandLongHeader = 0x0B;
constexpr uint16_t liveDataId = 0x35;
// The command long length field counts 10 bytes besides the body and is itself a u16.
constexpr size_t packetOverhead = 10;
// 65525 bytes: with the 10 added for the length field, the largest body gives exactly 0xFFFF.
constexpr size_t bodyMaximum = 0xFFFF - packetOverhead;
constexpr uint16_t setValueSize = 8;
constexpr size_t setValueRecordFill = 2;

// Appends 2 + 4 + 4 + 4 = 14 bytes, which subscribeRecord and setValuesRecord rely on.
void appendSignal(std::vector<uint8_t>& body, const LiveDataSignal& signal)
{
    appendU16(body, signal.value16);
    appendU32(body, signal.value32a);
    appendU32(body, signal.value32b);
    appendU32(body, signal.value32c);
}

// Every body starts with these 12 bytes, so a request that was accepted never has an empty body.
void appendHead(std::vector<uint8_t>& body, LiveDataCommand command, uint32_t handle)
{
    appendU32(body, liveDataVersion);
    appendU32(body, static_cast<uint32_t>(command));
    appendU32(body, handle);
}

// A request without a handle gets a new one.
uint32_t handleFor(const LiveDataMessage& message)
{
    return message.handle != 0 ? message.handle : LiveDataHandles::process().next();
}

void appendSubscribe(std::vector<uint8_t>& body, const LiveDataSubscribeMessage& message)
{
    // Runs only after checkRecords has passed, so a refused request does not use up a handle.
    appendHead(body, message.command, handleFor(message));
    appendU32(body, static_cast<uint32_t>(message.signals.size()));
    appendU32(body, message.parameter1);
    appendU32(body, message.parameter2);
    for (const auto& signal : message.signals)
        appendSignal(body, signal);
}

void appendSetValues(std::vector<uint8_t>& body, const LiveDataSetValuesMessage& message)
{
    appendHead(body, message.command, handleFor(message));
    appendU32(body, static_cast<uint32_t>(message.values.size()));
    for (const auto& entry : message.values) {
        appendSignal(body, entry.signal);
        appendU16(body, setValueSize);
        wire::appendU64(body, entry.value);
        // The record is 26 bytes; its fields fill 24.
        body.insert(body.end(), setValueRecordFill, 0);
    }
}

// Sizes of the bodies that carry records: fixed part, then each record.
constexpr size_t subscribeHead = 24;
// Must match what appendSubscribe writes: a head of 12 + 3 * 4 = 24 bytes, then 14 for each
// signal. At most 4678 signals fit, as 24 + 14 * 4678 = 65516, while one more gives 65530.
constexpr size_t subscribeRecord = 14;
constexpr size_t setValuesHead = 16;
// Signal 14, size field 2, value 8 and fill 2; the head is 12 bytes plus the record count.
constexpr size_t setValuesRecord = 26;

// Checks the records of a request; false after a report.
bool checkRecords(size_t count, size_t head, size_t record, const ReportFunction& report)
{
    if (count == 0) {
        report(APIEvent::Type::LiveDataInvalidArgument, Severity::Error);
        return false;
    }
    if (head + record * count > bodyMaximum) {
        report(APIEvent::Type::MessageTooLong, Severity::Error);
        return false;
    }
    return true;
}

// The request's body; empty after a report.
std::vector<uint8_t> requestBody(const LiveDataMessage& message, const ReportFunction& report)
{
    std::vector<uint8_t> body;
    switch (message.command) {
    case LiveDataCommand::Subscribe: {
        const auto* request = dynamic_cast<const LiveDataSubscribeMessage*>(&message);
        // The cast gives null when the command does not match the message's class. That counts as
        // 0 records, so checkRecords reports it and `request` is not dereferenced.
        if (checkRecords(request ? request->signals.size() : 0, subscribeHead, subscribeRecord, report))
            appendSubscribe(body, *request);
        return body;
    }
    case LiveDataCommand::SetValues: {
        const auto* request = dynamic_cast<const LiveDataSetValuesMessage*>(&message);
        if (checkRecords(request ? request->values.size() : 0, setValuesHead, setValuesRecord, report))
            appendSetValues(body, *request);
        return body;
    }
    case LiveDataCommand::Unsubscribe:
        // The handle goes out as given: a new one would name no existing subscription.
        appendHead(body, message.command, message.handle);
        return body;
    case LiveDataCommand::ClearAll:
        // Sends handle 0 whatever the message holds.
        appendHead(body, message.command, 0);
        return body;
    default:
        report(APIEvent::Type::LiveDataInvalidCommand, Severity::Error);
        return body;
    }
}

} // namespace

bool writeLiveData(const LiveDataMessage& message, std::vector<uint8_t>& out, const ReportFunction& report)
{
    const auto body = requestBody(message, report);
    if (body.empty())
        return false;
    out.push_back(commandLongHeader);
    // Two lengths go out: a 12-byte body gives 22 here and 12 in the field right before the body.
    appendU16(out, static_cast<uint16_t>(body.size() + packetOverhead));
    out.push_back(extendedCommandByte);
    appendU16(out, liveDataId);
    appendU16(out, static_cast<uint16_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return true;
}

} // namespace zarorv
