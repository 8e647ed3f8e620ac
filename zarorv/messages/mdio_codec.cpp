/*
 * Converts MDIO management frames between the device's bus record and the body of a network long
 * packet. The clause decides how the register is addressed in both directions: clause 45 uses a
 * device number and the full 16-bit register address, anything else a 5-bit register address and
 * no device.
 */
#include "zarorv/messages/mdio_codec.hpp"

#include "zarorv/messages/bus_record.hpp"
#include "zarorv/messages/device_network_index.hpp"

namespace zarorv {
namespace {

using namespace busrecord;

constexpr size_t mdioValueSize = 2;
constexpr uint8_t readOpCode = 2;
constexpr uint8_t writeOpCode = 1;
constexpr uint8_t clause45Code = 0;

} // namespace

std::shared_ptr<RawMessage> readMDIO(wire::Bytes record)
{
    // The size must match exactly, which also covers the fixed-offset reads below.
    if (record.size() != dataOffset || dataLength(record) != 0)
        return nullptr;
    auto message = std::make_shared<MDIOMessage>();
    message->network = Network(netIdOfDeviceIndex(record[deviceIndexOffset]), true);
    const uint16_t word0 = word(record, 0);
    const uint8_t clause = (record[0] >> 5) & 3;
    message->clause = static_cast<MDIOClause>(clause);
    message->direction = bit(record[1], 0) ? MDIODirection::Read : MDIODirection::Write;
    message->phyAddress = record[0] & 0x1F;
    if (clause == clause45Code) {
        // The top five bits of the word, so 0 to 31.
        message->device = static_cast<uint8_t>(word0 >> 11);
        message->regAddress = word(record, 2);
    } else {
        message->regAddress = word(record, 2) & 0x1F;
    }
    const uint8_t byte2 = record[2];
    message->statusBits = {bit(word0, 10), bit(byte2, 1), bit(byte2, 0), bit(byte2, 2),
                           bit(byte2, 3),  bit(byte2, 4), bit(byte2, 5), bit(byte2, 6)};
    message->description = description(record);
    message->timestamp = timestampWord(record) & timestampMask63;
    // Both value bytes are taken whatever the direction or status bits say.
    const auto value = record.subspan(inlineDataOffset, mdioValueSize);
    message->data.assign(value.begin(), value.end());
    return message;
}

bool writeMDIO(const MDIOMessage& message, std::vector<uint8_t>& out, const ReportFunction& report)
{
    // Checked before the first append, so a refused message leaves `out` as it was.
    if (message.data.size() > mdioValueSize) {
        report(APIEvent::Type::MDIOMessageTooLong, APIEvent::Severity::Error);
        return false;
    }
    const bool clause45 = message.clause == MDIOClause::Clause45;
    appendBigEndian(out, message.description);
    // The codes sent differ from the enum's values: Read is 1 in MDIODirection but goes out as 2,
    // and Write is 0 but goes out as 1.
    out.push_back(message.direction == MDIODirection::Read ? readOpCode : writeOpCode);
    out.push_back(clause45 ? clause45Code : 1);
    out.push_back(message.phyAddress & 0x1F);
    out.push_back(clause45 ? message.device & 0x1F : 0);
    // Outside clause 45 only five bits remain, so 0x25 is sent as 5.
    wire::appendU16(out, clause45 ? message.regAddress : message.regAddress & 0x1F);
    out.insert(out.end(), message.data.begin(), message.data.end());
    return true;
}

} // namespace zarorv
