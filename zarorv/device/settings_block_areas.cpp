/*
 * Pointers into the settings blocks are handed out only when the whole range fits, otherwise null.
 */
#include "zarorv/device/device_settings.hpp"
#include "zarorv/util/wire_bytes.hpp"

namespace zarorv {

const uint8_t* IDeviceSettings::deviceArea(size_t offset, size_t size) const
{
    return wire::holds(deviceBlock, offset, size) ? deviceBlock.data() + offset : nullptr;
}

uint8_t* IDeviceSettings::workingArea(size_t offset, size_t size)
{
    return wire::holds(workingBlock, offset, size) ? workingBlock.data() + offset : nullptr;
}

// Both blocks share one layout: a record at offset 40 maps to offset 40. The pointer must come
// from `deviceBlock`, or the subtraction means nothing.
uint8_t* IDeviceSettings::toWorking(const uint8_t* deviceRecord, size_t size)
{
    if (!deviceRecord)
        return nullptr;
    return workingArea(static_cast<size_t>(deviceRecord - deviceBlock.data()), size);
}

} // namespace zarorv
