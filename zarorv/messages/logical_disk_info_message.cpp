/*
 * Reads the logical disk reply from fixed offsets.
 */
#include "zarorv/messages/logical_disk_info_message.hpp"

namespace zarorv {

std::shared_ptr<LogicalDiskInfoMessage> LogicalDiskInfoMessage::read(wire::Bytes payload)
{
    // The fields take 2 + 3 * 4 = 14 bytes; a longer payload is accepted and its rest ignored.
    if (payload.size() < 14)
        return nullptr;
    auto message = std::make_shared<LogicalDiskInfoMessage>();
    message->connected = wire::loadU16(&payload[0]) != 0;
    message->value1 = wire::loadU32(&payload[2]);
    message->value2 = wire::loadU32(&payload[6]);
    message->value3 = wire::loadU32(&payload[10]);
    return message;
}

} // namespace zarorv
