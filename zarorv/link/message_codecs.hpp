#pragma once

#include "zarorv/events/report_function.hpp"
#include "zarorv/messages/a2b_message.hpp"
#include "zarorv/messages/can_message.hpp"
#include "zarorv/messages/eth_phy_message.hpp"
#include "zarorv/messages/ethernet_message.hpp"
#include "zarorv/messages/i2c_message.hpp"
#include "zarorv/messages/kline_codec.hpp"
#include "zarorv/messages/lin_message.hpp"
#include "zarorv/messages/live_data_message.hpp"
#include "zarorv/messages/mdio_message.hpp"
#include "zarorv/messages/spi_message.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace zarorv {

class Packetizer;

// The per-message readers the decoder hands payloads to. Each yields an empty pointer when it
// refuses the bytes; none may read past the payload.
struct MessageReaders {
    // Bus receive records: they report nothing; the decoder reports the refusal.
    using BusReader = std::shared_ptr<RawMessage> (*)(wire::Bytes record);
    using KLineReader = std::shared_ptr<RawMessage> (*)(wire::Bytes record, KLineAssembly& assembly);
    // Device replies; the few that report events of their own do so through `report`.
    using Reader = std::shared_ptr<Message> (*)(wire::Bytes payload, const ReportFunction& report);

    BusReader can = noFrame; // a CANMessage or a CANErrorMessage
    BusReader lin = noFrame;
    BusReader flexRay = noFrame;
    BusReader ethernet = noFrame;
    BusReader i2c = noFrame;
    BusReader a2b = noFrame;
    BusReader spi = noFrame;
    BusReader mdio = noFrame;
    // Yields a frame only with the packet that completes it.
    KLineReader kLine = noKLineFrame;

    // Read from the data of the CAN frame with id 0x162 on ORVIX.
    Reader ethernetStatus = noReply;
    // MAIN51 replies, given the whole payload with the command byte.
    Reader serialNumber = noReply;
    Reader version = noReply; // 0xA3 and 0xA9
    Reader hardwareInfo = noReply;
    // Replies on internal networks.
    Reader resetStatus = noReply;
    Reader appError = noReply;
    Reader logData = noReply;
    Reader logicalDiskInfo = noReply;
    Reader fenwaResponse = noReply;
    Reader scriptStatus = noReply;
    Reader ethPhy = noReply;
    Reader flexRayControl = noReply; // nothing unless decoded
    // Extended responses, given the whole payload with its 4-byte extended header.
    Reader supportedFeatures = noReply;
    Reader gptpStatus = noReply;
    Reader componentVersions = noReply;
    Reader genericAPIStatus = noReply;
    Reader genericAPIData = noReply;
    Reader genericBinaryStatus = noReply;
    Reader liveData = noReply;
    Reader spiPortKey = noReply;
    Reader tc10Status = noReply;
    Reader allMACAddresses = noReply;
    Reader protobuf = noReply; // client id or network mutex

    // The readers every device uses.
    static const MessageReaders& standard();

    // What a reader that has not been given yet yields: nothing.
    static std::shared_ptr<RawMessage> noFrame(wire::Bytes) { return nullptr; }
    static std::shared_ptr<RawMessage> noKLineFrame(wire::Bytes, KLineAssembly&) { return nullptr; }
    static std::shared_ptr<Message> noReply(wire::Bytes, const ReportFunction&) { return nullptr; }
};

// The per-message writers the encoder uses. Each appends to the output and reports its own
// events; a false result means nothing is sent.
struct MessageWriters {
    template <class M>
    using Writer = bool (*)(const M& message, std::vector<uint8_t>& out, const ReportFunction& report);
    using KLineWriter = bool (*)(const ISO9141Message& message, std::vector<uint8_t>& out, const ReportFunction& report,
                                 const Packetizer& packetizer);

    // Append the body of a network long packet.
    Writer<CANMessage> can = writesNothing<CANMessage>;
    Writer<EthernetMessage> ethernet = writesNothing<EthernetMessage>;
    Writer<LINMessage> lin = writesNothing<LINMessage>;
    Writer<I2CMessage> i2c = writesNothing<I2CMessage>;
    Writer<A2BMessage> a2b = writesNothing<A2BMessage>;
    Writer<MDIOMessage> mdio = writesNothing<MDIOMessage>;
    Writer<EthPhyMessage> ethPhy = writesNothing<EthPhyMessage>;
    // Write everything after the sync byte of one command long packet.
    Writer<SPIMessage> spi = writesNothing<SPIMessage>;
    Writer<LiveDataMessage> liveData = writesNothing<LiveDataMessage>;
    // Writes complete, wrapped packets.
    KLineWriter kLine = noKLineWriter;

    // The writers every device uses.
    static const MessageWriters& standard();

    // What a writer that has not been given yet does: refuse the message.
    template <class M>
    static bool writesNothing(const M&, std::vector<uint8_t>&, const ReportFunction& report)
    {
        report(APIEvent::Type::NotSupported, APIEvent::Severity::Error);
        return false;
    }
    static bool noKLineWriter(const ISO9141Message& message, std::vector<uint8_t>& out, const ReportFunction& report,
                              const Packetizer&)
    {
        return writesNothing(message, out, report);
    }
};

} // namespace zarorv
