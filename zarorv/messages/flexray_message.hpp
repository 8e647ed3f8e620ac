/*
 * Holds what was decoded from one FlexRay record: a symbol if `symbol` is not `None`, otherwise a
 * frame.
 */
#pragma once

#include "zarorv/messages/message.hpp"

#include <cstdint>

namespace zarorv {

enum class FlexRaySymbol : uint32_t { None = 0, CollisionAvoidance = 1, Wakeup = 2, Other = 3 };
enum class FlexRayCrcStatus : uint32_t { Ok = 0, Error = 1, NoCrc = 2 };
// `readFlexRay` picks A or B from a single bit, so `Both` does not come from it.
enum class FlexRayChannel : uint32_t { A = 1, B = 2, Both = 3 };

// A FlexRay frame or symbol; times are in seconds.
class FlexRayMessage : public Frame {
public:
    uint16_t slotId = 0;
    double tssLength = 0;
    double frameLength = 0;
    FlexRaySymbol symbol = FlexRaySymbol::None;
    FlexRayCrcStatus headerCrcStatus = FlexRayCrcStatus::Ok;
    // Eleven bits; filled in even when `headerCrcStatus` is Error.
    uint16_t headerCrc = 0;
    FlexRayCrcStatus frameCrcStatus = FlexRayCrcStatus::Ok;
    FlexRayChannel channel = FlexRayChannel::A;
    bool nullFrame = false;
    bool reservedBit = false;
    bool payloadPreamble = false;
    bool syncFrame = false;
    bool startupFrame = false;
    bool dynamicFrame = false;
    uint8_t cycle = 0;
    uint8_t cycleRepetition = 0;
};

} // namespace zarorv
