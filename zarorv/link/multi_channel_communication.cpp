/*
 * Runs a link whose incoming bytes are records for several channels. One demux thread reads the
 * driver, lets the parser cut records, dispatches memory reads itself and writes channel payloads
 * into one shared buffer. The channel threads wait for that buffer; the one that claims it runs
 * the bytes through its packetizer, then decodes and dispatches. channelLock guards the buffer and
 * payloadPending, and `closing` ends every loop.
 */
#include "zarorv/link/multi_channel_communication.hpp"

#include "zarorv/events/event_manager.hpp"
#include "zarorv/messages/memory_messages.hpp"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

namespace zarorv {
namespace {

constexpr std::chrono::milliseconds readWait{100};
// As large as the transport's receive ring.
constexpr size_t channelBufferSize = 0x80000;

// A callback may stop the link from one of its own threads, and a thread cannot join itself. That
// thread is skipped and stays joinable, which stopThreads and the destructor look for.
void joinUnlessSelf(std::thread& thread)
{
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
        thread.join();
}

void reportReadFailure()
{
    EventManager::GetInstance().add(APIEvent::Type::FailedToRead, APIEvent::Severity::Error);
}

} // namespace

MultiChannelCommunication::MultiChannelCommunication(ReportFunction report, std::unique_ptr<Driver> driver,
                                                     PacketizerFactory makeConfiguredPacketizer,
                                                     std::unique_ptr<Encoder> encoder, std::unique_ptr<Decoder> decoder,
                                                     uint64_t numChannels)
    : Communication(std::move(report), std::move(driver), std::move(makeConfiguredPacketizer), std::move(encoder),
                    std::move(decoder)),
      numChannels(numChannels), channelThreads(numChannels), channelBuffer(channelBufferSize)
{}

MultiChannelCommunication::~MultiChannelCommunication()
{
    // The threads use the driver and the members of this class, so they are stopped before the
    // driver is closed and the members go away.
    stopThreads();
    if (driver && driver->isOpen())
        driver->close();
    // Still joinable only when the last owner let go on one of these threads itself.
    if (demuxThread.joinable())
        demuxThread.detach();
    // Destroying a std::thread that is still joinable calls std::terminate, hence the detach.
    for (auto& thread : channelThreads) {
        if (thread.joinable())
            thread.detach();
    }
}

void MultiChannelCommunication::startThreads()
{
    // Has to come first: a thread left over from a stop made on itself must end while `closing` is
    // still true, and assigning over a joinable std::thread would call std::terminate.
    joinThreads();
    closing = false;
    // A record cut off by the last close must not swallow the first bytes of this run.
    parser.reset();
    for (uint64_t channel = 0; channel < numChannels; ++channel)
        channelThreads[channel] = std::thread(&MultiChannelCommunication::channelTask, this, channel);
    demuxThread = std::thread(&MultiChannelCommunication::demuxTask, this);
}

void MultiChannelCommunication::stopThreads()
{
    {
        // Set under the lock so that a channel thread cannot test its condition, miss the notify
        // and then sleep on.
        std::lock_guard lock(channelLock);
        closing = true;
    }
    channelCondition.notify_all();
    // The demux thread waits on the driver and not on channelCondition, so it needs its own
    // wake-up.
    if (driver)
        driver->wakeRxWaiters();
    joinThreads();
    // After joinThreads only the calling thread can still be joinable, so a joinable one means the
    // stop came from inside the link.
    const bool calledFromOwnThread =
        demuxThread.joinable() ||
        std::any_of(channelThreads.begin(), channelThreads.end(), [](const std::thread& t) { return t.joinable(); });
    // A thread of this link closing it ends once its callback returns; it must still see `closing`.
    if (!calledFromOwnThread)
        closing = false;
}

void MultiChannelCommunication::joinThreads()
{
    joinUnlessSelf(demuxThread);
    for (auto& thread : channelThreads)
        joinUnlessSelf(thread);
}

// Prefixes the bytes with a record byte and a 16-bit length, low byte first: 300 bytes get 2C 01.
// More than 65535 bytes cannot be expressed and are refused without an event.
bool MultiChannelCommunication::writeBytes(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() > std::numeric_limits<uint16_t>::max())
        return false;
    std::vector<uint8_t> record;
    record.reserve(3 + bytes.size());
    record.push_back(ChannelRecordParser::outgoingRecord);
    record.push_back(static_cast<uint8_t>(bytes.size() & 0xFF));
    record.push_back(static_cast<uint8_t>(bytes.size() >> 8));
    record.insert(record.end(), bytes.begin(), bytes.end());
    return driver->write(record);
}

void MultiChannelCommunication::demuxTask()
{
    auto& events = EventManager::GetInstance();
    events.beginThreadErrorDowngrade();
    std::deque<uint8_t> queue;
    bool needMoreData = true;
    bool delivered = false;
    while (!closing) {
        // The driver is read only when the parser finds no further item in the queue, so one read
        // may yield several records. A failed read leaves the flag set and the loop tries again.
        if (needMoreData) {
            needMoreData = !readInto(queue);
            continue;
        }
        auto item = parser.next(queue);
        if (!item) {
            needMoreData = true;
            continue;
        }
        handleRecord(std::move(*item), delivered);
    }
    events.endThreadErrorDowngrade();
}

bool MultiChannelCommunication::readInto(std::deque<uint8_t>& queue)
{
    // Woken by stopThreads too, so a close does not wait out the read.
    driver->waitForRxUntil([this] { return closing || driver->readBuffer.size() > 0; }, readWait);
    std::vector<uint8_t> bytes;
    // The wait above has already taken up to 100 ms, so the read itself does not wait.
    if (closing || !driver->readAvailable(bytes, std::chrono::milliseconds(0), 1))
        return false;
    queue.insert(queue.end(), bytes.begin(), bytes.end());
    return true;
}

void MultiChannelCommunication::handleRecord(ChannelRecordParser::Item item, bool& delivered)
{
    // Unknown bytes before the first channel payload of this run are dropped silently; after it
    // they count as a read failure.
    if (item.unknownByte) {
        if (delivered)
            reportReadFailure();
        return;
    }
    if (item.recordByte == ChannelRecordParser::memoryReadRecord) {
        dispatchMessage(std::make_shared<OrvReadMemorySDMessage>(Network(Network::NetID::ORV_MEMORY_SD_READ, true),
                                                                 std::move(item.payload)));
        return;
    }
    const auto channel = ChannelRecordParser::channelOf(item.recordByte);
    if (!channel || *channel >= numChannels)
        return;
    // Gets the flag as it was before this payload, so a first payload that does not fit the buffer
    // goes unreported. The flag is then set whether or not the write succeeded.
    deliver(item.payload, delivered);
    delivered = true;
}

void MultiChannelCommunication::deliver(const std::vector<uint8_t>& payload, bool delivered)
{
    {
        std::lock_guard lock(channelLock);
        if (channelBuffer.write(payload))
            payloadPending = true;
        else if (delivered)
            reportReadFailure();
    }
    // Wakes all channel threads, but the first to get the lock clears payloadPending and the
    // others go back to waiting.
    channelCondition.notify_all();
}

void MultiChannelCommunication::channelTask(uint64_t channel)
{
    std::unique_ptr<Packetizer> own;
    // Channel 0 uses the link's own packetizer and the other threads make one each, so no two
    // channel threads feed the same one. It is declared outside the loop to outlive the reference
    // and the packets taken from it.
    if (channel != 0)
        own = makeConfiguredPacketizer();
    Packetizer& channelPacketizer = channel == 0 ? *packetizer : *own;
    auto& events = EventManager::GetInstance();
    events.beginThreadErrorDowngrade();
    while (!closing) {
        for (const auto& packet : awaitPackets(channelPacketizer)) {
            std::shared_ptr<Message> message;
            if (decoder->decode(message, packet))
                dispatchMessage(message);
        }
    }
    events.endThreadErrorDowngrade();
}

std::span<std::shared_ptr<Packet>> MultiChannelCommunication::awaitPackets(Packetizer& channelPacketizer)
{
    std::unique_lock lock(channelLock);
    // Testing both flags covers a payload or a stop that came before this thread began to wait.
    // Closing wins over a pending payload, which then stays undelivered.
    channelCondition.wait(lock, [this] { return payloadPending || closing; });
    if (closing)
        return {};
    // Cleared under the same lock that deliver holds while writing, so a payload arriving later
    // sets it again and is not missed.
    payloadPending = false;
    if (!channelPacketizer.input(channelBuffer))
        return {};
    // Decoded and dispatched with the lock released, so a callback may close the link.
    return channelPacketizer.output();
}

} // namespace zarorv
