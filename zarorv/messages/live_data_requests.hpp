#pragma once

#include "zarorv/events/report_function.hpp"
#include "zarorv/messages/live_data_message.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

// One signal of a live-data request, as the firmware identifies it.
struct LiveDataSignal {
    uint16_t value16 = 0;
    uint32_t value32a = 0;
    uint32_t value32b = 0;
    uint32_t value32c = 0;
};

// Asks the device to report the values of signals under one handle.
class LiveDataSubscribeMessage : public LiveDataMessage {
public:
    LiveDataSubscribeMessage() { command = LiveDataCommand::Subscribe; }

    uint32_t parameter1 = 0;
    uint32_t parameter2 = 0;
    std::vector<LiveDataSignal> signals;
};

struct LiveDataSetValue {
    LiveDataSignal signal;
    uint64_t value = 0;
};

// Sets signals to values.
class LiveDataSetValuesMessage : public LiveDataMessage {
public:
    LiveDataSetValuesMessage() { command = LiveDataCommand::SetValues; }

    std::vector<LiveDataSetValue> values;
};

// Appends the live-data request as a command long packet (everything after the sync byte) carrying
// extended command 0x35. A subscribe or set-values request with handle 0 is sent with a new handle,
// which the device's acknowledgement carries; the message itself is not changed, as messages handed
// on never are (take a handle from LiveDataHandles first to know it up front). Reports 0x2045 for a
// request without records, 0x1012 for more records than a packet holds and 0x2044 for a command
// the host does not send.
bool writeLiveData(const LiveDataMessage& message, std::vector<uint8_t>& out, const ReportFunction& report);

} // namespace zarorv
