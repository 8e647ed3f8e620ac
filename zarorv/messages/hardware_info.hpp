#pragma once

#include "zarorv/messages/message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>
#include <memory>

namespace zarorv {

// The device's answer to 0xB7: when it was made and the revisions of its board and bootloader.
class HardwareInfo : public Message {
public:
    struct Date {
        uint8_t day = 0;
        uint8_t month = 0;
        uint16_t year = 0;
    };
    struct Version {
        uint8_t major = 0;
        uint8_t minor = 0;
    };

    HardwareInfo() : Message(Type::HardwareInfo) {}

    // The whole MAIN51 payload, command byte included; at least 11 bytes.
    static std::shared_ptr<HardwareInfo> read(wire::Bytes payload);

    Date manufactureDate;
    Version hardwareRevision;
    Version bootloaderVersion;
};

} // namespace zarorv
