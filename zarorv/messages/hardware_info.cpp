/*
 * Decodes the hardware reply from fixed offsets, returning null below 11 bytes.
 */
#include "zarorv/messages/hardware_info.hpp"

namespace zarorv {

std::shared_ptr<HardwareInfo> HardwareInfo::read(wire::Bytes payload)
{
    if (payload.size() < 11)
        return nullptr;
    auto message = std::make_shared<HardwareInfo>();
    message->manufactureDate = {payload[2], payload[3], wire::loadU16(&payload[4])};
    message->hardwareRevision = {payload[6], payload[7]};
    // Byte 8 is skipped; byte 10, the last one read, sets the minimum size.
    message->bootloaderVersion = {payload[9], payload[10]};
    return message;
}

} // namespace zarorv
