#pragma once

#include "zarorv/events/report_function.hpp"
#include "zarorv/messages/can_message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zarorv {

// The bytes a data length code stands for: 0-8 as they are, 9-15 only on CAN FD.
std::optional<uint8_t> canDlcBytes(uint8_t dlc, bool fd);

// A CANMessage, or a CANErrorMessage for an error report (word 2 bit 8). Nothing below 24 bytes or
// when a CAN FD frame's data beyond the eighth byte is not all in the record.
std::shared_ptr<RawMessage> readCAN(wire::Bytes record);

// Appends the body of a network long packet. Reports 0x2021 for a remote CAN FD frame, 0x1012 for
// more data than the frame type holds or a wireDlc that does not fit, 0x2019 for an identifier out
// of range.
bool writeCAN(const CANMessage& message, std::vector<uint8_t>& out, const ReportFunction& report);

} // namespace zarorv
