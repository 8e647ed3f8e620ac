/*
 * Sends a file to the device in 2048-byte chunks, one record at a time, and waits for a message on
 * the extended data network before the next goes out. A chunk without an answer within 100 ms ends
 * the transfer with an event; the chunks sent before it are not taken back.
 */
#include "zarorv/device/device.hpp"
#include "zarorv/device/service_checks.hpp"
#include "zarorv/link/commands.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <algorithm>
#include <limits>

namespace zarorv {
namespace {

using namespace std::chrono_literals;

constexpr size_t chunkRoom = 2048;
constexpr uint32_t fileChunkKind = 14;

// The file chunk record: kind, file index, offset and length, then the chunk padded to 2048 bytes.
std::vector<uint8_t> chunkRecord(const std::vector<uint8_t>& data, uint16_t index, size_t offset)
{
    // For 5000 bytes the offsets are 0, 2048 and 4096; the last chunk holds 904 bytes and gets
    // 1144 zeros, so records keep one size while the length field tells the real amount.
    const size_t length = std::min(chunkRoom, data.size() - offset);
    std::vector<uint8_t> record;
    wire::appendU32(record, fileChunkKind);
    wire::appendU32(record, index);
    wire::appendU32(record, static_cast<uint32_t>(offset));
    wire::appendU32(record, static_cast<uint32_t>(length));
    const auto chunk = data.begin() + static_cast<std::ptrdiff_t>(offset);
    record.insert(record.end(), chunk, chunk + static_cast<std::ptrdiff_t>(length));
    record.resize(record.size() + chunkRoom - length);
    return record;
}

} // namespace

bool Device::writeBinaryFile(const std::vector<uint8_t>& data, uint16_t index)
{
    // Offsets travel as 32-bit values.
    if (data.size() > std::numeric_limits<uint32_t>::max()) {
        services::reportError(*this, APIEvent::Type::ParameterOutOfRange);
        return false;
    }
    const auto answered = std::make_shared<MessageFilter>(Network::NetID::EXTENDED_DATA);
    // Empty data sends nothing and counts as written.
    for (size_t offset = 0; offset < data.size(); offset += chunkRoom) {
        const auto record = chunkRecord(data, index, offset);
        const auto reply = com->waitForMessageSync(
            [&] { return com->sendCommand(static_cast<uint8_t>(Command::WriteFile), record); }, answered, 100ms);
        if (!reply) {
            services::reportError(*this, APIEvent::Type::NoResponseFound);
            return false;
        }
    }
    return true;
}

} // namespace zarorv
