#pragma once

#include "zarorv/events/report_function.hpp"
#include "zarorv/link/found_device.hpp"
#include "zarorv/link/ring_buffer.hpp"
#include "zarorv/util/clock.hpp"

#include <atomic>
#include <chrono>
#include <concurrentqueue/blockingconcurrentqueue.h>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zarorv {

// The base of every transport: the write queue its writer thread drains, the receive ring its
// reader thread fills, the wait for received bytes, and the closing and disconnected flags.
class Driver {
public:
    struct WriteOperation {
        std::vector<uint8_t> bytes;
    };

    explicit Driver(ReportFunction report);
    virtual ~Driver() = default;
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    virtual bool open() = 0;
    virtual bool isOpen() = 0;
    virtual bool close() = 0;
    // The transport's find function, to find the device again when reconnecting.
    virtual std::function<void(std::vector<FoundDevice>&)> getFindFunction() = 0;
    virtual bool isEthernet() { return false; }
    // `sendCommand` tells the caller whether it must still send the enable command itself.
    virtual bool enableCommunication(bool enable, bool& sendCommand);
    virtual bool writeQueueFull();
    virtual bool writeQueueAlmostFull();
    virtual bool pushWrite(const std::vector<uint8_t>& bytes);
    // Called before open by a link whose read thread waits for received bytes whenever it is not
    // paused: a transport that can read its input on the waiting threads may then do without a
    // reader thread of its own.
    virtual void letWaitersRead() {}

    // Queues bytes for the writer thread. A full queue fails (non-blocking) or waits until it has
    // drained to three quarters, giving up without a report when the device disconnects or closes.
    bool write(const std::vector<uint8_t>& bytes);

    // Waits until the receive ring holds `bytes` bytes; whether it does.
    bool waitForRx(uint64_t bytes, std::chrono::milliseconds timeout);
    bool waitForRxUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout);
    void waitForRxWithoutTimeout(const std::function<bool()>& predicate);
    // The same, timed by `clock`.
    bool waitForRxUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout, Clock& clock);
    // Waits as waitForRx for `minimum` bytes, then moves every readable byte into `out` (replacing
    // its contents); whether there was at least one.
    bool readAvailable(std::vector<uint8_t>& out, std::chrono::milliseconds timeout, size_t minimum);

    // For the reader thread: false, writing nothing, when the data does not fit.
    bool pushRx(const uint8_t* data, size_t length);
    // Empties the receive ring, wakes every waiter and drops every queued write.
    void clearBuffers();
    // Wakes every receive waiter to test its condition again, as a link does when it stops reading.
    virtual void wakeRxWaiters();
    // A consumer took bytes out of the receive ring: a reader waiting for room may go on.
    virtual void bytesConsumed() {}

    bool isDisconnected() const { return disconnected; }
    // For a watcher that finds the device silent: the link counts as gone from now on.
    void markDisconnected()
    {
        disconnected = true;
        wakeBlockedWriters();
    }
    bool isClosing() const { return closing; }

    // Consumed in place by the packetizer; read and cleared by the firmware update.
    RingBuffer readBuffer{0x80000};

protected:
    // Waits, `lock` holding rxMutex, until `predicate` holds or `deadline` (none: no time-out) has
    // come on `clock`; whether the predicate holds. A transport read on the waiting threads reads here.
    virtual bool awaitRx(std::unique_lock<std::mutex>& lock, const std::function<bool()>& predicate,
                         std::optional<Clock::TimePoint> deadline, Clock& clock);
    void notifyRxWaiters();
    // Times the receive waits by `clock` from now on. Taken under rxMutex, so a read thread that
    // waits meanwhile keeps the clock it began with.
    void useRxClock(std::shared_ptr<Clock> clock);
    // For a writer thread that took writes off the queue, and for a transport that closes or loses
    // its device: a write waiting for room tests again.
    void wakeBlockedWriters();

    ReportFunction report;
    uint64_t writeQueueSize = 50;
    bool writeBlocks = true;
    // Its semaphore counts the queued writes; the writer thread waits on it.
    moodycamel::BlockingConcurrentQueue<WriteOperation> writeQueue{192};
    std::condition_variable rxCondition;
    std::mutex rxMutex;
    std::atomic<bool> closing{false};
    std::atomic<bool> disconnected{false};

private:
    uint64_t queuedWrites() const;
    // Waits while the queue is almost full; false when the device disconnected or closes meanwhile.
    bool waitForWriteRoom();

    // What the receive waits time out on; guarded by rxMutex.
    std::shared_ptr<Clock> rxClock = Clock::steady();
    std::mutex writeRoomLock;
    std::condition_variable writeRoom;
    std::atomic<int> blockedWriters{0};
};

} // namespace zarorv
