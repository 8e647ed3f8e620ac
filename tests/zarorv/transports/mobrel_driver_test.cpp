/*
 * Runs the driver against a scripted UDP service and compares three things: the return value, the
 * library events raised, and the exact requests the service received. One group covers opening and
 * closing the data stream, the other the count of enabling clients, which the service stores and
 * the driver changes under a lock. Each test creates the service before the driver, because the
 * driver is given the service's endpoint. Replies are chosen to be wrong in one way at a time, so
 * that each failure leads to its own event.
 */
#include "tests/zarorv/transports/library_events.hpp"
#include "tests/zarorv/transports/scripted_mobrel.hpp"
#include "zarorv/link/orvdevice.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zarorv {
namespace {

using Type = APIEvent::Type;
using Types = std::vector<Type>;
using Requests = std::vector<std::string>;

// A driver for a device whose endpoint is a scripted service.
class MobrelDriverTest : public ::testing::Test {
protected:
    // The report function given to the driver does nothing; the tests look at `events` instead.
    // The service is passed by reference and must outlive the driver's last request, which holds
    // here because the tests declare it first.
    std::unique_ptr<Mobrel> driverFor(const test::ScriptedMobrel& service)
    {
        return std::make_unique<Mobrel>([](Type, APIEvent::Severity) {}, record, service.endpoint());
    }

    orvdevice_t record;
    test::LibraryEvents events;
};

// `reply` is the service's answer to the open request, and `event` the single event that must
// follow.
struct OpenCase {
    std::string name;
    std::string reply;
    Type event;
};

void PrintTo(const OpenCase& row, std::ostream* out)
{
    *out << row.name;
}

class MobrelOpenReplyTest : public MobrelDriverTest, public ::testing::WithParamInterface<OpenCase> {};

// The list of events is compared whole, so a second event for the same failure would also fail the
// test.
TEST_P(MobrelOpenReplyTest, AnUnusableReplyFailsTheOpen)
{
    test::ScriptedMobrel service([](const std::string&) { return Requests{GetParam().reply}; });
    auto driver = driverFor(service);
    EXPECT_FALSE(driver->open());
    EXPECT_FALSE(driver->isOpen());
    EXPECT_EQ(events.types(), Types{GetParam().event});
}

// A usable reply is a loopback address and a port, separated by a blank. Only the exact text "0"
// means that the device is gone; with a line feed it is an unexpected reply. Port 65537 would turn
// into 1 if it were cut to 16 bits, so the range has to be checked before narrowing. The last row
// is well formed and gets past the parsing, so it fails only at the socket, with a different
// event.
INSTANTIATE_TEST_SUITE_P(
    Replies, MobrelOpenReplyTest,
    ::testing::Values(OpenCase{"Gone", "0", Type::DeviceDisconnected},
                      OpenCase{"ZeroWithLineFeed", "0\n", Type::MobrelUnexpectedResponse},
                      OpenCase{"ThreeWords", "127.0.0.1 5 6", Type::MobrelUnexpectedResponse},
                      OpenCase{"Empty", "", Type::MobrelUnexpectedResponse},
                      OpenCase{"PortNotANumber", "127.0.0.1 x", Type::MobrelUnexpectedResponse},
                      OpenCase{"AddressOffLoopback", "10.1.2.3 5000", Type::MobrelUnexpectedResponse},
                      OpenCase{"PortAboveTheRange", "127.0.0.1 65537", Type::MobrelUnexpectedResponse},
                      OpenCase{"PortNegative", "127.0.0.1 -1", Type::MobrelUnexpectedResponse},
                      OpenCase{"PortZero", "127.0.0.1 0", Type::MobrelUnexpectedResponse},
                      OpenCase{"NobodyListens", "127.0.0.1 " + std::to_string(test::unusedUdpPort()),
                               Type::SyscallError}),
    [](const auto& info) { return info.param.name; });

// The event tells a failed exchange apart from a reply that arrived but made no sense.
TEST_F(MobrelDriverTest, AnUnansweredOpenIsAnExchangeFailure)
{
    // A datagram longer than the open reply buffer fails at once, as a silent service would late.
    test::ScriptedMobrel service([](const std::string&) { return Requests{std::string(513, '1')}; });
    auto driver = driverFor(service);
    EXPECT_FALSE(driver->open());
    EXPECT_EQ(events.types(), Types{Type::MobrelIOError});
}

// The service may hold several streams, so the close request carries the stream's own peer text.
// The test takes that text from what the service saw and expects the same in the second request.
TEST_F(MobrelDriverTest, CloseTellsTheServiceWhichStreamEnds)
{
    test::ScriptedMobrel service([](const std::string& request) {
        // The open gets the stream token, so that a working stream results, and the close gets the
        // plain "1".
        return Requests{request == "2 open" ? test::ScriptedMobrel::streamToken : "1"};
    });
    auto driver = driverFor(service);
    ASSERT_TRUE(driver->open());
    EXPECT_TRUE(driver->isOpen());
    EXPECT_TRUE(driver->close());
    EXPECT_FALSE(driver->isOpen());
    const auto peers = service.streamPeers();
    ASSERT_EQ(peers.size(), 1u);
    EXPECT_EQ(service.requests(), (Requests{"2 open", "2 close " + peers[0]}));
    EXPECT_TRUE(events.types().empty());
}

// The service's refusal must not leave the driver half open. The first close gets "11", two bytes
// where one is taken, which raises an I/O event, yet the close returns true and the stream is
// gone. The second open then makes a new stream, so the service counts two peers.
TEST_F(MobrelDriverTest, AFailedCloseRequestStillClosesTheStreamAndALaterOpenWorks)
{
    // The handler raises this and the test body reads it, so it is atomic.
    std::atomic<int> closes{0};
    test::ScriptedMobrel service([&](const std::string& request) {
        if (request == "2 open")
            return Requests{test::ScriptedMobrel::streamToken};
        // The first close is answered with more than the one byte the client takes.
        return Requests{++closes == 1 ? "11" : "1"};
    });
    auto driver = driverFor(service);
    ASSERT_TRUE(driver->open());
    EXPECT_TRUE(driver->close());
    EXPECT_FALSE(driver->isOpen());
    EXPECT_EQ(events.types(), Types{Type::MobrelIOError});
    ASSERT_TRUE(driver->open());
    EXPECT_TRUE(driver->close());
    EXPECT_FALSE(driver->isOpen());
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(service.streamPeers().size(), 2u);
}

// The driver is destroyed before the requests are read, so a close request sent by its destructor
// would be noticed as well.
TEST_F(MobrelDriverTest, ANeverOpenedDriverClosesWithoutAWord)
{
    test::ScriptedMobrel service([](const std::string&) { return Requests{"1"}; });
    auto driver = driverFor(service);
    EXPECT_TRUE(driver->close());
    driver.reset();
    EXPECT_TRUE(service.requests().empty());
}

// There was no open, so there is no stream to write to, and the call must say so by returning
// false.
TEST_F(MobrelDriverTest, WritingToAClosedDriverFails)
{
    test::ScriptedMobrel service([](const std::string&) { return Requests{}; });
    auto driver = driverFor(service);
    EXPECT_FALSE(driver->write({1, 2, 3}));
}

// The service's side of the enabling count, shared by every client of one device.
class ComService {
public:
    explicit ComService(long long count) : count(count) {}

    // Grants every lock at once, so waiting for another client is not played here. The unlock
    // request falls through to the last line and is also answered with "1".
    Requests answer(const std::string& request)
    {
        if (request == "2 lock com 1000")
            return {"1"};
        if (request == "2 load com")
            return {std::to_string(count)};
        // `rfind` with position 0 matches only at the start of the text. The prefix is 12
        // characters long, so "2 store com 5" leaves "5" to be parsed as the new count.
        if (request.rfind("2 store com ", 0) == 0) {
            count = std::stoll(request.substr(12));
            return {"1"};
        }
        return {"1"};
    }

    std::atomic<long long> count;
};

// `stored` is the count the driver must write back; without a value, no store request may be sent
// at all. `sendCommand` is what the driver must tell its caller.
struct ComCase {
    std::string name;
    bool enabledBefore; // this client enabled the device earlier
    long long count;    // the count the service holds before the call
    bool enable;
    bool sendCommand;
    std::optional<long long> stored;
};

void PrintTo(const ComCase& row, std::ostream* out)
{
    *out << row.name;
}

class MobrelComCountTest : public MobrelDriverTest, public ::testing::WithParamInterface<ComCase> {};

// An earlier enable by this client raises the count by one, so the service starts one lower in
// those rows. For LastEnablerDisabling it starts at 0, the first call stores 1, and the call under
// test loads 1, stores 0 and says that the command is to be sent.
TEST_P(MobrelComCountTest, KeepsTheCountAndSaysWhoSendsTheCommand)
{
    const auto& row = GetParam();
    ComService com(row.enabledBefore ? row.count - 1 : row.count);
    test::ScriptedMobrel service([&](const std::string& request) { return com.answer(request); });
    auto driver = driverFor(service);
    // Starts as the opposite of the expected value, so a call that never sets it is caught in the
    // rows without an earlier enable.
    bool sendCommand = !row.sendCommand;
    if (row.enabledBefore) {
        ASSERT_TRUE(driver->enableCommunication(true, sendCommand));
    }
    // Marks where the requests of the call under test begin; those of the earlier enable are left
    // out of the comparison.
    const auto before = service.requests().size();

    ASSERT_TRUE(driver->enableCommunication(row.enable, sendCommand));
    EXPECT_EQ(sendCommand, row.sendCommand);
    // The order matters: the load and the store both have to lie between lock and unlock, or two
    // clients could read the same count and one change would be lost.
    Requests expected{"2 lock com 1000", "2 load com"};
    if (row.stored)
        expected.push_back("2 store com " + std::to_string(*row.stored));
    expected.push_back("2 unlock com");
    const auto all = service.requests();
    EXPECT_EQ(Requests(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), expected);
    EXPECT_TRUE(events.types().empty());
}

// Enabling says to send the command in every row, even when another client was first. Disabling
// says so only when no enabler remains: going from 2 to 1 does not, going from 1 to 0 does. A
// client that never enabled does not lower the count, and enabling twice does not raise it twice.
INSTANTIATE_TEST_SUITE_P(Counts, MobrelComCountTest,
                         ::testing::Values(ComCase{"FirstEnabler", false, 0, true, true, 1},
                                           ComCase{"SecondEnablerAlsoSends", false, 1, true, true, 2},
                                           ComCase{"EnablingAgainStoresNothing", true, 1, true, true, std::nullopt},
                                           ComCase{"DisablingWhileAnotherEnabled", true, 2, false, false, 1},
                                           ComCase{"LastEnablerDisabling", true, 1, false, true, 0},
                                           ComCase{"DisablingNeverEnabledWhileOneIs", false, 1, false, false,
                                                   std::nullopt},
                                           ComCase{"DisablingWhenNobodyEnabled", false, 0, false, true, std::nullopt},
                                           ComCase{"CountNeverStoredBelowZero", true, 0, false, true, 0}),
                         [](const auto& info) { return info.param.name; });

// An empty reply to the load is no error. Read as 0, it means nobody has the device enabled, so
// disabling says to send the command; the variable starts false so that this shows.
TEST_F(MobrelDriverTest, AnEmptyCountIsZero)
{
    test::ScriptedMobrel service(
        [](const std::string& request) { return Requests{request == "2 load com" ? "" : "1"}; });
    auto driver = driverFor(service);
    bool sendCommand = false;
    ASSERT_TRUE(driver->enableCommunication(false, sendCommand));
    EXPECT_TRUE(sendCommand);
}

// "0" means that somebody else holds the lock, so the driver asks again until it gives up. The
// number of tries is left open, but more than one is required. All of them must be lock requests:
// without the lock, the count may be neither loaded nor stored, and there is nothing to unlock.
TEST_F(MobrelDriverTest, ALockRefusedForASecondFails)
{
    test::ScriptedMobrel service([](const std::string&) { return Requests{"0"}; });
    auto driver = driverFor(service);
    bool sendCommand = false;
    EXPECT_FALSE(driver->enableCommunication(true, sendCommand));
    EXPECT_EQ(events.types(), Types{Type::MobrelMutexError});
    const auto requests = service.requests();
    EXPECT_GT(requests.size(), 1u);
    EXPECT_EQ(requests, Requests(requests.size(), "2 lock com 1000"));
}

// The first two tries are refused and the third is granted, so exactly three must be counted: the
// driver stops asking once it has the lock.
TEST_F(MobrelDriverTest, ALockGrantedOnARetryIsUsed)
{
    std::atomic<int> tries{0};
    test::ScriptedMobrel service([&](const std::string& request) {
        if (request == "2 lock com 1000")
            return Requests{++tries < 3 ? "0" : "1"};
        return Requests{request == "2 load com" ? "0" : "1"};
    });
    auto driver = driverFor(service);
    bool sendCommand = false;
    EXPECT_TRUE(driver->enableCommunication(true, sendCommand));
    EXPECT_EQ(tries, 3);
}

// Unlike a refusal, an unusable reply to the lock request is not tried again. One request goes
// out, the call fails, and no event is raised.
TEST_F(MobrelDriverTest, AFailedLockExchangeFailsWithoutAnEvent)
{
    test::ScriptedMobrel service([](const std::string&) { return Requests{"11"}; });
    auto driver = driverFor(service);
    bool sendCommand = false;
    EXPECT_FALSE(driver->enableCommunication(true, sendCommand));
    EXPECT_TRUE(events.types().empty());
    EXPECT_EQ(service.requests(), Requests{"2 lock com 1000"});
}

// `sent` is the full list of requests, which shows both where the update stopped and that the
// unlock still followed.
struct UnlockCase {
    std::string name;
    std::string failing; // the request answered with a reply the client cannot take
    std::string badReply;
    Type event;
    Requests sent;
};

void PrintTo(const UnlockCase& row, std::ostream* out)
{
    *out << row.name;
}

class MobrelUnlockTest : public MobrelDriverTest, public ::testing::WithParamInterface<UnlockCase> {};

// A lock left held would keep every other client out, so each row ends with the unlock request
// whatever failed before it. A failed unlock also makes the whole call fail, although the new
// count was already stored.
TEST_P(MobrelUnlockTest, AGrantedLockIsGivenBackWhenTheUpdateFails)
{
    test::ScriptedMobrel service([](const std::string& request) {
        if (request == GetParam().failing)
            return Requests{GetParam().badReply};
        return Requests{request == "2 load com" ? "0" : "1"};
    });
    auto driver = driverFor(service);
    bool sendCommand = false;
    EXPECT_FALSE(driver->enableCommunication(true, sendCommand));
    EXPECT_EQ(events.types(), Types{GetParam().event});
    EXPECT_EQ(service.requests(), GetParam().sent);
}

// The two load rows fail at different stages. Twenty-one digits are more than the client takes, so
// the exchange itself fails; "x" arrives whole but is not a number. After either, no store request
// is sent, because there is no count to add to.
INSTANTIATE_TEST_SUITE_P(
    Failures, MobrelUnlockTest,
    ::testing::Values(UnlockCase{"LoadTooLong",
                                 "2 load com",
                                 std::string(21, '1'),
                                 Type::MobrelIOError,
                                 {"2 lock com 1000", "2 load com", "2 unlock com"}},
                      UnlockCase{"LoadNotANumber",
                                 "2 load com",
                                 "x",
                                 Type::MobrelUnexpectedResponse,
                                 {"2 lock com 1000", "2 load com", "2 unlock com"}},
                      UnlockCase{"StoreFailed",
                                 "2 store com 1",
                                 "11",
                                 Type::MobrelSendError,
                                 {"2 lock com 1000", "2 load com", "2 store com 1", "2 unlock com"}},
                      UnlockCase{"UnlockFailed",
                                 "2 unlock com",
                                 "11",
                                 Type::MobrelSendError,
                                 {"2 lock com 1000", "2 load com", "2 store com 1", "2 unlock com"}}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace zarorv
