#pragma once

#include "zarorv/messages/message.hpp"

#include <cstdint>

namespace zarorv {

// The live-data format every request carries and every reply must carry.
inline constexpr uint32_t liveDataVersion = 1;

enum class LiveDataCommand : uint32_t {
    Status = 0,
    Subscribe = 1,
    Unsubscribe = 2,
    Values = 3,
    ClearAll = 4,
    SetValues = 5,
};

// A live-data request or reply, carried in extended command 0x35.
class LiveDataMessage : public RawMessage {
public:
    LiveDataMessage() : RawMessage(Type::LiveData) {}

    uint32_t handle = 0;
    LiveDataCommand command = LiveDataCommand::Status;
};

} // namespace zarorv
