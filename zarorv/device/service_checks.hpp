#pragma once

#include "zarorv/device/device.hpp"

// What the device services share.
namespace zarorv::services {

inline void reportError(const Device& device, APIEvent::Type type)
{
    device.report(type, APIEvent::Severity::Error);
}

// Reports 0x1006 when the device is not open.
inline bool checkOpen(const Device& device)
{
    if (device.isOpen())
        return true;
    reportError(device, APIEvent::Type::DeviceCurrentlyClosed);
    return false;
}

inline bool knownMemory(Disk::MemoryType memType)
{
    return memType == Disk::MemoryType::Flash || memType == Disk::MemoryType::SD;
}

} // namespace zarorv::services
