/*
 * Runs the client side of a byte stream against a service in the same process, over loopback.
 * serve starts the service with one device whose answers come from a given function, findAndOpen
 * discovers that device and opens a driver for it, and receive collects what the driver has read.
 * Two ways of reading are covered: by default the driver fills its receive buffer without help,
 * while with letWaitersRead the threads waiting for bytes do so. In both, the tests move a
 * megabyte and take the service away under an open driver.
 */
#include "devsim/mobrel/sharing_service.hpp"
#include "devsim/sim/simulated_device.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/transports/hang_bound.hpp"
#include "tests/zarorv/transports/library_events.hpp"
#include "tests/zarorv/transports/master_peer.hpp"
#include "zarorv/link/orvdevice.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace zarorv {
namespace {

using namespace std::chrono_literals;
using zar::test_support::eventually;
using Bytes = std::vector<uint8_t>;
using Type = APIEvent::Type;

using test::hangBound;

// The stand-in service with one device, found and opened through the client.
class MobrelStreamTest : public ::testing::Test {
protected:
    // The driver is still null when a test failed before findAndOpen made one. Closing here,
    // before the members are destroyed, means that the service is still there to be told, unless
    // the test has reset it.
    ~MobrelStreamTest() override
    {
        if (driver)
            driver->close();
    }

    // Port 0 lets the system choose a free port, so runs side by side do not collide; findAndOpen
    // asks the service which one it got.
    void serve(std::string serial, std::function<zar::devsim::byte_vector(zar::devsim::byte_view)> answer)
    {
        std::vector<zar::devsim::served_device> devices;
        devices.push_back({std::move(serial), std::move(answer)});
        service.emplace(std::move(devices), 0);
    }

    // With `waitersRead`, as a link opens it: the threads that wait for bytes read the stream.
    void findAndOpen(bool waitersRead = false)
    {
        std::vector<FoundDevice> found;
        Mobrel::findAt(*Mobrel::Endpoint::onLoopback("127.0.0.1", service->port()), found);
        // A failed ASSERT leaves only this helper: the test body goes on, so a null driver there
        // is a consequence of the failure reported here.
        ASSERT_EQ(found.size(), 1u);
        driver = found[0].makeDriver([](Type, APIEvent::Severity) {}, record);
        // The way of reading is settled before open.
        if (waitersRead)
            driver->letWaitersRead();
        ASSERT_TRUE(driver->open());
    }

    // Ends early when readAvailable gives nothing within hangBound, so a lost byte shows as a
    // short result and not as a hang. The last chunk is added whole, so surplus bytes are returned
    // too and fail the caller's comparison.
    Bytes receive(size_t count)
    {
        Bytes all;
        Bytes chunk;
        while (all.size() < count && driver->readAvailable(chunk, hangBound, 1))
            all.insert(all.end(), chunk.begin(), chunk.end());
        return all;
    }

    // Optional so that a test can destroy the service while the driver is open, and start another
    // one later.
    std::optional<zar::devsim::sharing_service> service;
    // Declared before the driver, so it is destroyed after it.
    orvdevice_t record;
    std::unique_ptr<Driver> driver;
};

TEST_F(MobrelStreamTest, AMegabyteCrossesBothWaysUnchangedThoughTheReceiveBufferFills)
{
    serve("QQ0001", [](zar::devsim::byte_view bytes) { return zar::devsim::byte_vector(bytes.begin(), bytes.end()); });
    findAndOpen();
    const Bytes sent = test::streamBytes(0x100000, 7);
    // 0x100000 is 256 times 4096, so the last slice ends exactly at the end of sent and no shorter
    // piece is needed.
    for (size_t at = 0; at < sent.size(); at += 4096)
        ASSERT_TRUE(driver->write(Bytes(sent.begin() + static_cast<std::ptrdiff_t>(at),
                                        sent.begin() + static_cast<std::ptrdiff_t>(at + 4096))));
    // Nobody reads until the ring is full: the rest must wait in the stream, not be dropped.
    ASSERT_TRUE(eventually([&] { return driver->readBuffer.size() == driver->readBuffer.capacity(); }));
    EXPECT_EQ(receive(sent.size()), sent);
    EXPECT_FALSE(driver->isDisconnected());
}

// The threads of this process as the kernel lists them.
size_t threadCount()
{
    // Linux keeps one entry per thread in this directory, so the number of entries is the number
    // of threads, the calling one included.
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

TEST_F(MobrelStreamTest, WaitersThatReadCarryAMegabyteBothWaysWithoutAThreadOfTheDriver)
{
    serve("QQ0001", [](zar::devsim::byte_view bytes) { return zar::devsim::byte_vector(bytes.begin(), bytes.end()); });
    // Counted once the service is up, so threads it has started by then are in both counts and
    // only one added by opening would show.
    const size_t threadsBefore = threadCount();
    findAndOpen(true);
    EXPECT_EQ(threadCount(), threadsBefore);
    const Bytes sent = test::streamBytes(0x100000, 11);
    // Bytes are read by two waiters at once, one of them on another thread, in turn.
    auto other = std::async(std::launch::async, [&] {
        // The condition looks at written() and not at size(), because the main thread takes bytes
        // out meanwhile and the fill level might never reach half of the megabyte.
        return driver->waitForRxUntil([&] { return driver->readBuffer.written() >= sent.size() / 2; }, hangBound);
    });
    for (size_t at = 0; at < sent.size(); at += 4096)
        ASSERT_TRUE(driver->write(Bytes(sent.begin() + static_cast<std::ptrdiff_t>(at),
                                        sent.begin() + static_cast<std::ptrdiff_t>(at + 4096))));
    EXPECT_EQ(receive(sent.size()), sent);
    EXPECT_TRUE(other.get());
    EXPECT_FALSE(driver->isDisconnected());
}

TEST_F(MobrelStreamTest, CloseIsNotHeldUpByAWaiterThatReadsTheStream)
{
    serve("QQ0001", [](zar::devsim::byte_view bytes) { return zar::devsim::byte_vector(bytes.begin(), bytes.end()); });
    findAndOpen(true);
    // Atomic because the waiter reads it on its own thread. It is declared before the future,
    // whose destructor waits for that thread, so it outlives the last read.
    std::atomic<bool> closed{false};
    // The waiter's bound is ten times the one given to close below. If close did wait for the
    // waiter, the check on close would run out long before the waiter gave up.
    auto waiter = std::async(std::launch::async,
                             [&] { return driver->waitForRxUntil([&] { return closed.load(); }, 10 * hangBound); });
    ASSERT_TRUE(driver->write({1, 2, 3}));
    // The waiter moved the echo into the ring, so it is the one that reads the stream.
    ASSERT_TRUE(eventually([&] { return driver->readBuffer.size() == 3; }));
    auto closing = std::async(std::launch::async, [&] { return driver->close(); });
    ASSERT_EQ(closing.wait_for(hangBound), std::future_status::ready) << "close waited for the reading waiter";
    EXPECT_TRUE(closing.get());
    // As a link that stops reading wakes its waiters.
    closed = true;
    // The driver knows nothing of the flag, so the waiter has to be woken to look at it again. The
    // flag is set first; woken before that, the waiter could find it false and go back to sleep.
    driver->wakeRxWaiters();
    ASSERT_EQ(waiter.wait_for(hangBound), std::future_status::ready);
    EXPECT_TRUE(waiter.get());
}

TEST_F(MobrelStreamTest, AWaiterThatReadsSeesTheServiceGoAway)
{
    serve("QQ0001", [](zar::devsim::byte_view) { return zar::devsim::byte_vector{}; });
    findAndOpen(true);
    test::LibraryEvents events;
    service.reset();
    // The waiter does the reading in this mode, so its own wait has to notice the end of the
    // stream and turn the condition true.
    EXPECT_TRUE(driver->waitForRxUntil([&] { return driver->isDisconnected(); }, hangBound));
    EXPECT_EQ(events.types(), std::vector<Type>{Type::MobrelReceiveError});
}

TEST_F(MobrelStreamTest, CarriesARequestToTheSimulatedDeviceAndItsReply)
{
    zar::devsim::simulated_device device(zar::test_support::sample_profile());
    serve(device.profile().serial, [&](zar::devsim::byte_view bytes) { return device.receive(bytes); });
    findAndOpen();
    const Bytes serialRequest{0xAA, 0x1B, 0xA1, 0x44};
    // A second device with the same profile works out the expected reply, so the one being served
    // receives nothing but the request that crosses the stream.
    const Bytes expected = zar::devsim::simulated_device(zar::test_support::sample_profile()).receive(serialRequest);
    ASSERT_TRUE(driver->write(serialRequest));
    EXPECT_EQ(receive(expected.size()), expected);
    EXPECT_TRUE(driver->close());
    EXPECT_FALSE(driver->isOpen());
}

TEST_F(MobrelStreamTest, AServiceThatGoesAwayDisconnectsTheDevice)
{
    serve("QQ0001", [](zar::devsim::byte_view) { return zar::devsim::byte_vector{}; });
    findAndOpen();
    test::LibraryEvents events;
    service.reset();
    ASSERT_TRUE(eventually([&] { return !events.types().empty(); }));
    EXPECT_TRUE(driver->isDisconnected());
    // Disconnected and open are separate states: losing the service sets the first, and the driver
    // stays open until close is called.
    EXPECT_TRUE(driver->isOpen());
    EXPECT_EQ(events.types(), std::vector<Type>{Type::MobrelReceiveError});
    // The service cannot be told, which a warning says; the stream is closed all the same.
    EXPECT_TRUE(driver->close());
    EXPECT_FALSE(driver->isOpen());
    EXPECT_EQ(events.types(), (std::vector<Type>{Type::MobrelReceiveError, Type::MobrelIOError}));
}

// A service started anew serves its devices on new ports, so they are found again.
TEST_F(MobrelStreamTest, ADeviceClosedWhileTheServiceWasGoneOpensOnceItIsBack)
{
    const auto echo = [](zar::devsim::byte_view bytes) { return zar::devsim::byte_vector(bytes.begin(), bytes.end()); };
    serve("QQ0001", echo);
    findAndOpen();
    // Read before the reset, since the service cannot be asked afterwards. The new service listens
    // on the same port.
    const auto port = service->port();
    service.reset();
    EXPECT_TRUE(driver->close());
    EXPECT_FALSE(driver->isOpen());

    std::vector<zar::devsim::served_device> devices;
    devices.push_back({"QQ0001", echo});
    service.emplace(std::move(devices), port);
    // Replaces the closed driver with one made from a fresh search.
    findAndOpen();
    ASSERT_TRUE(driver->write({1, 2, 3}));
    EXPECT_EQ(receive(3), (Bytes{1, 2, 3}));
    EXPECT_TRUE(driver->close());
}

} // namespace
} // namespace zarorv
