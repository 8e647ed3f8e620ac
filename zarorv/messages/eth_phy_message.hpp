#pragma once

#include "zarorv/messages/message.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace zarorv {

// One Ethernet PHY register access.
struct PhyMessage {
    bool flagA = false;
    bool flagB = false;
    bool clause45 = false;
    uint8_t nibbleA = 0;
    uint8_t nibbleB = 0;
    uint8_t phyAddress = 0; // 0 to 31
    uint8_t device = 0;     // the clause-45 device, 0 to 31
    uint16_t regAddress = 0;
    uint16_t regValue = 0;
};

// A batch of PHY register accesses, sent as a request and answered on ETH_PHY_CONTROL.
class EthPhyMessage : public Message {
public:
    EthPhyMessage() : Message(Type::EthernetPhyRegister) {}

    std::vector<std::shared_ptr<PhyMessage>> messages;
};

} // namespace zarorv
