#pragma once

#include "zarorv/messages/message.hpp"

namespace zarorv {

// Bytes of an extended disk read, on DISK_DATA.
class DiskDataMessage : public RawMessage {
public:
    using RawMessage::RawMessage;
};

// One 512-byte block of flash memory, on SALK_INT_MEMORYREAD.
class FlashMemoryMessage : public RawMessage {
public:
    using RawMessage::RawMessage;

    uint16_t address = 0;
};

// One 512-byte block of the SD card, on ORV_MEMORY_SD_READ.
class OrvReadMemorySDMessage : public RawMessage {
public:
    using RawMessage::RawMessage;

    uint32_t address = 0;
};

} // namespace zarorv
