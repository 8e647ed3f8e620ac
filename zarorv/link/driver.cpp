#include "zarorv/link/driver.hpp"

#include <utility>

namespace zarorv {
namespace {

// A writer thread that takes writes without saying so, or a flag set without a wake-up, is noticed
// this late at worst.
constexpr std::chrono::milliseconds writeRoomBackstop{100};

} // namespace

Driver::Driver(ReportFunction report) : report(std::move(report)) {}

bool Driver::enableCommunication(bool, bool& sendCommand)
{
    sendCommand = true;
    return true;
}

uint64_t Driver::queuedWrites() const
{
    // The semaphore's count, taken as 0 while a consumer holds it below zero.
    return writeQueue.size_approx();
}

bool Driver::writeQueueFull()
{
    return queuedWrites() > writeQueueSize;
}

bool Driver::writeQueueAlmostFull()
{
    return queuedWrites() > writeQueueSize * 3 / 4;
}

bool Driver::pushWrite(const std::vector<uint8_t>& bytes)
{
    return writeQueue.enqueue(WriteOperation{bytes});
}

bool Driver::write(const std::vector<uint8_t>& bytes)
{
    if (!isOpen()) {
        report(APIEvent::Type::DeviceCurrentlyClosed, APIEvent::Severity::Error);
        return false;
    }
    if (writeBlocks) {
        if (writeQueueFull() && !waitForWriteRoom())
            return false;
    } else if (writeQueueFull()) {
        report(APIEvent::Type::TransmitBufferFull, APIEvent::Severity::Error);
        return false;
    }
    if (!pushWrite(bytes)) {
        report(APIEvent::Type::UnknownError, APIEvent::Severity::Error);
        return false;
    }
    return true;
}

bool Driver::waitForWriteRoom()
{
    std::unique_lock lock(writeRoomLock);
    blockedWriters.fetch_add(1);
    // Pairs with the fence in wakeBlockedWriters: either this sees the writes taken or the writer
    // thread sees this waiter.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    while (writeQueueAlmostFull() && !disconnected && !closing)
        writeRoom.wait_for(lock, writeRoomBackstop);
    blockedWriters.fetch_sub(1);
    return !disconnected && !closing;
}

void Driver::wakeBlockedWriters()
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (blockedWriters.load() == 0)
        return;
    {
        std::lock_guard lock(writeRoomLock);
    }
    writeRoom.notify_all();
}

bool Driver::waitForRx(uint64_t bytes, std::chrono::milliseconds timeout)
{
    return waitForRxUntil([&] { return readBuffer.size() >= bytes; }, timeout);
}

bool Driver::waitForRxUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(rxMutex);
    // A copy, so a clock handed over during the wait outlives it.
    const auto clock = rxClock;
    return awaitRx(lock, predicate, clock->now() + timeout, *clock);
}

bool Driver::waitForRxUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout, Clock& clock)
{
    std::unique_lock lock(rxMutex);
    return awaitRx(lock, predicate, clock.now() + timeout, clock);
}

void Driver::waitForRxWithoutTimeout(const std::function<bool()>& predicate)
{
    std::unique_lock lock(rxMutex);
    const auto clock = rxClock;
    awaitRx(lock, predicate, std::nullopt, *clock);
}

void Driver::useRxClock(std::shared_ptr<Clock> clock)
{
    std::lock_guard lock(rxMutex);
    rxClock = std::move(clock);
}

bool Driver::awaitRx(std::unique_lock<std::mutex>& lock, const std::function<bool()>& predicate,
                     std::optional<Clock::TimePoint> deadline, Clock& clock)
{
    if (deadline)
        return clock.waitUntil(lock, rxCondition, *deadline, predicate);
    rxCondition.wait(lock, predicate);
    return true;
}

bool Driver::readAvailable(std::vector<uint8_t>& out, std::chrono::milliseconds timeout, size_t minimum)
{
    waitForRx(minimum, timeout);
    out.resize(readBuffer.size());
    if (out.empty() || !readBuffer.read(out.data(), 0, out.size())) {
        out.clear();
        return false;
    }
    readBuffer.pop(out.size());
    bytesConsumed();
    return true;
}

bool Driver::pushRx(const uint8_t* data, size_t length)
{
    const bool written = readBuffer.write(data, length);
    notifyRxWaiters();
    return written;
}

void Driver::clearBuffers()
{
    readBuffer.clear();
    bytesConsumed();
    wakeRxWaiters();
    WriteOperation dropped;
    while (writeQueue.try_dequeue(dropped)) {
    }
}

void Driver::wakeRxWaiters()
{
    notifyRxWaiters();
}

void Driver::notifyRxWaiters()
{
    // The lock is taken once, so a waiter between its test and its wait cannot miss the notice,
    // and let go before it, so a woken waiter does not block on it at once.
    {
        std::lock_guard lock(rxMutex);
    }
    rxCondition.notify_all();
}

} // namespace zarorv
