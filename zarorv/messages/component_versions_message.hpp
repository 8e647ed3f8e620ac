#pragma once

#include "zarorv/messages/message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace zarorv {

// The firmware one of the device's chips runs.
struct ComponentVersion {
    bool valid = false;
    uint8_t extraByte = 0;   // the target byte that flashing the chip through its application addresses
    uint8_t variant = 0;     // some models pick their variant from it
    uint32_t identifier = 0; // the chip id
    uint32_t version = 0;
    uint32_t versionExtra = 0;

    bool operator==(const ComponentVersion&) const = default;
};

// The answer to extended command 0x1A.
class ComponentVersionsMessage : public Message {
public:
    ComponentVersionsMessage() : Message(Type::ComponentVersions) {}

    // The whole extended payload; a count of 0 or one the payload cannot hold gives no versions.
    static std::shared_ptr<ComponentVersionsMessage> read(wire::Bytes payload);

    std::vector<ComponentVersion> versions;
};

} // namespace zarorv
