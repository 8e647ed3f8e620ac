#pragma once

#include "zarorv/messages/message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>
#include <memory>

namespace zarorv {

// A PTP time: 48-bit seconds and nanoseconds.
struct PTPTimestamp {
    uint64_t seconds = 0;
    uint32_t nanoseconds = 0;

    bool operator==(const PTPTimestamp&) const = default;
};

// The answer to extended command 0x19: the device's gPTP state in twelve groups of values. Older
// firmware sends fewer groups; the values of groups not sent stay 0 and `truncated` is set.
class GPTPStatus : public Message {
public:
    GPTPStatus() : Message(Type::GPTPStatus) {}

    // The whole extended payload; the u16 at 2 counts the status bytes from byte 4.
    static std::shared_ptr<GPTPStatus> read(wire::Bytes payload);

    PTPTimestamp timestamp1; // group 1
    uint8_t value1 = 0;      // group 2 ...
    uint8_t value2 = 0;
    uint8_t value3 = 0;
    uint16_t value4 = 0;
    uint8_t value5 = 0;
    uint64_t value6 = 0;
    uint16_t value7 = 0;
    uint64_t value8 = 0;
    uint16_t value9 = 0;
    uint16_t value10 = 0;
    uint64_t value11 = 0; // group 3
    uint8_t value12 = 0;  // groups 4 and 5
    uint8_t value13 = 0;
    uint64_t value14 = 0; // group 6
    uint8_t value15 = 0;  // groups 7 to 9
    uint8_t value16 = 0;
    uint8_t value17 = 0;
    PTPTimestamp timestamp2; // group 10
    uint16_t value18 = 0;    // group 11 ...
    uint64_t value19 = 0;
    uint16_t value20 = 0;
    uint64_t value21 = 0;
    uint16_t value22 = 0;
    uint64_t value23 = 0;
    uint16_t value24 = 0;
    uint32_t value25 = 0;
    uint32_t value26 = 0;
    uint32_t value27 = 0;
    uint32_t value28 = 0;
    uint64_t value29 = 0; // group 12 ...
    uint16_t value30 = 0;
    uint32_t value31 = 0;
    uint64_t value32 = 0;
    uint8_t value33 = 0;
    uint8_t value34 = 0;
    uint16_t value35 = 0;
    uint8_t value36 = 0;
    uint8_t value37 = 0;
    bool truncated = false;
};

} // namespace zarorv
