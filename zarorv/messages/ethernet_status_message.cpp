/*
 * Decodes a 6-byte Ethernet status and translates the device's two code bytes into the message's
 * own numbering. The second translation depends on the network's type, so the network id is read
 * first.
 */
#include "zarorv/messages/ethernet_status_message.hpp"

#include <optional>

namespace zarorv {
namespace {

constexpr size_t ethernetStatusMinimumSize = 6;
constexpr uint8_t unknownCode = 0xFF;

std::optional<uint8_t> mapCode(uint8_t code, std::initializer_list<std::pair<uint8_t, uint8_t>> table)
{
    for (const auto& [from, to] : table) {
        if (from == code)
            return to;
    }
    return std::nullopt;
}

std::optional<uint8_t> mapCodeA(uint8_t code)
{
    // Codes 0 to 3 are rotated, with 3 becoming 0; codes above 6 have no mapping.
    return mapCode(code, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 4}, {5, 5}, {6, 6}});
}

std::optional<uint8_t> mapCodeB(uint8_t code, Network::Type type)
{
    // The same code can differ by type: 0 becomes 4 here but 0 on automotive Ethernet, which has
    // no mapping for 3.
    if (type == Network::Type::Ethernet)
        return mapCode(code, {{0, 4}, {1, 1}, {2, 2}, {3, 0}, {unknownCode, 3}});
    if (type == Network::Type::AutomotiveEthernet)
        return mapCode(code, {{0, 0}, {1, 1}, {2, 2}, {unknownCode, 3}});
    return std::nullopt;
}

} // namespace

std::shared_ptr<EthernetStatusMessage> EthernetStatusMessage::read(wire::Bytes data)
{
    if (data.size() < ethernetStatusMinimumSize)
        return nullptr;
    const auto netId = static_cast<Network::NetID>(wire::loadU16(&data[3]));
    const auto codeA = mapCodeA(data[1]);
    const auto codeB = mapCodeB(data[5], Network::typeOfNetId(netId, false));
    // One unmapped code, or a network of another type, discards the whole message.
    if (!codeA || !codeB)
        return nullptr;
    auto message = std::make_shared<EthernetStatusMessage>();
    message->flagA = data[0] != 0;
    message->codeA = *codeA;
    message->flagB = data[2] != 0;
    message->network = Network(netId, true);
    message->codeB = *codeB;
    return message;
}

} // namespace zarorv
