#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace zarorv {

// Cuts the record stream of a multi-channel device into records. The parse state survives between
// calls, so a record may arrive in any number of pieces.
class ChannelRecordParser {
public:
    struct Item {
        // A byte that opens no record; it was skipped on its own.
        bool unknownByte = false;
        uint8_t recordByte = 0;
        std::vector<uint8_t> payload;
    };

    // Takes the next record or unknown byte off the front of `queue`; empty when more bytes are needed.
    std::optional<Item> next(std::deque<uint8_t>& queue);
    // Starts again at a record byte.
    void reset();

    // The channel a record byte feeds, or empty when its payload goes to no channel.
    static std::optional<uint64_t> channelOf(uint8_t recordByte);

    static constexpr uint8_t memoryReadRecord = 0x52;
    static constexpr uint8_t outgoingRecord = 0x20;

private:
    enum class State { RecordByte, Address, Length, Payload };

    bool startRecord(std::deque<uint8_t>& queue);
    bool readLength(const std::deque<uint8_t>& queue);
    Item takePayload(std::deque<uint8_t>& queue);

    State state = State::RecordByte;
    uint16_t recordLength = 0;
    uint8_t recordByte = 0;
    size_t headerLength = 0;
};

} // namespace zarorv
