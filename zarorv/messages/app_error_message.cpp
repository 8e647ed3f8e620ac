/*
 * Reads the four values of an application error from fixed offsets and reports a payload too short
 * to hold them.
 */
#include "zarorv/messages/app_error_message.hpp"

namespace zarorv {

std::shared_ptr<AppErrorMessage> AppErrorMessage::read(wire::Bytes payload, const ReportFunction& report)
{
    // The last value ends at byte 12; bytes beyond that are ignored.
    if (payload.size() < 12) {
        report(APIEvent::Type::AppErrorParsingFailure, APIEvent::Severity::Error);
        return nullptr;
    }
    auto message = std::make_shared<AppErrorMessage>();
    message->value1 = wire::loadU16(&payload[0]);
    message->value2 = wire::loadU16(&payload[2]);
    message->value3 = wire::loadU32(&payload[4]);
    message->value4 = wire::loadU32(&payload[8]);
    return message;
}

} // namespace zarorv
