#pragma once

#include "zarorv/events/report_function.hpp"
#include "zarorv/messages/spi_message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <memory>
#include <vector>

namespace zarorv {

// Needs the 5-byte SPI header after the 28 header bytes and whole words after it.
std::shared_ptr<RawMessage> readSPI(wire::Bytes record);

// Writes a command long packet carrying extended command 0x28, everything after the sync byte.
// Reports 0x1012 for more words than its length field can count.
bool writeSPI(const SPIMessage& message, std::vector<uint8_t>& out, const ReportFunction& report);

} // namespace zarorv
