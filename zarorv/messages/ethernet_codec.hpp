#pragma once

#include "zarorv/events/report_function.hpp"
#include "zarorv/messages/ethernet_message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace zarorv {

// Nothing below 28 bytes, or when the data length (with the FCS the record announces) is not all
// in the record.
std::shared_ptr<RawMessage> readEthernet(wire::Bytes record);

// Appends the body the transmit wrapper network carries. False, without a report, for a frame
// without data or a description from 0x8000 up: the encoder reports those.
bool writeEthernet(const EthernetMessage& message, std::vector<uint8_t>& out, const ReportFunction& report);

} // namespace zarorv
