#pragma once

#include "zarorv/events/report_function.hpp"
#include "zarorv/messages/i2c_message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <memory>
#include <vector>

namespace zarorv {

// Needs exactly 28 + L bytes for a data length L above 0 holding the control bytes and at most
// 1024 data bytes. `network` comes from the record's device network index.
std::shared_ptr<RawMessage> readI2C(wire::Bytes record);

// Appends the body of a network long packet; 0x2038 above 1024 data bytes, 0x1001 for an empty
// transfer.
bool writeI2C(const I2CMessage& message, std::vector<uint8_t>& out, const ReportFunction& report);

} // namespace zarorv
