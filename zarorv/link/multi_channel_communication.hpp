#pragma once

#include "zarorv/link/channel_record_parser.hpp"
#include "zarorv/link/communication.hpp"
#include "zarorv/link/ring_buffer.hpp"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace zarorv {

// The link of the devices whose USB stream carries several data channels in records: a record
// reader splits the stream, and one decoding thread per channel turns its payloads into messages.
// Every outgoing packet leaves as one record of its own.
class MultiChannelCommunication : public Communication {
public:
    MultiChannelCommunication(ReportFunction report, std::unique_ptr<Driver> driver,
                              PacketizerFactory makeConfiguredPacketizer, std::unique_ptr<Encoder> encoder,
                              std::unique_ptr<Decoder> decoder, uint64_t numChannels);
    ~MultiChannelCommunication() override;

    // The decoding threads, channel 0 first, then the record reader; the base read thread is not used.
    void startThreads() override;
    void stopThreads() override;
    // False for a packet longer than a record's length field can say.
    bool writeBytes(const std::vector<uint8_t>& bytes) override;

    const uint64_t numChannels;

private:
    void demuxTask();
    void channelTask(uint64_t channel);
    // Whether the driver gave bytes, appended to `queue`.
    bool readInto(std::deque<uint8_t>& queue);
    void handleRecord(ChannelRecordParser::Item item, bool& delivered);
    void deliver(const std::vector<uint8_t>& payload, bool delivered);
    // The finished packets of `channelPacketizer`, once a payload is pending; empty when closing.
    std::span<std::shared_ptr<Packet>> awaitPackets(Packetizer& channelPacketizer);
    void joinThreads();

    ChannelRecordParser parser;
    std::thread demuxThread;
    std::vector<std::thread> channelThreads;
    // Holds at least one largest packet, so a long packet always completes and is taken out.
    RingBuffer channelBuffer;
    std::mutex channelLock;
    std::condition_variable channelCondition;
    bool payloadPending = false;
};

} // namespace zarorv
