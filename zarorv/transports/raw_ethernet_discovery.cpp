/*
 * Builds the request that asks devices for their serials and reads the answers out of received
 * frames. Incoming bytes pass from the framer through a ring buffer to the packetizer, and packets
 * that decode to a serial message give the answers. Both functions build their own codec objects,
 * so nothing carries over between calls.
 */
#include "zarorv/transports/raw_ethernet_discovery.hpp"

#include "zarorv/link/commands.hpp"
#include "zarorv/link/decoder.hpp"
#include "zarorv/link/encoder.hpp"
#include "zarorv/link/packetizer.hpp"
#include "zarorv/link/ring_buffer.hpp"
#include "zarorv/link/serial_field.hpp"
#include "zarorv/messages/serial_number_message.hpp"
#include "zarorv/transports/raw_ethernet_framer.hpp"

namespace zarorv {
namespace {

constexpr size_t receiveBufferSize = 4096;

// Discovery's codec reports nothing: whatever else is on the wire is none of its business.
void quiet(APIEvent::Type, APIEvent::Severity) {}

} // namespace

std::vector<uint8_t> discoveryRequest(const MacAddress& adapterMac)
{
    const Packetizer packetizer(quiet);
    Encoder encoder(quiet);
    RawEthernetFrame frame;
    frame.source = adapterMac;
    encoder.encodeCommand(packetizer, frame.payload, static_cast<uint8_t>(Command::RequestSerialNumber));
    return frame.toBytes();
}

std::vector<DiscoveryAnswer> readDiscoveryAnswers(std::span<const uint8_t> frameBytes, const MacAddress& adapterMac)
{
    RawEthernetFramer framer;
    framer.localAddress = adapterMac;
    // The answering devices' addresses are not known yet; ethertype and destination are still
    // checked.
    framer.acceptAnySource = true;
    RingBuffer buffer(receiveBufferSize);
    // A single fragment of a longer packet ends here too, as this fresh framer never sees the
    // other pieces.
    if (!framer.addIncomingFrame(frameBytes) || !buffer.write(framer.takeIncomingBytes()))
        return {};
    // Parsed again because the framer hands out payload bytes without their sender.
    const MacAddress source = RawEthernetFrame(frameBytes).source;
    Packetizer packetizer(quiet);
    Decoder decoder(quiet);
    packetizer.input(buffer);
    std::vector<DiscoveryAnswer> answers;
    for (const auto& packet : packetizer.output()) {
        std::shared_ptr<Message> message;
        if (!decoder.decode(message, packet))
            continue;
        const auto reply = std::dynamic_pointer_cast<SerialNumberMessage>(message);
        if (reply && reply->serial.size() == serialLength)
            answers.push_back({reply->serial, source});
    }
    return answers;
}

} // namespace zarorv
