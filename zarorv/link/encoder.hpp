#pragma once

#include "zarorv/events/report_function.hpp"
#include "zarorv/link/message_codecs.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zarorv {

class Packetizer;

// Turns what the host sends into packet bytes ready for the transport. Holds no state besides its
// options, so any number of sending threads may share it, each with its own output vector.
class Encoder {
public:
    explicit Encoder(ReportFunction report, const MessageWriters& writers = MessageWriters::standard());

    // One command packet on MAIN51 (0xA7 goes as a raw message on ORVIX).
    bool encodeCommand(const Packetizer& packetizer, std::vector<uint8_t>& out, uint8_t command,
                       const std::vector<uint8_t>& arguments = {});
    // The packet bytes of a message; on failure an event is reported and `out` is left empty.
    bool encode(const Packetizer& packetizer, std::vector<uint8_t>& out, const std::shared_ptr<Message>& message);

    bool allowCanFd = false;
    bool allowEthPhy = false;

private:
    bool encodeMessage(const Packetizer& packetizer, std::vector<uint8_t>& out, const Message& message);
    bool encodeMain51(const Packetizer& packetizer, std::vector<uint8_t>& out, const Message& message);
    bool encodeRaw(const Packetizer& packetizer, std::vector<uint8_t>& out, const Message& message);
    bool encodeEthPhy(const Packetizer& packetizer, std::vector<uint8_t>& out, const Message& message);
    bool encodeLiveData(const Packetizer& packetizer, std::vector<uint8_t>& out, const Message& message);
    bool encodeFrame(const Packetizer& packetizer, std::vector<uint8_t>& out, const Message& message);
    bool encodeCAN(const Packetizer& packetizer, std::vector<uint8_t>& out, const Frame& frame);
    bool encodeEthernet(const Packetizer& packetizer, std::vector<uint8_t>& out, const Frame& frame);
    template <class M>
    bool encodeNetworkBody(const Packetizer& packetizer, std::vector<uint8_t>& out, const Frame& frame,
                           MessageWriters::Writer<M> writer);
    template <class M>
    bool encodeCommandBody(const Packetizer& packetizer, std::vector<uint8_t>& out, const Message& message,
                           MessageWriters::Writer<M> writer);

    // `out` holds the payload; it becomes a short packet on the given network nibble.
    bool finishShort(const Packetizer& packetizer, std::vector<uint8_t>& out, uint8_t networkNibble);
    // `out` holds a long packet after its sync byte with the length field still open.
    bool finishLong(const Packetizer& packetizer, std::vector<uint8_t>& out);
    bool refuse(APIEvent::Type type);

    ReportFunction report;
    MessageWriters writers;
};

} // namespace zarorv
