#pragma once

#include <cstdint>
#include <vector>

namespace zarorv {
class RingBuffer;
}

namespace zarorv::Bootloader {

// One answer of a SALK bootloader: 0xAA, a code, a 16-bit little-endian length and the data.
struct SALKReply {
    uint8_t sync = 0xAA;
    uint16_t length = 0;
    // Refused until the code byte has been read.
    uint8_t code = 0x7F;
    std::vector<uint8_t> data;
    bool complete = false;
};

// Assembles SALK answers from the bytes of a receive ring, across as many deliveries as they
// take. Bytes outside an answer are skipped; an answer whose code is neither accepted nor refused
// is dropped and the search for the next one goes on behind its code byte.
class SALKReplyParser {
public:
    static constexpr uint8_t sync = 0xAA;
    static constexpr uint8_t accepted = 0x77;
    static constexpr uint8_t refused = 0x7F;

    // Consumes every readable byte of `ring`; whether a complete answer is pending.
    bool parse(RingBuffer& ring);
    // The complete answers in arrival order; an incomplete one stays.
    std::vector<SALKReply> takeComplete();
    // Forgets an answer begun, whose remaining bytes are gone.
    void reset();

private:
    enum class State { sync, code, lengthLow, lengthHigh, data };

    void take(RingBuffer& ring);
    void takeData(RingBuffer& ring);
    void finish();

    State state = State::sync;
    std::vector<SALKReply> pending;
};

} // namespace zarorv::Bootloader
