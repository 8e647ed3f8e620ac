#pragma once

#include "zarorv/events/report_function.hpp"
#include "zarorv/messages/live_data_message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace zarorv {

// The device's acknowledgement of a live-data request.
class LiveDataStatusMessage : public LiveDataMessage {
public:
    LiveDataCommand requestedCommand = LiveDataCommand::Status;
    uint32_t status = 0;
};

struct LiveDataValue {
    uint64_t value = 0;
    uint32_t valueExtra = 0;

    bool operator==(const LiveDataValue&) const = default;
};

// Values of the signals a handle subscribed to.
class LiveDataValueMessage : public LiveDataMessage {
public:
    std::vector<LiveDataValue> values;
};

// Reads extended reply 0x35, header included: a status or a values message. Reports 0x1001 for a
// payload below 16 bytes, 0x2046 for another version and 0x2044 for another command.
std::shared_ptr<LiveDataMessage> readLiveData(wire::Bytes payload, const ReportFunction& report);

} // namespace zarorv
