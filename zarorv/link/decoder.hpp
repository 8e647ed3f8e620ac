#pragma once

#include "zarorv/events/report_function.hpp"
#include "zarorv/link/message_codecs.hpp"
#include "zarorv/link/packet.hpp"

#include <cstdint>
#include <memory>

namespace zarorv {

// Turns each packet into one typed message. Used by one read loop only (K-line frames span packets).
class Decoder {
public:
    explicit Decoder(ReportFunction report, const MessageReaders& readers = MessageReaders::standard());

    // True when `result` holds a message to dispatch; otherwise nothing is dispatched and an event
    // may have been reported. The packet may be changed: an old-format packet is unwrapped in place,
    // and a payload that a message keeps whole is moved into it.
    bool decode(std::shared_ptr<Message>& result, const std::shared_ptr<Packet>& packet);

    // A bus frame's timestamp is the device's raw timestamp times this.
    uint16_t timestampResolution = 25;

private:
    enum class Timestamp { Scaled, AsRead };

    bool decodePacket(std::shared_ptr<Message>& result, Packet& packet);
    bool decodeBusFrame(std::shared_ptr<Message>& result, Packet& packet);
    bool finishBusFrame(std::shared_ptr<Message>& result, const Packet& packet, std::shared_ptr<RawMessage> frame,
                        Timestamp timestamp);
    bool decodeInternal(std::shared_ptr<Message>& result, Packet& packet);
    bool decodeOrvix(std::shared_ptr<Message>& result, Packet& packet);
    bool decodeMain51(std::shared_ptr<Message>& result, Packet& packet);
    bool decodeMemoryBlock(std::shared_ptr<Message>& result, Packet& packet);
    bool unwrapOldFormat(std::shared_ptr<Message>& result, Packet& packet);
    bool decodeReadSettings(std::shared_ptr<Message>& result, Packet& packet);
    bool decodeExtendedResponse(std::shared_ptr<Message>& result, Packet& packet);
    bool decodeExtendedData(std::shared_ptr<Message>& result, Packet& packet);
    bool readReply(std::shared_ptr<Message>& result, MessageReaders::Reader reader, const Packet& packet,
                   APIEvent::Severity onFailure);
    bool rawMessage(std::shared_ptr<Message>& result, Packet& packet);
    bool refuse(APIEvent::Severity severity);

    ReportFunction report;
    MessageReaders readers;
    KLineAssembly kLine;
};

} // namespace zarorv
