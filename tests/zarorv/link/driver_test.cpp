/*
 * Exercises the Driver base class through a fake transport, with the test itself moving the bytes.
 * Outgoing data goes from write through pushWrite into the write queue, where takeWrite fetches
 * it; incoming data goes from pushRx into readBuffer, where waitForRx and readAvailable look for
 * it. Events come back through the report callback into a locked list that takeReports empties.
 * Where a test needs a call to be blocked, it runs it in std::async and first waits for a sign of
 * that, a counter or the manual clock, before it changes anything.
 */
#include "tests/support/clock/manual_clock.hpp"
#include "tests/support/eventually.hpp"
#include "zarorv/link/driver.hpp"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace zarorv {
namespace {

using namespace std::chrono_literals;
using zar::test_support::eventually;
using zar::test_support::manual_clock;
using Type = APIEvent::Type;
using Severity = APIEvent::Severity;

struct Report {
    Type type;
    Severity severity;
    bool operator==(const Report&) const = default;
};

// A transport without I/O: the test plays its writer and reader threads.
class FakeDriver : public Driver {
public:
    explicit FakeDriver(ReportFunction report) : Driver(std::move(report)) {}

    bool open() override { return opened = true; }
    bool isOpen() override { return opened; }
    bool close() override { return !(opened = false); }
    std::function<void(std::vector<FoundDevice>&)> getFindFunction() override { return {}; }
    bool pushWrite(const std::vector<uint8_t>& bytes) override { return !failPush && Driver::pushWrite(bytes); }
    // Only a blocked writer asks this, once per round of its wait.
    bool writeQueueAlmostFull() override
    {
        // Counted before the base class answers, so a further count shows that the round before it
        // finished and the writer went on waiting.
        ++almostFullChecks;
        return Driver::writeQueueAlmostFull();
    }

    std::vector<uint8_t> takeWrite()
    {
        WriteOperation operation;
        EXPECT_TRUE(writeQueue.try_dequeue(operation));
        return operation.bytes;
    }
    size_t queued() const { return writeQueue.size_approx(); }
    void setBlocking(bool blocks) { writeBlocks = blocks; }
    void setDisconnected() { disconnected = true; }
    void setClosing() { closing = true; }
    void useClock(std::shared_ptr<Clock> clock) { useRxClock(std::move(clock)); }

    std::atomic<bool> opened{false};
    bool failPush = false;
    std::atomic<int> almostFullChecks{0};
};

// Frees a writer still blocked when a test ends early; declare it after the writer's future.
struct ReleaseWriter {
    FakeDriver& driver;
    // Locals are destroyed in reverse order, so this runs before the future's destructor, which
    // for std::async waits for the task. Without the disconnect, a writer stuck on a full queue
    // would never let that destructor return.
    ~ReleaseWriter() { driver.setDisconnected(); }
};

class DriverTest : public ::testing::Test {
protected:
    DriverTest() : driver([this](Type type, Severity severity) { record(type, severity); }) { driver.open(); }

    void record(Type type, Severity severity)
    {
        std::lock_guard lock(reportsLock);
        reports.push_back({type, severity});
    }
    std::vector<Report> takeReports()
    {
        std::lock_guard lock(reportsLock);
        return std::exchange(reports, {});
    }
    // Blocking is the default, so 51 is the most this can queue from empty: the last write still
    // finds 50 entries, while a 52nd would wait for a writer thread that does not exist. A failed
    // ASSERT ends only this helper, not the calling test.
    void queueWrites(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(driver.write({static_cast<uint8_t>(i)}));
    }
    void pushRx(const std::vector<uint8_t>& bytes) { ASSERT_TRUE(driver.pushRx(bytes.data(), bytes.size())); }

    // The lock and the list are declared before driver, so they exist before its callback can run
    // and outlive it.
    std::mutex reportsLock;
    std::vector<Report> reports;
    FakeDriver driver;
};

TEST_F(DriverTest, writeToAClosedDriverReportsAndQueuesNothing)
{
    driver.close();
    EXPECT_FALSE(driver.write({1, 2, 3}));
    EXPECT_EQ(takeReports(), (std::vector<Report>{{Type::DeviceCurrentlyClosed, Severity::Error}}));
    EXPECT_EQ(driver.queued(), 0u);
}

TEST_F(DriverTest, queuesWritesInOrderForTheWriterThread)
{
    ASSERT_TRUE(driver.write({1, 2, 3}));
    // An empty write is not dropped: it takes its own place in the queue between the other two.
    ASSERT_TRUE(driver.write({}));
    ASSERT_TRUE(driver.write({4}));
    EXPECT_EQ(driver.takeWrite(), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(driver.takeWrite(), std::vector<uint8_t>{});
    EXPECT_EQ(driver.takeWrite(), std::vector<uint8_t>{4});
    EXPECT_TRUE(takeReports().empty());
}

TEST_F(DriverTest, countsQueuedWritesAgainstItsLimits)
{
    struct Case {
        int queued;
        bool almostFull;
        bool full;
    };
    // Neighbouring cases enclose each threshold: almost full begins at 38, just above three
    // quarters of 50 (37.5), and full begins at 51, so 50 entries still leave room for a write.
    const std::vector<Case> cases = {
        {0, false, false}, {37, false, false}, {38, true, false}, {50, true, false}, {51, true, true}};
    for (const auto& c : cases) {
        driver.clearBuffers();
        queueWrites(c.queued);
        EXPECT_EQ(driver.writeQueueAlmostFull(), c.almostFull) << c.queued;
        EXPECT_EQ(driver.writeQueueFull(), c.full) << c.queued;
    }
}

TEST_F(DriverTest, nonBlockingWriteToAFullQueueFails)
{
    driver.setBlocking(false);
    queueWrites(51);
    EXPECT_FALSE(driver.write({0xAA}));
    EXPECT_EQ(takeReports(), (std::vector<Report>{{Type::TransmitBufferFull, Severity::Error}}));
    EXPECT_EQ(driver.queued(), 51u);
}

TEST_F(DriverTest, blockingWriteWaitsUntilTheQueueDrainsToThreeQuarters)
{
    queueWrites(51);
    auto blocked = std::async(std::launch::async, [&] { return driver.write({0xAA}); });
    const ReleaseWriter release{driver};
    // The first check means that the writer found the queue full and entered its wait; draining
    // earlier could let it through without blocking.
    ASSERT_TRUE(eventually([&] { return driver.almostFullChecks > 0; }));
    for (int i = 0; i < 13; ++i)
        driver.takeWrite();
    // 38 left: still above three quarters, so the writer keeps waiting.
    const int checks = driver.almostFullChecks;
    // Two more checks are needed: the first to start after the 13 removals sees 38 entries, and
    // the second proves that it did not let the writer go.
    ASSERT_TRUE(eventually([&] { return driver.almostFullChecks > checks + 1; }));
    EXPECT_EQ(blocked.wait_for(0ms), std::future_status::timeout);
    // The 14th removal leaves 37, no longer almost full, so the writer adds its own entry and the
    // count ends at 38.
    driver.takeWrite();
    EXPECT_TRUE(blocked.get());
    EXPECT_EQ(driver.queued(), 38u);
    EXPECT_TRUE(takeReports().empty());
}

TEST_F(DriverTest, blockedWriteGivesUpQuietlyOnDisconnectOrClose)
{
    for (const bool disconnect : {true, false}) {
        FakeDriver blockedDriver([this](Type type, Severity severity) { record(type, severity); });
        blockedDriver.open();
        for (int i = 0; i < 51; ++i)
            ASSERT_TRUE(blockedDriver.write({1}));
        auto blocked = std::async(std::launch::async, [&] { return blockedDriver.write({0xAA}); });
        const ReleaseWriter release{blockedDriver};
        ASSERT_TRUE(eventually([&] { return blockedDriver.almostFullChecks > 0; }));
        disconnect ? blockedDriver.setDisconnected() : blockedDriver.setClosing();
        EXPECT_FALSE(blocked.get());
        // The waiting bytes are dropped and no event is raised, unlike the failed non-blocking
        // write, which reports TransmitBufferFull.
        EXPECT_EQ(blockedDriver.queued(), 51u);
        EXPECT_TRUE(takeReports().empty());
    }
}

TEST_F(DriverTest, failedEnqueueReportsAnUnknownError)
{
    driver.failPush = true;
    EXPECT_FALSE(driver.write({1}));
    EXPECT_EQ(takeReports(), (std::vector<Report>{{Type::UnknownError, Severity::Error}}));
}

TEST_F(DriverTest, baseAnswersForTransportsThatDoNotOverride)
{
    bool sendCommand = false;
    EXPECT_TRUE(driver.enableCommunication(true, sendCommand));
    EXPECT_TRUE(sendCommand);
    EXPECT_FALSE(driver.isEthernet());
    EXPECT_FALSE(driver.isDisconnected());
    EXPECT_FALSE(driver.isClosing());
    EXPECT_EQ(driver.readBuffer.capacity(), 524288u);
}

TEST_F(DriverTest, aClockHandedOverDuringAWaitTimesOnlyTheWaitsAfterIt)
{
    auto first = std::make_shared<manual_clock>();
    driver.useClock(first);
    auto waiter = std::async(std::launch::async, [&] { return driver.waitForRx(10, 100ms); });
    // The waiter must be on the first clock before the swap; an earlier swap could start its wait
    // on the second.
    ASSERT_TRUE(eventually([&] { return first->waits_for(100ms); }));
    const auto second = std::make_shared<manual_clock>();
    driver.useClock(second);
    // The wait keeps the clock it began with, although nobody else holds it any more.
    const std::weak_ptr<manual_clock> begun = first;
    first.reset();
    ASSERT_FALSE(begun.expired());
    second->advance(100ms);
    EXPECT_EQ(waiter.wait_for(0ms), std::future_status::timeout);
    begun.lock()->advance(100ms);
    EXPECT_FALSE(waiter.get());
    EXPECT_TRUE(begun.expired());
    auto next = std::async(std::launch::async, [&] { return driver.waitForRx(10, 50ms); });
    ASSERT_TRUE(eventually([&] { return second->waits_for(50ms); }));
    second->advance(50ms);
    EXPECT_FALSE(next.get());
}

TEST_F(DriverTest, waitForRxTimesOutWhenTooFewBytesArrive)
{
    const auto clock = std::make_shared<manual_clock>();
    driver.useClock(clock);
    pushRx({1, 2, 3, 4});
    auto waiter = std::async(std::launch::async, [&] { return driver.waitForRx(10, 100ms); });
    ASSERT_TRUE(eventually([&] { return clock->waits_for(100ms); }));
    // With 99 of the 100 ms gone the waiter still sleeps with 1 ms to go, and the next step ends
    // the wait exactly at its limit.
    clock->advance(99ms);
    EXPECT_TRUE(clock->waits_for(1ms));
    clock->advance(1ms);
    ASSERT_EQ(waiter.wait_for(30s), std::future_status::ready);
    EXPECT_FALSE(waiter.get());
    // The failed wait consumed nothing: the four bytes are still there and satisfy a smaller
    // request even with a zero timeout.
    EXPECT_TRUE(driver.waitForRx(4, 0ms));
}

TEST_F(DriverTest, waitForRxWakesWhenTheBytesArrive)
{
    const auto clock = std::make_shared<manual_clock>();
    driver.useClock(clock);
    pushRx({1, 2, 3, 4});
    auto waiter = std::async(std::launch::async, [&] { return driver.waitForRx(10, 30s); });
    ASSERT_TRUE(eventually([&] { return clock->waits_for(30s); }));
    // The clock stands still: only the push can end the wait.
    pushRx({5, 6, 7, 8, 9, 10});
    ASSERT_EQ(waiter.wait_for(30s), std::future_status::ready);
    EXPECT_TRUE(waiter.get());
}

TEST_F(DriverTest, clearBuffersEmptiesBothDirectionsAndWakesWaiters)
{
    const auto clock = std::make_shared<manual_clock>();
    driver.useClock(clock);
    pushRx({1, 2, 3});
    queueWrites(5);
    std::atomic<bool> cleared{false};
    auto waiter =
        std::async(std::launch::async, [&] { return driver.waitForRxUntil([&] { return cleared.load(); }, 30s); });
    ASSERT_TRUE(eventually([&] { return clock->waits_for(30s); }));
    cleared = true; // no notification of its own: only clearBuffers wakes the waiter
    // The flag has to be set before this call, since a woken waiter tests its condition again and
    // would go back to sleep on a clock that stands still.
    driver.clearBuffers();
    ASSERT_EQ(waiter.wait_for(30s), std::future_status::ready);
    EXPECT_TRUE(waiter.get());
    EXPECT_EQ(driver.readBuffer.size(), 0u);
    EXPECT_EQ(driver.queued(), 0u);
}

TEST_F(DriverTest, pushRxRefusesDataThatDoesNotFit)
{
    // Leaves room for two of the 524288 bytes. A push of three is refused whole, not cut to fit,
    // while a push of two fills the buffer to its last byte.
    std::vector<uint8_t> big(524288 - 2, 7);
    pushRx(big);
    const std::vector<uint8_t> three = {1, 2, 3};
    EXPECT_FALSE(driver.pushRx(three.data(), three.size()));
    EXPECT_EQ(driver.readBuffer.size(), big.size());
    EXPECT_TRUE(driver.pushRx(three.data(), 2));
}

TEST_F(DriverTest, readAvailableMovesEveryReadableByte)
{
    // The stale content shows that the call replaces what the vector held, even when it returns
    // false for lack of data.
    std::vector<uint8_t> out = {9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(driver.readAvailable(out, 10ms, 1));
    EXPECT_TRUE(out.empty());

    pushRx({1, 2, 3});
    out = {9, 9, 9, 9, 9, 9};
    // Fewer than the minimum arrived: the wait times out but what is there is still taken.
    EXPECT_TRUE(driver.readAvailable(out, 10ms, 5));
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(driver.readBuffer.size(), 0u);
}

TEST_F(DriverTest, carriesBytesInOrderFromReaderThreadToConsumer)
{
    // 2 MiB is four times the buffer's capacity, so the reader has to reuse space that the
    // consumer has freed.
    constexpr size_t total = 2 << 20;
    std::thread reader([&] {
        std::vector<uint8_t> chunk;
        size_t sent = 0;
        size_t length = 1;
        while (sent < total) {
            chunk.resize(std::min(length, total - sent));
            // The pattern repeats every 253 bytes, not at a power of two, so a lost or repeated
            // block of such a size shows: skipping 256 bytes shifts the values by 3.
            for (size_t i = 0; i < chunk.size(); ++i)
                chunk[i] = static_cast<uint8_t>((sent + i) % 253);
            if (driver.pushRx(chunk.data(), chunk.size()))
                sent += chunk.size();
            else
                std::this_thread::yield();
            // Varies the chunks between 1 and 9001 bytes (1, 8, 57, 400, 2801, 1606 and so on).
            // The length also changes after a refused push, which is tried again from the same
            // offset with the new size.
            length = length * 7 % 9001 + 1;
        }
    });
    size_t received = 0;
    bool inOrder = true;
    std::vector<uint8_t> out;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (received < total && std::chrono::steady_clock::now() < deadline) {
        if (!driver.readAvailable(out, 100ms, 1))
            continue;
        for (size_t i = 0; i < out.size(); ++i)
            inOrder = inOrder && out[i] == static_cast<uint8_t>((received + i) % 253);
        received += out.size();
    }
    reader.join();
    EXPECT_EQ(received, total);
    EXPECT_TRUE(inOrder);
}

} // namespace
} // namespace zarorv
