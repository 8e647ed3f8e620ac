/*
 * Checks how a link's read thread turns the bytes of a simulated device into messages. Tests send
 * raw packets through the driver, which fills a ring buffer; the read thread empties that ring,
 * and Main51Watch records what is dispatched. The pause tests compare ring and watch to tell bytes
 * that arrived from bytes that were dispatched. The fault tests damage or slow the stream and
 * compare the versions that still get through.
 */
#include "tests/zarorv/link/open_link.hpp"
#include "tests/zarorv/link/wire_test_support.hpp"
#include "zarorv/link/main51_message_filter.hpp"
#include "zarorv/messages/main51_message.hpp"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <mutex>

namespace zarorv {
namespace {

using namespace test;
using Type = APIEvent::Type;
using Severity = APIEvent::Severity;
using zar::devsim::reply_faults;

// Keeps the commands of the MAIN51 messages a link dispatches and can hold its read thread in a
// callback, as long as a test wants.
class Main51Watch {
public:
    explicit Main51Watch(Communication& link)
    {
        link.addMessageCallback(std::make_shared<MessageCallback>(
            [this](std::shared_ptr<Message> message) { seen(std::static_pointer_cast<Main51Message>(message)); },
            std::make_shared<Main51MessageFilter>()));
    }
    ~Main51Watch() { release(); }

    std::vector<uint8_t> commands()
    {
        std::lock_guard lock(mutex);
        return received;
    }
    // The next message's callback waits until `release`.
    void holdNext() { holding = true; }
    bool held() const { return inside; }
    void release() { holding = false; }
    // Runs on the read thread for the next message, after it was recorded.
    void onNext(std::function<void()> action) { next = std::move(action); }

private:
    // Runs on the read thread: records the command, runs the one-time action, then waits while
    // `holding` is set. The inner scope drops the mutex before the action and the wait, so a test
    // can call `commands` while the callback is held.
    void seen(const std::shared_ptr<Main51Message>& message)
    {
        {
            std::lock_guard lock(mutex);
            received.push_back(message->command);
        }
        // The exchange empties `next` before the action runs, so it runs for one message only.
        // `next` has no lock, so a test must set it before the message is sent.
        if (next)
            std::exchange(next, {})();
        inside = holding.load();
        eventually([this] { return !holding; });
        inside = false;
    }

    std::mutex mutex;
    std::vector<uint8_t> received;
    std::atomic<bool> holding{false};
    std::atomic<bool> inside{false};
    std::function<void()> next;
};

TEST(ReadLoop, bytesWaitWhilePausedAndAreDispatchedInOrderOnResume)
{
    OpenLink<> open;
    Main51Watch watch(open.link());
    open.link().pauseReads();
    EXPECT_TRUE(open.link().readsArePaused());
    const auto first = main51Packet({0xC8, 0x01});
    const auto second = main51Packet({0xC9, 0x02});
    open.driver().device_sends(first);
    open.driver().device_sends(second);
    const auto& ring = open.driver().readBuffer;
    ASSERT_TRUE(eventually([&] { return ring.size() == first.size() + second.size(); }));
    // Both packets are in the ring by now; the extra time would let a read thread that ignored the
    // pause take them.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(ring.size(), first.size() + second.size());
    EXPECT_TRUE(watch.commands().empty());

    open.link().resumeReads();
    EXPECT_FALSE(open.link().readsArePaused());
    EXPECT_TRUE(eventually([&] { return watch.commands() == std::vector<uint8_t>{0xC8, 0xC9}; }));
}

TEST(ReadLoop, pauseWaitsForThePassUnderWayThenHandsTheRingOver)
{
    OpenLink<> open;
    Main51Watch watch(open.link());
    watch.holdNext();
    open.driver().device_sends(main51Packet({0xC8, 0x01}));
    ASSERT_TRUE(eventually([&] { return watch.held(); }));

    auto paused = std::async(std::launch::async, [&] { open.link().pauseReads(); });
    // The read thread is still inside the held callback, so its pass has not ended and
    // `pauseReads` must still be blocked.
    EXPECT_EQ(paused.wait_for(100ms), std::future_status::timeout);
    watch.release();
    ASSERT_EQ(paused.wait_for(replyWait), std::future_status::ready);

    // The caller reads the ring itself, as a firmware update does.
    const auto later = main51Packet({0xC9, 0x02});
    open.driver().device_sends(later);
    auto& ring = open.driver().readBuffer;
    ASSERT_TRUE(eventually([&] { return ring.size() == later.size(); }));
    std::vector<uint8_t> taken(later.size());
    ASSERT_TRUE(ring.read(taken.data(), 0, taken.size()));
    // `read` leaves the bytes in the ring. Without this pop the read thread would dispatch 0xC9
    // after the resume.
    ring.pop(taken.size());
    EXPECT_EQ(taken, later);

    open.link().resumeReads();
    EXPECT_TRUE(open.link().getSerialNumberSync(replyWait));
    // 0xC9 is missing because the test took it from the ring; 0xA1 comes with the serial number
    // exchange and shows that the loop carries on after an outside reader.
    EXPECT_EQ(watch.commands(), (std::vector<uint8_t>{0xC8, 0xA1}));
}

TEST(ReadLoop, aCallbackMayPauseItsOwnReadThread)
{
    OpenLink<> open;
    Main51Watch watch(open.link());
    // The thread that calls `pauseReads` here is the one whose pass it would wait for, so it has
    // to return without waiting or it would block itself.
    watch.onNext([&] { open.link().pauseReads(); });
    open.driver().device_sends(main51Packet({0xC8, 0x01}));
    ASSERT_TRUE(eventually([&] { return open.link().readsArePaused(); }));
    open.driver().device_sends(main51Packet({0xC9, 0x02}));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(watch.commands(), (std::vector<uint8_t>{0xC8}));
    open.link().resumeReads();
    EXPECT_TRUE(eventually([&] { return watch.commands() == std::vector<uint8_t>{0xC8, 0xC9}; }));
}

TEST(ReadLoop, closingEndsAPause)
{
    OpenLink<> open;
    open.link().pauseReads();
    // Nobody calls `resumeReads` here, so `close` has to end the pause by itself.
    auto closed = std::async(std::launch::async, [&] { return open.link().close(); });
    ASSERT_EQ(closed.wait_for(replyWait), std::future_status::ready);
    EXPECT_TRUE(closed.get());
    EXPECT_FALSE(open.link().readsArePaused());
}

TEST(ReadLoop, sleepsWhileAPacketTrickles)
{
    OpenLink<ObservedLink> open;
    // The serial reply is a long packet of 43 bytes, so it takes over 400 ms to arrive.
    open.driver().set_faults({.byte_by_byte = 10ms});
    const auto cpuBefore = open.link().readThreadCpuTime();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(open.link().getSerialNumberSync(replyWait));
    const auto wall = std::chrono::steady_clock::now() - start;
    const auto cpu = open.link().readThreadCpuTime() - cpuBefore;
    // 43 bytes at 10 ms each take about 430 ms, which puts the limit near 86 ms of CPU. A thread
    // that polled without sleeping would use nearly the whole wall time.
    EXPECT_LT(cpu, wall / 5) << "read thread used " << cpu.count() << " ns of CPU in "
                             << std::chrono::nanoseconds(wall).count() << " ns";
}

// An empty outer optional in `expected` means the request gives no result at all. `events` is
// compared as a whole, so an empty list demands that nothing is reported.
struct FaultCase {
    const char* name;
    reply_faults faults;
    std::chrono::milliseconds timeout;
    std::optional<std::vector<std::optional<DeviceAppVersion>>> expected;
    std::vector<reported_event> events;
};

class ReadLoopUnderFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ReadLoopUnderFaults, findsThePacketsThatSurvive)
{
    const auto& c = GetParam();
    OpenLink<> open;
    open.driver().set_faults(c.faults);
    EXPECT_EQ(open.link().getVersionsSync(c.timeout), c.expected);
    EXPECT_EQ(open.events(), c.events);
}

const std::vector<std::optional<DeviceAppVersion>> bothVersions{DeviceAppVersion{4, 2}, DeviceAppVersion{3, 7}};
const std::vector<std::optional<DeviceAppVersion>> mainVersion{DeviceAppVersion{4, 2}};

// `bad_checksum` lists the replies to damage, counted from 0. Damaging reply 1 keeps the main
// version and reports an error; damaging reply 0 gives no result and no event, as no good packet
// came before it.
INSTANTIATE_TEST_SUITE_P(
    Faults, ReadLoopUnderFaults,
    ::testing::Values(
        FaultCase{"noiseBetweenPackets", {.garbage = {0x00, 0x55, 0x13, 0xFF}}, replyWait, bothVersions, {}},
        FaultCase{"byteByByte", {.byte_by_byte = 0ms}, replyWait, bothVersions, {}},
        FaultCase{"badChecksumAfterAGoodPacket",
                  {.bad_checksum = {1}},
                  500ms,
                  mainVersion,
                  {{Type::PacketChecksumError, Severity::Error}}},
        FaultCase{"badChecksumBeforeAnyGoodPacket", {.bad_checksum = {0}}, 500ms, std::nullopt, {}},
        // Each reply then waits behind a header that never completes, until the link goes quiet.
        FaultCase{"noiseThatReadsAsALongHeader", {.garbage = test::hex("AA 00 41 13")}, 30s, bothVersions, {}}),
    caseName);

TEST(ReadLoopUnderFaults, resynchronisesOnAFalseSyncByte)
{
    OpenLink<> open;
    // The noise ends in a sync byte right before a real packet, so giving up a false start must
    // not throw away the bytes that follow it.
    open.driver().set_faults({.garbage = test::hex("AA 13 AA")});
    EXPECT_EQ(open.link().getVersionsSync(replyWait), bothVersions);
}

TEST(ReadLoopUnderFaults, aCutPacketDoesNotSwallowTheRepliesBehindIt)
{
    // Both cases send the same seven bytes; the second spreads them over several sends, so the
    // header has to be recognised piece by piece.
    const struct {
        const char* name;
        std::vector<const char*> pieces;
    } cases[] = {
        {"truncated long header", {"AA 00 FF FF 0B 00 01"}},
        {"the same header split across reads", {"AA", "00 FF", "FF 0B", "00", "01"}},
    };
    for (const auto& c : cases) {
        OpenLink<> open;
        for (const char* piece : c.pieces)
            open.driver().device_sends(test::hex(piece));
        // The first request needs the long timeout because its replies wait behind the unfinished
        // packet. The second, with the usual timeout, shows that the link has recovered.
        EXPECT_EQ(open.link().getVersionsSync(30s), bothVersions) << c.name;
        EXPECT_EQ(open.link().getVersionsSync(replyWait), bothVersions) << c.name;
    }
}

} // namespace
} // namespace zarorv
