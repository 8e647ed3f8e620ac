#pragma once

#include "zarorv/firmware/device_app_version.hpp"
#include "zarorv/messages/message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zarorv {

// The firmware versions of the device's chips: the main chip's list (answer to 0xA3) or the
// further chip's one version (answer to 0xA9).
class VersionMessage : public Message {
public:
    explicit VersionMessage(bool mainChip) : Message(Type::DeviceVersion), mainChip(mainChip) {}

    // The whole MAIN51 payload, command byte included.
    static std::shared_ptr<VersionMessage> read(wire::Bytes payload);

    bool mainChip;
    // An empty slot is a chip the device reports as absent.
    std::vector<std::optional<DeviceAppVersion>> versions;
};

} // namespace zarorv
