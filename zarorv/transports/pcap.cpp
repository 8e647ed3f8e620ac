/*
 * Runs an open device on three threads that share one capture. The reader feeds captured frames to
 * the framer and passes the reassembled bytes to the receive buffer. The writer frames queued
 * writes into one of two batches while the transmitter sends the other. pendingQueue, guarded by
 * transmitMutex while the threads run, marks the batch the transmitter owns, and transmitCondition
 * signals its handover and release. Setting closing ends the three loops, and close joins the
 * threads before it releases what they use.
 */
#include "zarorv/transports/pcap.hpp"

#include "zarorv/events/event_manager.hpp"
#include "zarorv/transports/pcap_device_handle.hpp"

#include <chrono>
#include <utility>

namespace zarorv {
namespace {

using namespace std::chrono_literals;
using Type = APIEvent::Type;
using Severity = APIEvent::Severity;

constexpr int captureSnapshotLength = 65536;
constexpr auto captureReadTimeout = 50ms;
constexpr size_t maxFrameSize = 1518;
// Room kept in a batch for each further write taken at once: three full frames.
constexpr size_t roomPerWrite = 3 * maxFrameSize;
constexpr auto busyWriteWait = 1ms;
constexpr auto idleWriteWait = 100ms;
constexpr auto transmitWait = 100ms;
constexpr auto receiveRetry = 1ms;

} // namespace

PCAP::PCAP(ReportFunction report, orvdevice_t& device) : Driver(std::move(report))
{
    // The handle's top 8 bits pick the adapter and its low 24 bits complete the device address. An
    // index that is not in the list leaves adapterFound false, which open reports as an invalid
    // descriptor.
    const auto listed = knownAdapters().at(adapterIndexOf(device.handle));
    if (!listed)
        return;
    adapterFound = true;
    adapter = *listed;
    deviceAddress = deviceMacOf(device.handle);
    framer.localAddress = adapter.mac;
    framer.deviceAddress = deviceAddress;
}

PCAP::~PCAP()
{
    // Destroying an open driver closes it rather than leave its threads running on a dead object.
    if (isOpen())
        stopThreads();
}

bool PCAP::open()
{
    if (!adapterFound) {
        report(Type::InvalidDeviceDescriptor, Severity::Error);
        return false;
    }
    if (isOpen()) {
        report(Type::DeviceCurrentlyOpen, Severity::Error);
        return false;
    }
    capture = openCapture(adapter.captureName, captureSnapshotLength, captureReadTimeout).capture;
    if (!capture) {
        report(Type::DriverFailedToOpen, Severity::Error);
        return false;
    }
    opened = true;
    readThread = std::thread(&PCAP::readLoop, this);
    writeThread = std::thread(&PCAP::writeLoop, this);
    transmitThread = std::thread(&PCAP::transmitLoop, this);
    return true;
}

bool PCAP::isOpen()
{
    return opened;
}

bool PCAP::close()
{
    if (!isOpen()) {
        report(Type::DeviceCurrentlyClosed, Severity::Error);
        return false;
    }
    // Every thread is gone before the capture and the batches they use are released.
    stopThreads();
    opened = false;
    capture.reset();
    clearBuffers();
    pendingQueue = nullptr;
    for (auto& queue : sendQueues)
        queue.clear();
    // Must be cleared before the next open, whose loops would otherwise end at once.
    closing = false;
    return true;
}

std::function<void(std::vector<FoundDevice>&)> PCAP::getFindFunction()
{
    return &PCAP::Find;
}

void PCAP::stopThreads()
{
    {
        // Setting closing under the mutex keeps a thread from testing its wait condition, missing
        // the change and then sleeping through the notification.
        std::lock_guard lock(transmitMutex);
        closing = true;
    }
    transmitCondition.notify_all();
    wakeBlockedWriters();
    // Makes the reader's pcap_next_ex return a negative result, which ends its loop.
    pcap_breakloop(capture.get());
    for (auto* thread : {&readThread, &writeThread, &transmitThread})
        if (thread->joinable())
            thread->join();
}

void PCAP::readLoop()
{
    EventManager::GetInstance().beginThreadErrorDowngrade();
    while (!closing) {
        pcap_pkthdr* header = nullptr;
        const u_char* data = nullptr;
        const int result = pcap_next_ex(capture.get(), &header, &data);
        if (result < 0) {
            // The break that close asks for is no failure.
            if (!closing)
                report(Type::FailedToRead, Severity::Error);
            return;
        }
        // A result of 0 is a read time-out without a packet; the loop then just tests closing
        // again.
        if (result == 1 && framer.addIncomingFrame({data, header->caplen}))
            deliver(framer.takeIncomingBytes());
    }
}

void PCAP::deliver(const std::vector<uint8_t>& bytes)
{
    // Bytes that exceed the whole buffer could never fit, so the retry below would go on until
    // closing.
    if (bytes.size() > readBuffer.capacity()) {
        report(Type::FailedToRead, Severity::Error);
        return;
    }
    while (!pushRx(bytes.data(), bytes.size())) {
        if (closing) {
            report(Type::FailedToRead, Severity::Error);
            return;
        }
        std::this_thread::sleep_for(receiveRetry);
    }
}

void PCAP::writeLoop()
{
    EventManager::GetInstance().beginThreadErrorDowngrade();
    SendQueue* current = &sendQueues[0];
    while (!closing) {
        WriteOperation write;
        // With an empty batch the writer can sleep up to 100 ms for a write; with frames waiting
        // it sleeps at most 1 ms, so that they go out soon.
        if (writeQueue.wait_dequeue_timed(write, current->empty() ? idleWriteWait : busyWriteWait)) {
            framer.addOutgoing(write.bytes, true);
            // Takes only as many further writes as the batch has room for at 4554 bytes each:
            // 10000 free bytes allow 10000 / 4554 = 2 more.
            const size_t further = current->freeBytes() / roomPerWrite;
            for (size_t taken = 0; taken < further && writeQueue.try_dequeue(write); ++taken)
                framer.addOutgoing(write.bytes, true);
            wakeBlockedWriters();
            queueFrames(current);
        }
        handOver(current, false);
    }
}

void PCAP::queueFrames(SendQueue*& current)
{
    // handOver may switch current to the other batch, so each pass looks at the one being filled
    // now. When it returns false the driver is closing, and the remaining frames are dropped.
    for (auto& frame : framer.takeOutgoingFrames()) {
        // A full batch goes out first, so no frame is lost for want of room.
        if (frame.size() > current->freeBytes() && !handOver(current, true))
            return;
        if (!current->queue(std::move(frame)))
            report(Type::FailedToWrite, Severity::Warning);
    }
}

bool PCAP::handOver(SendQueue*& current, bool full)
{
    std::unique_lock lock(transmitMutex);
    if (current->empty())
        return true;
    // While the transmitter is busy, a batch with more than 2 * 1518 = 3036 bytes left stays with
    // the writer to be filled further.
    if (!full && pendingQueue && current->length() + 2 * maxFrameSize < SendQueue::capacity)
        return true;
    transmitCondition.wait(lock, [&] { return !pendingQueue || closing; });
    if (closing)
        return false;
    pendingQueue = current;
    lock.unlock();
    transmitCondition.notify_all();
    // The transmitter is done with the other batch: it let go of it before taking this one.
    current = current == &sendQueues[0] ? &sendQueues[1] : &sendQueues[0];
    current->clear();
    return true;
}

void PCAP::transmitLoop()
{
    EventManager::GetInstance().beginThreadErrorDowngrade();
    std::unique_lock lock(transmitMutex);
    while (!closing) {
        if (!transmitCondition.wait_for(lock, transmitWait, [&] { return pendingQueue || closing; }) || closing)
            continue;
        const SendQueue* batch = pendingQueue;
        lock.unlock();
        // Sent without the lock, so the writer can go on filling its batch. pendingQueue stays set
        // meanwhile, which keeps handOver from giving this batch back to the writer too early.
        transmit(*batch);
        lock.lock();
        pendingQueue = nullptr;
        transmitCondition.notify_all();
    }
}

void PCAP::transmit(const SendQueue& batch)
{
    for (const auto& frame : batch.frames())
        if (!injectFrame(capture.get(), frame))
            report(Type::FailedToWrite, Severity::Warning);
}

} // namespace zarorv
