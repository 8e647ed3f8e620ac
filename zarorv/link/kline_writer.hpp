#pragma once

#include "zarorv/events/report_function.hpp"
#include "zarorv/messages/iso9141_message.hpp"

#include <cstdint>
#include <vector>

namespace zarorv {

class Packetizer;

// Replaces `out` with the complete, wrapped packets of one K-line frame: 9 data bytes in the
// first packet, 12 in each further one. A control flag sends one packet without header or data.
// Reports 0x1012 above 4200 data bytes.
bool writeKLine(const ISO9141Message& message, std::vector<uint8_t>& out, const ReportFunction& report,
                const Packetizer& packetizer);

} // namespace zarorv
