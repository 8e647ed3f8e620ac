/*
 * Exercises an open CDCACM driver over a pseudo-terminal, with the test playing the device on the
 * master side. Bytes written by the driver are read from the master, and bytes put into the master
 * reach the test through the driver's receive buffer. The tests cover opening, closing and
 * reopening, full buffers in both directions, exclusive use of a port, and what the driver reports
 * when the port hangs up. Waits are bounded by hangBound where a stalled transport would otherwise
 * block the test.
 */
#include "devsim/pty/pseudo_terminal.hpp"
#include "tests/support/eventually.hpp"
#include "tests/zarorv/transports/hang_bound.hpp"
#include "tests/zarorv/transports/master_peer.hpp"
#include "zarorv/events/event_manager.hpp"
#include "zarorv/transports/cdcacm.hpp"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace zarorv {
namespace {

using namespace std::chrono_literals;
using test::exchange;
using test::streamBytes;
using zar::test_support::eventually;
using Bytes = std::vector<uint8_t>;

using test::hangBound;

Bytes text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// Counts the port-lost events the transport's threads report, from registration until destruction.
class LostPortEvents {
public:
    LostPortEvents()
    {
        auto filter = std::make_shared<EventFilter>();
        filter->type = APIEvent::Type::SyscallError;
        // The callback captures this and can run on a transport thread, hence the atomic fields
        // and the removal in the destructor. The severity is stored before the count rises, so
        // whoever sees the new count also sees its severity.
        id = EventManager::GetInstance().addEventCallback({[this](std::shared_ptr<APIEvent> event) {
                                                               lastSeverity = event->getSeverity();
                                                               ++count;
                                                           },
                                                           filter});
    }
    ~LostPortEvents() { EventManager::GetInstance().removeEventCallback(id); }

    std::atomic<int> count{0};
    std::atomic<APIEvent::Severity> lastSeverity{APIEvent::Severity::Any};

private:
    int id = 0;
};

class CDCACMTest : public ::testing::Test {
protected:
    CDCACMTest() : driver([](APIEvent::Type, APIEvent::Severity) {}, terminal.slave_path()) {}
    ~CDCACMTest() override { driver.close(); }

    // What the link's read thread would do: take bytes from the receive buffer until `count` came.
    Bytes receive(size_t count)
    {
        // Stops early when a read fails or times out, so a stall shows up as a short result in the
        // caller's comparison. A whole chunk is appended each time, so the result can be longer
        // than count.
        Bytes all;
        Bytes chunk;
        while (all.size() < count && driver.readAvailable(chunk, hangBound, 1))
            all.insert(all.end(), chunk.begin(), chunk.end());
        return all;
    }

    // Splits the bytes into writes of at most chunkSize; 1 MiB in pieces of 4096 makes 256 writes,
    // and std::min shortens the last piece when the size does not divide evenly. A failed ASSERT
    // leaves only this function, not the test that called it.
    void send(const Bytes& bytes, size_t chunkSize)
    {
        for (size_t at = 0; at < bytes.size(); at += chunkSize) {
            const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), at + chunkSize));
            ASSERT_TRUE(driver.write(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at), end)));
        }
    }

    // Must come before driver, which is constructed with this terminal's slave path.
    zar::devsim::pseudo_terminal terminal;
    CDCACM driver;
};

// The first five bytes are sent while the driver is closed; receiving exactly "fresh" shows that
// open dropped them.
TEST_F(CDCACMTest, BytesThatArrivedBeforeOpenAreDiscarded)
{
    exchange(terminal.master(), text("stale"), 0);
    ASSERT_TRUE(driver.open());
    exchange(terminal.master(), text("fresh"), 0);
    EXPECT_EQ(receive(5), text("fresh"));
}

TEST_F(CDCACMTest, CarriesAMebibyteEachWayAtOnce)
{
    const Bytes fromDevice = streamBytes(1 << 20, 1);
    const Bytes fromHost = streamBytes(1 << 20, 2);
    ASSERT_TRUE(driver.open());
    // Both directions need their own thread: the device side and the sender may each block until
    // the other end drains, while this thread empties the receive buffer. Different seeds keep the
    // two streams distinguishable.
    auto device =
        std::async(std::launch::async, [&] { return exchange(terminal.master(), fromDevice, fromHost.size()); });
    auto host = std::async(std::launch::async, [&] { send(fromHost, 4096); });
    EXPECT_EQ(receive(fromDevice.size()), fromDevice);
    host.get();
    EXPECT_EQ(device.get(), fromHost);
    EXPECT_FALSE(driver.isDisconnected());
}

TEST_F(CDCACMTest, AFullReceiveBufferHoldsTheDeviceBackWithoutLosingBytes)
{
    LostPortEvents events;
    // 0x10000 bytes more than the receive buffer can hold, so the surplus has to wait outside it
    // until the test starts reading.
    const Bytes fromDevice = streamBytes(driver.readBuffer.capacity() + 0x10000, 3);
    ASSERT_TRUE(driver.open());
    auto device = std::async(std::launch::async, [&] { return exchange(terminal.master(), fromDevice, 0); });
    // Nothing is taken out until the buffer is completely full; only then does receive drain it
    // and compare every byte in order.
    ASSERT_TRUE(driver.waitForRx(driver.readBuffer.capacity(), hangBound));
    EXPECT_FALSE(driver.isDisconnected());
    EXPECT_EQ(receive(fromDevice.size()), fromDevice);
    device.get();
    EXPECT_EQ(events.count, 0);
}

TEST_F(CDCACMTest, CloseWakesAWriterStuckOnAPortNobodyReads)
{
    ASSERT_TRUE(driver.open());
    // Sixteen writes of 64 KiB are accepted although nobody reads the master, so write returning
    // true means the bytes were taken over, not that they reached the device.
    send(streamBytes(1 << 20, 4), 0x10000);
    // Run on another thread so that wait_for can tell whether close returned within the bound.
    auto closed = std::async(std::launch::async, [&] { return driver.close(); });
    ASSERT_EQ(closed.wait_for(hangBound), std::future_status::ready);
    EXPECT_TRUE(closed.get());
    EXPECT_FALSE(driver.isOpen());
}

TEST_F(CDCACMTest, ReopensAfterClose)
{
    ASSERT_TRUE(driver.open());
    ASSERT_TRUE(driver.close());
    ASSERT_TRUE(driver.open());
    send(text("again"), 5);
    EXPECT_EQ(exchange(terminal.master(), {}, 5), text("again"));
}

TEST_F(CDCACMTest, WriteToAClosedDriverFails)
{
    EXPECT_FALSE(driver.write(text("x")));
}

// The port is held exclusively even within one process. The failed attempt must leave second
// closed and able to open once driver lets go.
TEST_F(CDCACMTest, ASecondOpenOfAHeldPortFailsUntilItIsReleased)
{
    CDCACM second([](APIEvent::Type, APIEvent::Severity) {}, terminal.slave_path());
    ASSERT_TRUE(driver.open());
    EXPECT_FALSE(second.open());
    EXPECT_FALSE(second.isOpen());
    const auto error = EventManager::GetInstance().getLastError();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->getType(), APIEvent::Type::SyscallError);

    driver.close();
    EXPECT_TRUE(second.open());
    second.close();
}

// The refused second open must not disturb the first one, which stays open.
TEST_F(CDCACMTest, OpeningAnOpenDriverAgainFails)
{
    ASSERT_TRUE(driver.open());
    EXPECT_FALSE(driver.open());
    EXPECT_TRUE(driver.isOpen());
}

TEST_F(CDCACMTest, OpeningAMissingPortFails)
{
    CDCACM missing([](APIEvent::Type, APIEvent::Severity) {}, "/nonexistent/ttyACM0");
    EXPECT_FALSE(missing.open());
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(EventManager::GetInstance().getLastError()->getType(), APIEvent::Type::SyscallError);
}

TEST_F(CDCACMTest, HangUpDisconnectsWithOneWarning)
{
    // Registered before open so that an event from either thread is counted.
    LostPortEvents events;
    ASSERT_TRUE(driver.open());
    // Keep the writer busy on the port too, so both threads see the hang-up.
    send(streamBytes(1 << 20, 5), 0x10000);
    terminal.hang_up();
    ASSERT_TRUE(eventually([&] { return driver.isDisconnected(); }));
    // Losing the port does not close the driver: it stays open and goes on accepting writes until
    // close is called, so a caller has to ask isDisconnected to learn of the loss.
    EXPECT_TRUE(driver.isOpen());
    EXPECT_TRUE(driver.write(text("after")));
    ASSERT_TRUE(driver.close());
    // Checked after close, so a second warning raised while the driver shuts down would be counted
    // too.
    EXPECT_EQ(events.count, 1);
    EXPECT_EQ(events.lastSeverity, APIEvent::Severity::Warning);
}

} // namespace
} // namespace zarorv
