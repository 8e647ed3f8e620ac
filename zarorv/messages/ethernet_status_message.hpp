#pragma once

#include "zarorv/messages/message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>
#include <memory>

namespace zarorv {

// The link state of one of the device's Ethernet ports, carried in a frame with id 0x162 on ORVIX.
class EthernetStatusMessage : public RawMessage {
public:
    EthernetStatusMessage() : RawMessage(Type::EthernetStatus) {}

    // Reads the frame's data: at least 6 bytes, known codes and an Ethernet or automotive Ethernet
    // port. `network` is that port.
    static std::shared_ptr<EthernetStatusMessage> read(wire::Bytes data);

    bool flagA = false;
    uint8_t codeA = 0;
    bool flagB = false;
    uint8_t codeB = 0;
};

} // namespace zarorv
