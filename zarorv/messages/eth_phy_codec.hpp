#pragma once

#include "zarorv/events/report_function.hpp"
#include "zarorv/messages/eth_phy_message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>
#include <memory>
#include <vector>

// The body of Ethernet PHY register requests and replies: u16 count, u8 version 1, u8 entry size 8,
// then 8 bytes per register access.
namespace zarorv {

// Reports 0x1001 below 4 bytes. A body of another version, entry size, more than 128 entries or
// a size other than its entries' gives a message without entries.
std::shared_ptr<EthPhyMessage> readEthPhy(wire::Bytes payload, const ReportFunction& report);

// Appends the body of 1 to 128 accesses (0x1001 for none or an empty slot, 0x1012 for more); each
// needs a PHY address up to 31 and a clause-45 device or a clause-22 register up to 31 (0x1004).
bool writeEthPhy(const EthPhyMessage& message, std::vector<uint8_t>& out, const ReportFunction& report);

} // namespace zarorv
