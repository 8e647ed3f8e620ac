/*
 * Cuts one K-line frame into pieces and sends each as a wrapped long packet, all appended to `out`
 * in order. packetOf builds the bytes of one piece, with the message header and control flags only
 * in the first. The size limits per piece keep the count fields within their four bits.
 */
#include "zarorv/link/kline_writer.hpp"

#include "zarorv/link/packetizer.hpp"
#include "zarorv/messages/bus_record.hpp"
#include "zarorv/messages/packet_forms.hpp"

#include <algorithm>

namespace zarorv {
namespace {

constexpr size_t klineDataMaximum = 4200;
constexpr size_t firstPacketData = 9;
constexpr size_t laterPacketData = 12;
constexpr uint8_t firstCountBase = 6;
constexpr uint8_t laterCountBase = 3;
constexpr uint8_t firstFlagBase = 5;
constexpr uint8_t laterFlagBase = 2;
constexpr uint8_t moreFollowsFlag = 0x40;
constexpr uint8_t controlAFlag = 0x80;
constexpr uint8_t controlBFlag = 0x20;
// The length field counts one more than the bytes from the sync byte to the end of the payload.
constexpr size_t lengthBeyondPacket = 2;

struct Piece {
    size_t offset; // into the frame's data
    size_t count;
    bool first;
    bool moreFollows;
};

std::vector<uint8_t> packetOf(const ISO9141Message& message, const Piece& piece, bool control)
{
    const auto netid = static_cast<uint16_t>(message.network.getNetID());
    std::vector<uint8_t> packet = {networkLongForm, 0, 0};
    wire::appendU16(packet, netid);
    // A full first piece gives 6 + 9 = 15 and a full later one 3 + 12 = 15, so the count just fits
    // the upper nibble. Raising a piece limit would overflow it.
    const auto count = static_cast<uint8_t>(piece.count);
    // For the networks above 15 the NetID carries into the count nibble; the device's reading of
    // that is not known.
    packet.push_back(static_cast<uint8_t>(((piece.first ? firstCountBase : laterCountBase) + count) << 4) + netid);
    // The low part reaches 14 at most (5 + 9 or 2 + 12), so it cannot run into the flag bits from
    // 0x20 upward.
    uint8_t flags = static_cast<uint8_t>((piece.first ? firstFlagBase : laterFlagBase) + count);
    if (piece.moreFollows)
        flags |= moreFollowsFlag;
    if (piece.first)
        flags |= (message.controlFlagA ? controlAFlag : 0) | (message.controlFlagB ? controlBFlag : 0);
    packet.push_back(flags);
    busrecord::appendBigEndian(packet, message.description);
    if (piece.first && !control)
        packet.insert(packet.end(), message.header.begin(), message.header.end());
    const auto data = message.data.begin() + static_cast<std::ptrdiff_t>(piece.offset);
    packet.insert(packet.end(), data, data + static_cast<std::ptrdiff_t>(piece.count));
    // Written last because the size is known only now; it fills the two zeros behind the form byte
    // and must precede the wrap.
    wire::storeU16(packet.data() + 1, static_cast<uint16_t>(packet.size() + lengthBeyondPacket));
    return packet;
}

} // namespace

bool writeKLine(const ISO9141Message& message, std::vector<uint8_t>& out, const ReportFunction& report,
                const Packetizer& packetizer)
{
    const bool control = message.controlFlagA || message.controlFlagB;
    // With a control flag the data counts as empty, so even an oversized message passes the limit
    // below.
    const size_t size = control ? 0 : message.data.size();
    if (size > klineDataMaximum) {
        report(APIEvent::Type::MessageTooLong, APIEvent::Severity::Error);
        return false;
    }
    out.clear();
    size_t sent = 0;
    // Runs at least once, so a frame without data still produces one packet.
    do {
        const bool first = sent == 0;
        const size_t limit = first ? firstPacketData : laterPacketData;
        // For 25 data bytes the pieces are 9, 12 and 4, with moreFollows true, true and false.
        // Exactly 9 bytes make a single packet, since 9 > 9 is false.
        const Piece piece{sent, std::min(limit, size - sent), first, size - sent > limit};
        auto packet = packetOf(message, piece, control);
        packetizer.wrap(packet, false);
        out.insert(out.end(), packet.begin(), packet.end());
        sent += piece.count;
    } while (sent < size);
    return true;
}

} // namespace zarorv
