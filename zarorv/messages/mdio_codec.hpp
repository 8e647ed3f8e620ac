#pragma once

#include "zarorv/events/report_function.hpp"
#include "zarorv/messages/mdio_message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <memory>
#include <vector>

namespace zarorv {

// Needs exactly 28 bytes with a data length of 0; the register value is bytes 6 and 7.
std::shared_ptr<RawMessage> readMDIO(wire::Bytes record);

// Appends the body of a network long packet; 0x3110 above 2 data bytes.
bool writeMDIO(const MDIOMessage& message, std::vector<uint8_t>& out, const ReportFunction& report);

} // namespace zarorv
