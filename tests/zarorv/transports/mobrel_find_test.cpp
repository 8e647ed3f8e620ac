/*
 * Checks how devices are discovered through the scripted service, from the switch in the
 * environment to the records that come out. A search asks for the version first and for the device
 * list only if the version is high enough, then turns each usable line into a record that can make
 * its own driver. Bad lines cost one event each and do not stop the good ones. The endpoint used
 * by the default search is shared by the whole process, so the fixture resets it after each of its
 * tests.
 */
#include "tests/support/scoped_env.hpp"
#include "tests/zarorv/transports/library_events.hpp"
#include "tests/zarorv/transports/scripted_mobrel.hpp"
#include "zarorv/link/orvdevice.hpp"
#include "zarorv/transports/mobrel.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace zarorv {
namespace {

using Type = APIEvent::Type;
using Types = std::vector<Type>;

// No value means that the variable is not set at all, which is a different case from an empty
// text.
struct EnabledCase {
    std::optional<std::string> value;
    bool enabled;
};

// Prints the value in quotes, so the empty text can be told from "unset" in the test output.
void PrintTo(const EnabledCase& row, std::ostream* out)
{
    *out << (row.value ? ::testing::PrintToString(*row.value) : "unset");
}

class MobrelEnabledTest : public ::testing::TestWithParam<EnabledCase> {};

TEST_P(MobrelEnabledTest, FollowsTheEnvironment)
{
    const zar::test_support::scoped_env env("REVEDIZAZ_USE_MOBREL", GetParam().value);
    EXPECT_EQ(Mobrel::Enabled(), GetParam().enabled);
}

// Unset counts as enabled. Once set, the value has to be a number other than zero: "10" enables,
// while "0", "true" and the empty text disable.
INSTANTIATE_TEST_SUITE_P(Values, MobrelEnabledTest,
                         ::testing::Values(EnabledCase{std::nullopt, true}, EnabledCase{"1", true},
                                           EnabledCase{"10", true}, EnabledCase{"0", false}, EnabledCase{"true", false},
                                           EnabledCase{"", false}));

// Find against a scripted service that answers version and find as each case says.
class MobrelFindTest : public ::testing::Test {
protected:
    // Puts back the default endpoint even if a test failed halfway. Otherwise later tests in the
    // same process would ask a service that no longer exists.
    ~MobrelFindTest() override { Mobrel::setServiceEndpoint(Mobrel::defaultEndpoint()); }

    // The service lives only as long as this call, so its requests are copied into the fixture
    // before it goes. Any request other than the two known ones gets no reply. The result of
    // `findAt` is not passed on; tests that need it call `findAt` themselves.
    std::vector<FoundDevice> find(const std::string& version, const std::string& list)
    {
        test::ScriptedMobrel service([&](const std::string& request) -> std::vector<std::string> {
            if (request == "2 version")
                return {version};
            if (request == "2 find")
                return {list};
            return {};
        });
        std::vector<FoundDevice> found;
        Mobrel::findAt(service.endpoint(), found);
        requests = service.requests();
        return found;
    }

    test::LibraryEvents events;
    std::vector<std::string> requests;
};

// The service gives only a serial and an endpoint, so the handle and the product id stay zero.
TEST_F(MobrelFindTest, AsksForTheVersionThenTheDevices)
{
    const auto found = find("2", "QQ0001 127.0.0.1 50123\n");
    EXPECT_EQ(requests, (std::vector<std::string>{"2 version", "2 find"}));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_STREQ(found[0].serial, "QQ0001");
    EXPECT_EQ(found[0].handle, 0);
    EXPECT_EQ(found[0].productId, 0);
    EXPECT_TRUE(events.types().empty());
}

// Two services are involved: one that lists the device and, on another port, the device itself.
// The listing service has ended by the time the driver opens, so the open request can only reach
// the endpoint taken from the list line. The reply "0" makes the open fail, which is enough, since
// only the request matters.
TEST_F(MobrelFindTest, TheRecordsDriverAsksTheDevicesOwnEndpoint)
{
    test::ScriptedMobrel device([](const std::string&) { return std::vector<std::string>{"0"}; });
    const auto found = find("2", "QQ0001 127.0.0.1 " + std::to_string(device.endpoint().port) + "\n");
    ASSERT_EQ(found.size(), 1u);
    orvdevice_t record;
    auto driver = found[0].makeDriver([](Type, APIEvent::Severity) {}, record);
    ASSERT_NE(dynamic_cast<Mobrel*>(driver.get()), nullptr);
    EXPECT_FALSE(driver->open());
    EXPECT_EQ(device.requests(), std::vector<std::string>{"2 open"});
}

// `devices` is 1 when the version lets the search go on to the list, which always holds one good
// line here.
struct ServiceVersionCase {
    std::string reply;
    size_t devices;
    Types events;
};

void PrintTo(const ServiceVersionCase& row, std::ostream* out)
{
    *out << ::testing::PrintToString(row.reply);
}

class MobrelVersionTest : public MobrelFindTest, public ::testing::WithParamInterface<ServiceVersionCase> {};

TEST_P(MobrelVersionTest, OnlyVersionTwoOrLaterIsAsked)
{
    const auto found = find(GetParam().reply, "QQ0001 127.0.0.1 50123\n");
    EXPECT_EQ(found.size(), GetParam().devices);
    EXPECT_EQ(events.types(), GetParam().events);
}

// Versions are compared as numbers: "10" is accepted, although as text it would sort before "2".
// Blanks and a line feed around the number do no harm. A reply that is not a number has its own
// event, apart from the one for a version that is too low.
INSTANTIATE_TEST_SUITE_P(Replies, MobrelVersionTest,
                         ::testing::Values(ServiceVersionCase{"1", 0, {Type::MobrelVersionTooLow}},
                                           ServiceVersionCase{"2", 1, {}}, ServiceVersionCase{"10", 1, {}},
                                           ServiceVersionCase{" 3\n", 1, {}},
                                           ServiceVersionCase{"x", 0, {Type::MobrelUnexpectedResponse}},
                                           ServiceVersionCase{"", 0, {Type::MobrelUnexpectedResponse}}));

// `malformed` is the number of lines that must be reported, one event for each.
struct ListCase {
    std::string name;
    std::string reply;
    std::vector<std::string> serials;
    size_t malformed;
};

void PrintTo(const ListCase& row, std::ostream* out)
{
    *out << row.name;
}

class MobrelListTest : public MobrelFindTest, public ::testing::WithParamInterface<ListCase> {};

// The serials are compared in order, so the records must keep the order of the lines.
TEST_P(MobrelListTest, KeepsTheUsableLinesAndReportsTheOthers)
{
    const auto found = find("2", GetParam().reply);
    std::vector<std::string> serials;
    for (const auto& device : found)
        serials.emplace_back(device.serial);
    EXPECT_EQ(serials, GetParam().serials);
    EXPECT_EQ(events.types(), Types(GetParam().malformed, Type::MobrelUnexpectedResponse));
}

// Fields are separated by exactly one blank, so a double blank makes an empty field and spoils the
// line, while extra fields after the port are ignored. Empty lines are skipped without an event.
// The two texts with a zero byte give their length, 14 and 37, because a plain literal would end
// at that byte. Port 65535 is the highest accepted; 65537 would become 1 if cut to 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Replies, MobrelListTest,
    ::testing::Values(
        ListCase{"Empty", "", {}, 0},
        ListCase{"TwoDevices", "QQ0001 127.0.0.1 5\nQQ0002 127.0.0.2 6\n", {"QQ0001", "QQ0002"}, 0},
        ListCase{"NoFinalLineFeed", "QQ0001 127.0.0.1 5", {"QQ0001"}, 0},
        ListCase{"FurtherFieldsIgnored", "QQ0001 127.0.0.1 5 more", {"QQ0001"}, 0},
        ListCase{"EmptyLinesSkipped", "\n\nQQ0001 127.0.0.1 5\n\n", {"QQ0001"}, 0},
        ListCase{"TwoFieldsThenGood", "QQ0001 127.0.0.1\nQQ0002 127.0.0.1 5\n", {"QQ0002"}, 1},
        ListCase{"PortNotANumber", "QQ0001 127.0.0.1 x\n", {}, 1},
        ListCase{"DoubleBlank", "QQ0001  127.0.0.1 5\n", {}, 1},
        ListCase{"SerialTooLong", "QQ00012 127.0.0.1 5\nQQ0002 127.0.0.1 5\n", {"QQ0002"}, 1},
        ListCase{"DecimalSerialOfEightDigits", "16796159 127.0.0.1 5\n", {}, 1},
        ListCase{"EmptySerial", " 127.0.0.1 5\n", {}, 1},
        ListCase{"AddressOffLoopback", "QQ0001 192.168.1.7 5\n", {}, 1},
        ListCase{"AddressNotIPv4", "QQ0001 localhost 5\n", {}, 1},
        ListCase{"SerialOnlyANul", std::string("\0 127.0.0.1 1\n", 14), {}, 1},
        ListCase{"NulInsideTheSerial", std::string("AB\0CD 127.0.0.1 1\nQQ0002 127.0.0.1 5\n", 37), {"QQ0002"}, 1},
        ListCase{"SerialWithAPunctuationMark", "QQ-001 127.0.0.1 5\n", {}, 1},
        ListCase{"PortAboveTheRange", "QQ0001 127.0.0.1 65537\n", {}, 1},
        ListCase{"PortNegative", "QQ0001 127.0.0.1 -1\n", {}, 1}, ListCase{"PortZero", "QQ0001 127.0.0.1 0\n", {}, 1},
        ListCase{"HighestPort", "QQ0001 127.0.0.1 65535\n", {"QQ0001"}, 0}),
    [](const auto& info) { return info.param.name; });

// Nothing listening: there is no service, so there are no devices, and that is no failure.
TEST_F(MobrelFindTest, AnUnreachableServiceEndsTheSearch)
{
    // The search counts as done and returns true, but the event still tells that no service was
    // reached.
    std::vector<FoundDevice> found;
    EXPECT_TRUE(Mobrel::findAt(*Mobrel::Endpoint::onLoopback("127.0.0.1", test::unusedUdpPort()), found));
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(events.types(), Types{Type::MobrelUnreachable});
}

TEST_F(MobrelFindTest, AFailedFindExchangeEndsTheSearch)
{
    // The service answers the version but never the find.
    test::ScriptedMobrel service([](const std::string& request) -> std::vector<std::string> {
        if (request == "2 version")
            return {"2"};
        // An empty vector sends no reply, so the client has to end the wait by itself.
        return {};
    });
    std::vector<FoundDevice> found;
    // The service is there but silent: nothing is known of its devices, so the search failed.
    EXPECT_FALSE(Mobrel::findAt(service.endpoint(), found));
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(events.types(), Types{Type::MobrelIOError});
}

// The largest UDP datagram: two hundred device lines, padded with empty lines to the last byte.
TEST_F(MobrelFindTest, AnAnswerOfTheLargestDatagramIsReadWhole)
{
    // Each line takes 23 bytes, so the 200 lines fill 4600 and line feeds make up the rest. 65507
    // is what remains of the 65535 bytes of an IPv4 packet after 20 for its header and 8 for
    // UDP's. A smaller receive buffer would not take the answer whole.
    std::string list;
    for (int i = 0; i < 200; ++i)
        list += "QQ" + std::to_string(1000 + i) + " 127.0.0.1 " + std::to_string(40000 + i) + "\n";
    list.resize(65507, '\n');
    const auto found = find("2", list);
    ASSERT_EQ(found.size(), 200u);
    EXPECT_STREQ(found.front().serial, "QQ1000");
    EXPECT_STREQ(found.back().serial, "QQ1199");
    EXPECT_TRUE(events.types().empty());
}

// A search may add to a list that other searches have already filled, so it must not clear or
// overwrite it. The record marked "A" has to stay first.
TEST_F(MobrelFindTest, AppendsToTheRecordsAlreadyFound)
{
    // Through the process-wide endpoint, where discovery's default finder asks.
    test::ScriptedMobrel service([](const std::string& request) -> std::vector<std::string> {
        return {request == "2 version" ? "2" : "QQ0002 127.0.0.1 5\n"};
    });
    Mobrel::setServiceEndpoint(service.endpoint());
    std::vector<FoundDevice> found(1);
    found[0].serial[0] = 'A';
    Mobrel::Find(found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_STREQ(found[0].serial, "A");
    EXPECT_STREQ(found[1].serial, "QQ0002");
}

struct EndpointCase {
    std::string address;
    bool accepted;
};

void PrintTo(const EndpointCase& row, std::ostream* out)
{
    *out << ::testing::PrintToString(row.address);
}

class MobrelEndpointTest : public ::testing::TestWithParam<EndpointCase> {};

// The port must appear twice in the result: as a plain number, and in network byte order inside
// the socket address, which is why that one goes through `ntohs`.
TEST_P(MobrelEndpointTest, OnlyLoopbackAddressesAreTaken)
{
    const auto endpoint = Mobrel::Endpoint::onLoopback(GetParam().address, 80);
    ASSERT_EQ(endpoint.has_value(), GetParam().accepted);
    if (endpoint) {
        EXPECT_EQ(endpoint->ipText, GetParam().address);
        EXPECT_EQ(endpoint->port, 80);
        EXPECT_EQ(endpoint->socketAddress.sin_family, AF_INET);
        EXPECT_EQ(ntohs(endpoint->socketAddress.sin_port), 80);
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, MobrelEndpointTest,
                         ::testing::Values(EndpointCase{"127.0.0.1", true}, EndpointCase{"127.255.0.9", true},
                                           EndpointCase{"128.0.0.1", false}, EndpointCase{"10.0.0.1", false},
                                           EndpointCase{"0.0.0.0", false}, EndpointCase{"127.0.0", false},
                                           EndpointCase{"", false}));

// Also checks that the endpoint in use equals the default while nobody has set another, which
// relies on the tests above putting it back.
TEST(MobrelDefaultEndpoint, IsTheServicesFixedAddress)
{
    EXPECT_EQ(Mobrel::defaultEndpoint().ipText, "127.0.0.1");
    EXPECT_EQ(Mobrel::defaultEndpoint().port, 26741);
    EXPECT_EQ(Mobrel::serviceEndpoint().port, 26741);
}

} // namespace
} // namespace zarorv
