#pragma once

#include "zarorv/events/report_function.hpp"
#include "zarorv/link/packet.hpp"
#include "zarorv/util/clock.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace zarorv {

class RingBuffer;
class RingView;

// Cuts the received byte stream into packets and finishes outgoing packets.
// The receive side belongs to one read loop; wrap and checksum only read the two options.
class Packetizer {
public:
    // A device sends each packet whole, so even the longest arrives well within this. A packet still
    // incomplete this long after the input that first saw it was begun by damage or noise; a busy
    // link never goes quiet, so without this bound its bytes would hide the packets behind it.
    static constexpr std::chrono::milliseconds incompleteLimit{1000};

    explicit Packetizer(ReportFunction report, std::shared_ptr<Clock> clock = Clock::steady());

    // Runs over the buffer until more bytes are needed; consumes only dropped bytes and whole packets.
    // A packet left incomplete for `incompleteLimit` loses its sync byte and the search goes on from
    // the next byte, with one FailedToRead event. True when finished packets are waiting for output.
    bool input(RingBuffer& bytes);
    // Hands the finished packets over and forgets them. They stay valid until the next input, which
    // refills the storage of every packet nobody else holds (or took out of the span) by then.
    std::span<std::shared_ptr<Packet>> output();

    // Whether the bytes left in the buffer begin a packet that is not complete yet.
    bool awaitsRestOfPacket() const { return state != State::SyncSearch; }
    // For a link that has gone quiet with a packet still incomplete: a device sends each packet
    // whole, so the header was damage (a cut packet or noise with a sync byte). Its sync byte is
    // dropped and the search starts again on the next byte, so packets behind it are found.
    void dropIncompletePacket(RingBuffer& bytes);

    // Turns header and payload into a packet: checksum, sync byte in front, pad to an even length.
    std::vector<uint8_t>& wrap(std::vector<uint8_t>& bytes, bool addChecksum) const;
    // Two's complement of the 8-bit sum.
    static uint8_t checksum(std::span<const uint8_t> bytes);

    bool disableChecksum = false; // short packets are not verified; wrap appends 0 instead
    bool align16bit = true;       // wrap pads to an even length with 0x41

private:
    enum class State { SyncSearch, FirstHeaderByte, LongHeader, ExtendedHeader, Payload };

    // Runs the state machine until it needs more bytes than `bytes` holds.
    void run(RingView& bytes);
    // Whether the incomplete packet at the front of `bytes` has outlived `incompleteLimit`; a packet
    // not seen before starts its time now.
    bool incompleteTooLong(const RingView& bytes);
    // Drops the sync byte of the incomplete packet, if the bytes still hold it, and searches again.
    void abandonPacket(RingView& bytes);

    // Each step answers false when it needs more bytes than the buffer holds.
    bool syncSearch(RingView& bytes);
    bool firstHeaderByte(RingView& bytes);
    bool longHeader(RingView& bytes);
    bool extendedHeader(RingView& bytes);
    bool payload(RingView& bytes);

    void setNetwork(Network::NetID netid, bool expand);
    bool padFollows() const;
    void restartSearch(RingView& bytes);
    // The storage for the next finished packet.
    Packet& nextPacket();

    ReportFunction report;
    std::shared_ptr<Clock> clock;
    // Where the last packet left incomplete begins in the stream, and when an input first left it so.
    std::optional<uint64_t> incompleteAt;
    Clock::TimePoint incompleteSince;
    State state = State::SyncSearch;
    size_t packetLength = 0; // from the sync byte to the end of the payload
    size_t headerSize = 0;
    bool hasChecksum = false;
    bool gotGoodPackets = false;
    Network network;
    // Finished packets are the first `finished`; the rest is storage kept for later passes.
    std::vector<std::shared_ptr<Packet>> packets;
    size_t finished = 0;
};

} // namespace zarorv
