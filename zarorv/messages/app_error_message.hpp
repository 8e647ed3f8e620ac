#pragma once

#include "zarorv/events/report_function.hpp"
#include "zarorv/messages/message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>
#include <memory>

namespace zarorv {

// An error the device's application reports on APP_ERROR.
class AppErrorMessage : public RawMessage {
public:
    AppErrorMessage() : RawMessage(Type::AppError) { network = Network(Network::NetID::APP_ERROR); }

    // Needs all 12 bytes of the four values; anything shorter reports 0x2055.
    static std::shared_ptr<AppErrorMessage> read(wire::Bytes payload, const ReportFunction& report);

    uint16_t value1 = 0;
    uint16_t value2 = 0;
    uint32_t value3 = 0;
    uint32_t value4 = 0;
};

} // namespace zarorv
