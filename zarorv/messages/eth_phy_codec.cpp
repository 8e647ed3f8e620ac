/*
 * Converts batches of Ethernet PHY register accesses to and from a body with a 4-byte header and
 * 8-byte entries. The reader tells two failures apart: a missing header is reported and gives
 * null, while a header that does not match the body gives a message without entries. The writer
 * validates the whole batch before appending, so a refusal leaves the output unchanged.
 */
#include "zarorv/messages/eth_phy_codec.hpp"

namespace zarorv {
namespace {

using Severity = APIEvent::Severity;

constexpr size_t phyHeaderSize = 4;
constexpr uint8_t bodyVersion = 1;
constexpr uint8_t phyEntrySize = 8;
constexpr size_t maximumEntries = 128;
constexpr uint8_t maximumAddress = 31;

constexpr uint16_t flagABit = 1u << 0;
constexpr uint16_t flagBBit = 1u << 1;
constexpr uint16_t clause45Bit = 1u << 2;
constexpr unsigned nibbleAShift = 8;
constexpr unsigned nibbleBShift = 12;

// A control word of 0x3205 sets flagA and clause45 and gives nibbleA 2 and nibbleB 3.
PhyMessage readPhyEntry(const uint8_t* entry)
{
    const uint16_t control = wire::loadU16(entry);
    PhyMessage phy;
    phy.flagA = control & flagABit;
    phy.flagB = control & flagBBit;
    phy.clause45 = control & clause45Bit;
    phy.nibbleA = (control >> nibbleAShift) & 0x0F;
    phy.nibbleB = (control >> nibbleBShift) & 0x0F;
    phy.phyAddress = entry[2];
    phy.device = entry[3];
    phy.regAddress = wire::loadU16(entry + 4);
    phy.regValue = wire::loadU16(entry + 6);
    return phy;
}

void appendEntry(std::vector<uint8_t>& out, const PhyMessage& phy)
{
    uint16_t control = (phy.flagA ? flagABit : 0) | (phy.flagB ? flagBBit : 0) | (phy.clause45 ? clause45Bit : 0);
    // The mask keeps a value above 15 from spilling into neighbouring fields.
    control |= (phy.nibbleA & 0x0F) << nibbleAShift;
    control |= (phy.nibbleB & 0x0F) << nibbleBShift;
    wire::appendU16(out, control);
    out.push_back(phy.phyAddress);
    out.push_back(phy.device);
    wire::appendU16(out, phy.regAddress);
    wire::appendU16(out, phy.regValue);
}

// The 31 limit applies to the device for clause 45 and to the register for clause 22. A clause-45
// register may therefore use all 16 bits, and the device of a clause-22 access is not checked.
bool inRange(const PhyMessage& phy)
{
    const uint16_t target = phy.clause45 ? phy.device : phy.regAddress;
    return phy.phyAddress <= maximumAddress && target <= maximumAddress;
}

} // namespace

std::shared_ptr<EthPhyMessage> readEthPhy(wire::Bytes payload, const ReportFunction& report)
{
    if (payload.size() < phyHeaderSize) {
        report(APIEvent::Type::RequiredParameterNull, Severity::Error);
        return nullptr;
    }
    auto message = std::make_shared<EthPhyMessage>();
    const size_t count = wire::loadU16(&payload[0]);
    // The size must match exactly, not just suffice: 3 entries need 4 + 3 * 8 = 28 bytes. This
    // also keeps the loop below inside the payload.
    if (payload[2] != bodyVersion || payload[3] != phyEntrySize || count > maximumEntries ||
        payload.size() != phyHeaderSize + phyEntrySize * count)
        return message;
    for (size_t i = 0; i < count; ++i)
        message->messages.push_back(
            std::make_shared<PhyMessage>(readPhyEntry(&payload[phyHeaderSize + phyEntrySize * i])));
    return message;
}

bool writeEthPhy(const EthPhyMessage& message, std::vector<uint8_t>& out, const ReportFunction& report)
{
    const auto& entries = message.messages;
    if (entries.empty()) {
        report(APIEvent::Type::RequiredParameterNull, Severity::Error);
        return false;
    }
    if (entries.size() > maximumEntries) {
        report(APIEvent::Type::MessageTooLong, Severity::Error);
        return false;
    }
    // A separate pass before any output, so that a bad last entry does not leave half a body
    // behind. It also allows the second loop to dereference each pointer.
    for (const auto& phy : entries) {
        if (!phy) {
            report(APIEvent::Type::RequiredParameterNull, Severity::Error);
            return false;
        }
        if (!inRange(*phy)) {
            report(APIEvent::Type::ParameterOutOfRange, Severity::Error);
            return false;
        }
    }
    wire::appendU16(out, static_cast<uint16_t>(entries.size()));
    out.push_back(bodyVersion);
    out.push_back(phyEntrySize);
    for (const auto& phy : entries)
        appendEntry(out, *phy);
    return true;
}

} // namespace zarorv
