#pragma once

#include "zarorv/messages/message.hpp"
#include "zarorv/network/network.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <memory>

namespace zarorv {

// The answer to extended command 0x40: the MAC address of each of the device's networks.
class AllMACAddressesMessage : public Message {
public:
    using MACAddress = std::array<uint8_t, 6>;

    static constexpr size_t maximumEntries = 32;

    AllMACAddressesMessage() : Message(Type::AllMACAddresses) {}

    // The whole extended payload; nothing for more than 32 entries or entries cut off.
    static std::shared_ptr<AllMACAddressesMessage> read(wire::Bytes payload);

    // When two entries name one network, the first stays.
    std::map<Network::NetID, MACAddress> macAddresses;
};

} // namespace zarorv
