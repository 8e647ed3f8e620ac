#pragma once

#include "zarorv/events/report_function.hpp"
#include "zarorv/messages/a2b_message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <memory>
#include <vector>

namespace zarorv {

// Nothing unless the record has data beyond its 28 header bytes.
std::shared_ptr<RawMessage> readA2B(wire::Bytes record);

// Appends the body of a network long packet.
bool writeA2B(const A2BMessage& message, std::vector<uint8_t>& out, const ReportFunction& report);

} // namespace zarorv
