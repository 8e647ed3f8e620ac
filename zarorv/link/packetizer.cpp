#include "zarorv/link/packetizer.hpp"

#include "zarorv/events/event_manager.hpp"
#include "zarorv/link/ring_buffer.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <utility>

namespace zarorv {

namespace {

constexpr uint8_t syncByte = 0xAA;
constexpr uint8_t padByte = 0x41;
constexpr size_t shortHeaderSize = 2;
constexpr size_t longHeaderSize = 6;
constexpr size_t extendedPacketHeaderSize = 7;
// Bytes 2 to 4 of an extended header; byte 1 is the sync byte once more.
constexpr uint8_t extendedMarker[] = {0xAA, 0x55, 0x55};

} // namespace

Packetizer::Packetizer(ReportFunction report, std::shared_ptr<Clock> clock)
    : report(std::move(report)), clock(std::move(clock))
{}

bool Packetizer::input(RingBuffer& bytes)
{
    RingView view = bytes.view();
    run(view);
    // Behind a packet that has waited too long may lie replies that came meanwhile.
    while (awaitsRestOfPacket() && incompleteTooLong(view)) {
        report(APIEvent::Type::FailedToRead, APIEvent::Severity::Error);
        abandonPacket(view);
        run(view);
    }
    bytes.consume(view);
    return finished > 0;
}

void Packetizer::run(RingView& view)
{
    bool progressed = true;
    while (progressed) {
        switch (state) {
        case State::SyncSearch:
            progressed = syncSearch(view);
            break;
        case State::FirstHeaderByte:
            progressed = firstHeaderByte(view);
            break;
        case State::LongHeader:
            progressed = longHeader(view);
            break;
        case State::ExtendedHeader:
            progressed = extendedHeader(view);
            break;
        case State::Payload:
            progressed = payload(view);
            break;
        }
    }
}

bool Packetizer::incompleteTooLong(const RingView& bytes)
{
    const auto now = clock->now();
    if (incompleteAt != bytes.readCursor()) {
        incompleteAt = bytes.readCursor();
        incompleteSince = now;
        return false;
    }
    return now - incompleteSince >= incompleteLimit;
}

std::span<std::shared_ptr<Packet>> Packetizer::output()
{
    return {packets.data(), std::exchange(finished, 0)};
}

void Packetizer::dropIncompletePacket(RingBuffer& bytes)
{
    if (!awaitsRestOfPacket())
        return;
    RingView view = bytes.view();
    abandonPacket(view);
    bytes.consume(view);
}

void Packetizer::abandonPacket(RingView& bytes)
{
    // A ring emptied meanwhile (a firmware update clears it) has no sync byte left to drop.
    if (bytes.size() > 0)
        bytes.pop(1);
    state = State::SyncSearch;
}

bool Packetizer::syncSearch(RingView& bytes)
{
    if (!bytes.dropUntil(syncByte))
        return false;
    state = State::FirstHeaderByte;
    return true;
}

bool Packetizer::firstHeaderByte(RingView& bytes)
{
    if (bytes.size() < 2)
        return false;
    const uint8_t header = bytes.at(1);
    const size_t length = header >> 4;
    if (length == 0) {
        state = State::LongHeader;
    } else if (header == syncByte) {
        state = State::ExtendedHeader;
    } else {
        setNetwork(static_cast<Network::NetID>(header & 0x0F), true);
        hasChecksum = true;
        headerSize = shortHeaderSize;
        packetLength = length + shortHeaderSize;
        state = State::Payload;
    }
    return true;
}

bool Packetizer::longHeader(RingView& bytes)
{
    if (bytes.size() < longHeaderSize)
        return false;
    uint8_t scratch[longHeaderSize];
    const uint8_t* header = bytes.bytes(0, longHeaderSize, scratch);
    packetLength = wire::loadU16(header + 2);
    if (packetLength < longHeaderSize) {
        EventManager::GetInstance().add(APIEvent::Type::FailedToRead, APIEvent::Severity::Error);
        restartSearch(bytes);
        return true;
    }
    setNetwork(static_cast<Network::NetID>(wire::loadU16(header + 4)), false);
    hasChecksum = false;
    headerSize = longHeaderSize;
    state = State::Payload;
    return true;
}

bool Packetizer::extendedHeader(RingView& bytes)
{
    for (size_t i = 0; i < std::size(extendedMarker); ++i) {
        if (bytes.size() < i + 3)
            return false;
        if (bytes.at(i + 2) != extendedMarker[i]) {
            restartSearch(bytes);
            return true;
        }
    }
    if (bytes.size() < extendedPacketHeaderSize)
        return false;
    uint8_t scratch[2];
    const uint8_t* length = bytes.bytes(5, 2, scratch);
    setNetwork(Network::NetID::DISK_DATA, true);
    hasChecksum = false;
    headerSize = extendedPacketHeaderSize;
    packetLength = wire::loadU16(length) + extendedPacketHeaderSize;
    state = State::Payload;
    return true;
}

bool Packetizer::payload(RingView& bytes)
{
    // The byte after the payload is awaited for a checksum, and for the pad of an even NetID 10 packet.
    const bool pad = padFollows();
    const size_t needed = packetLength + ((hasChecksum || pad) ? 1 : 0);
    if (bytes.size() < needed)
        return false;

    Packet& packet = nextPacket();
    bytes.copyTo(packet.data, headerSize, packetLength - headerSize);

    if (hasChecksum && !disableChecksum && checksum(packet.data) != bytes.at(packetLength)) {
        if (gotGoodPackets)
            report(APIEvent::Type::PacketChecksumError, APIEvent::Severity::Error);
        restartSearch(bytes);
        return true;
    }

    gotGoodPackets = true;
    packet.network = network;
    ++finished;
    // A short packet's checksum stays for the sync search to drop, unless it is the pad of NetID 10.
    bytes.pop(packetLength + (pad ? 1 : 0));
    state = State::SyncSearch;
    return true;
}

Packet& Packetizer::nextPacket()
{
    if (finished == packets.size())
        packets.emplace_back();
    auto& slot = packets[finished];
    // A packet a consumer still holds is its own now; it is never written again.
    if (!slot || slot.use_count() != 1)
        slot = std::make_shared<Packet>();
    return *slot;
}

bool Packetizer::padFollows() const
{
    return network.getNetID() == Network::NetID::DISK_DATA && (packetLength - headerSize) % 2 == 0;
}

void Packetizer::setNetwork(Network::NetID netid, bool expand)
{
    // Building a network classifies its id; consecutive packets mostly share one. The ids of short
    // and extended packets (0 to 15) read the same with and without the sub-device split.
    if (netid != network.getNetID())
        network = Network(netid, expand);
}

void Packetizer::restartSearch(RingView& bytes)
{
    bytes.pop(1);
    state = State::SyncSearch;
}

std::vector<uint8_t>& Packetizer::wrap(std::vector<uint8_t>& bytes, bool addChecksum) const
{
    if (addChecksum)
        bytes.push_back(disableChecksum ? 0 : checksum(bytes));
    bytes.insert(bytes.begin(), syncByte);
    if (align16bit && bytes.size() % 2 != 0)
        bytes.push_back(padByte);
    return bytes;
}

uint8_t Packetizer::checksum(std::span<const uint8_t> bytes)
{
    unsigned sum = 0;
    for (uint8_t byte : bytes)
        sum += byte;
    return static_cast<uint8_t>(0u - sum);
}

} // namespace zarorv
