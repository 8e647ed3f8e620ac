/*
 * Turns a payload of 16-bit units into text, one wchar_t for each unit.
 */
#include "zarorv/messages/log_data_message.hpp"

namespace zarorv {

std::shared_ptr<LogDataMessage> LogDataMessage::read(wire::Bytes payload)
{
    if (payload.size() % 2 != 0)
        return nullptr;
    auto message = std::make_shared<LogDataMessage>();
    message->text.reserve(payload.size() / 2);
    // Surrogate pairs stay two separate characters; an empty payload gives empty text.
    for (size_t offset = 0; offset < payload.size(); offset += 2)
        message->text.push_back(static_cast<wchar_t>(wire::loadU16(&payload[offset])));
    return message;
}

} // namespace zarorv
