#pragma once

#include "zarorv/events/report_function.hpp"
#include "zarorv/messages/lin_message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zarorv {

// The LIN protected identifier: `id` with its two parity bits.
uint8_t linProtectedId(uint8_t id);

// The LIN classic checksum over `data`, or the enhanced one that covers `protectedId` as well.
uint8_t linChecksum(std::span<const uint8_t> data, bool enhanced, uint8_t protectedId);

// Stores the checksum of the message's data under its checksum model.
void computeLinChecksum(LINMessage& message);

// Finds out the frame's checksum model by itself; a checksum that matches neither model sets the
// last error flag. Nothing below 24 bytes.
std::shared_ptr<RawMessage> readLIN(wire::Bytes record);

// Appends the body of a network long packet; 0x1001 for a frame kind left unset.
bool writeLIN(const LINMessage& message, std::vector<uint8_t>& out, const ReportFunction& report);

} // namespace zarorv
