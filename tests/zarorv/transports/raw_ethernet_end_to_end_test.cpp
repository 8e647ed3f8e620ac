/*
 * Each scenario is a plain function that runInPrivateNetwork runs once the veth pairs exist; when
 * that returns a reason, the test is skipped with it. In a scenario, simulated devices sit on the
 * zdev ends and the library searches the zhost ends. The first goes from discovery through
 * opening, exchanging and closing to reopening, and the other two look at how a search treats
 * several adapters. Expected replies are built with the simulator's encoders.
 */
#include "devsim/ethernet/ethernet_device.hpp"
#include "devsim/sim/replies.hpp"
#include "devsim/wire/device_packet.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/network/private_network.hpp"
#include "tests/zarorv/transports/raw_ethernet_test_macs.hpp"
#include "zarorv/transports/access_refusal.hpp"
#include "zarorv/transports/pcap.hpp"
#include "zarorv/transports/pcap_device_handle.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <thread>

// The library finds a simulated device on a veth pair inside a private network namespace and
// exchanges bytes with it through its raw Ethernet driver. The device object over the same pair
// (open, settings, heartbeat) is tested in tests/e2e.
namespace zarorv {
namespace {

using test::deviceMac;
using namespace std::chrono_literals;
using zar::test_support::eventually;
using Bytes = std::vector<uint8_t>;
using zar::test_support::macText;
using zar::test_support::VethPair;

const Bytes serialRequest{0xAA, 0x1B, 0xA1, 0x44};
// With the four-byte request this makes writes of 4000 bytes, too much for one Ethernet frame.
constexpr size_t requestsPerWrite = 1000;

// The number must be a single digit, since it completes the last byte of the host address: 1 gives
// zhost1, zdev1 and an address ending in 01. Every device end has the same address, so two pairs
// can show one device twice.
VethPair pair(int number)
{
    const std::string n = std::to_string(number);
    return {"zhost" + n, "02:00:00:00:21:0" + n, "zdev" + n, macText(deviceMac)};
}

zar::devsim::device_profile endToEndProfile()
{
    zar::devsim::device_profile p;
    p.serial = "TV1234";
    p.model = "simulated raw Ethernet device";
    p.mac = deviceMac;
    p.pcb_serial = "PCB-0042";
    return p;
}

Bytes repeated(const Bytes& bytes, size_t times)
{
    Bytes out;
    for (size_t i = 0; i < times; ++i)
        out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

// The answer to a single request; the longer exchanges expect it repeated.
const Bytes serialReply =
    zar::devsim::device_packet(zar::devsim::command_network, zar::devsim::serial_reply(endToEndProfile()));

// Looked up by name, because an adapter's position depends on what else the list holds. On a miss
// the test is marked failed and 0 lets the caller carry on.
size_t adapterIndex(const std::string& systemName)
{
    const auto entries = knownAdapters().entries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].systemName == systemName)
            return i;
    ADD_FAILURE() << systemName << " is not in the adapter list";
    return 0;
}

// Limits the search to the named adapters, and empties that list again so that the choice does not
// carry over to later code.
std::vector<FoundDevice> find(std::vector<std::string> adapters)
{
    PCAP::allowAdapters(std::move(adapters));
    std::vector<FoundDevice> found;
    PCAP::Find(found);
    PCAP::allowAdapters({});
    return found;
}

// Reads until `size` bytes came or a bound that only a lost byte reaches.
Bytes receiveBytes(Driver& driver, size_t size)
{
    // Each read waits at most 100 ms, so the deadline is looked at regularly even when nothing
    // comes. At the deadline the bytes so far are returned, and the caller's comparison shows what
    // is missing.
    Bytes got;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (got.size() < size && std::chrono::steady_clock::now() < deadline) {
        Bytes chunk;
        if (driver.readAvailable(chunk, 100ms, 1))
            got.insert(got.end(), chunk.begin(), chunk.end());
    }
    return got;
}

// Collects reported event types. The lock allows reports from a different thread than the one that
// reads them.
class EventTypes {
public:
    ReportFunction recorder()
    {
        return [this](APIEvent::Type type, APIEvent::Severity) {
            std::lock_guard lock(mutex);
            types.push_back(type);
        };
    }
    std::vector<APIEvent::Type> taken()
    {
        std::lock_guard lock(mutex);
        // Hands out the events and leaves the list empty, so the next call gives only what came
        // later.
        return std::exchange(types, {});
    }

private:
    std::mutex mutex;
    std::vector<APIEvent::Type> types;
};

void discoverAndExchange()
{
    zar::devsim::ethernet_device device(endToEndProfile(), "zdev1");
    const auto found = find({"zhost1"});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_STREQ(found[0].serial, "TV1234");
    // The shift binds before the or: index 2 would give 0x02010203, with the end of the device's
    // address in the lower three bytes.
    EXPECT_EQ(static_cast<uint32_t>(found[0].handle), adapterIndex("zhost1") << 24 | 0x010203);
    EXPECT_EQ(found[0].productId, deviceMac[2]);

    EventTypes events;
    orvdevice_t record;
    record.handle = found[0].handle;
    auto driver = found[0].makeDriver(events.recorder(), record);
    ASSERT_TRUE(driver->open());
    EXPECT_TRUE(driver->isOpen());

    ASSERT_TRUE(driver->write(serialRequest));
    EXPECT_EQ(receiveBytes(*driver, serialReply.size()), serialReply);

    // 4000 bytes go out in three pieces; the answers come back as one packet of 29 pieces.
    ASSERT_TRUE(driver->write(repeated(serialRequest, requestsPerWrite)));
    const Bytes answers = repeated(serialReply, requestsPerWrite);
    EXPECT_EQ(receiveBytes(*driver, answers.size()), answers);

    // More answers than the receive ring holds: the reader waits for room instead of dropping.
    const size_t writes = driver->readBuffer.capacity() / answers.size() + 1;
    for (size_t i = 0; i < writes; ++i)
        ASSERT_TRUE(driver->write(repeated(serialRequest, requestsPerWrite)));
    // The number of writes is the capacity divided by the size of one write's answers, rounded
    // down, plus one. With a capacity of 100000 and answers of 42000, say, that is 3 writes and
    // 126000 bytes, more than fit. The level waited for, 84000, is one the ring can reach while
    // nobody reads.
    EXPECT_TRUE(eventually([&] { return driver->readBuffer.size() >= (writes - 1) * answers.size(); }));
    EXPECT_EQ(receiveBytes(*driver, writes * answers.size()), repeated(answers, writes));

    EXPECT_TRUE(driver->close());
    EXPECT_FALSE(driver->isOpen());
    // A second close fails, and its report is the only event of the whole session so far.
    EXPECT_FALSE(driver->close());
    EXPECT_EQ(events.taken(), std::vector<APIEvent::Type>{APIEvent::Type::DeviceCurrentlyClosed});

    // The same driver object can be opened again after a close.
    ASSERT_TRUE(driver->open());
    ASSERT_TRUE(driver->write(serialRequest));
    EXPECT_EQ(receiveBytes(*driver, serialReply.size()), serialReply);
    // Closed in the middle of a burst: every thread stops before what it uses goes.
    for (size_t i = 0; i < writes; ++i)
        driver->write(repeated(serialRequest, requestsPerWrite));
    EXPECT_TRUE(driver->close());
    // Counted at the device, across both sessions and the close during the burst.
    EXPECT_EQ(device.send_failures(), 0u);
}

TEST(RawEthernetEndToEnd, DiscoveryFindsTheDeviceAndBytesRoundTripThroughTheDriver)
{
    // An empty reason means that the scenario ran. Otherwise its text is shown as the cause of the
    // skip.
    const auto reason = zar::test_support::runInPrivateNetwork({pair(1)}, discoverAndExchange);
    if (!reason.empty())
        GTEST_SKIP() << reason;
}

void findOnTwoAdapters()
{
    // Both devices have the same profile, serial and address included, so to the library they are
    // one device reachable through two adapters.
    zar::devsim::ethernet_device first(endToEndProfile(), "zdev1");
    zar::devsim::ethernet_device second(endToEndProfile(), "zdev2");
    const auto found = find({"zhost1", "zhost2"});
    ASSERT_EQ(found.size(), 1u);
    // First means the lower index in the adapter list, whatever the order of the names given to
    // find.
    const size_t index = std::min(adapterIndex("zhost1"), adapterIndex("zhost2"));
    EXPECT_EQ(adapterIndexOf(found[0].handle), index);
    // Both were asked.
    EXPECT_EQ(first.commands().size(), 1u);
    EXPECT_EQ(second.commands().size(), 1u);
}

TEST(RawEthernetEndToEnd, ADeviceOnTwoAdaptersIsListedOnceWithTheFirstAdapter)
{
    const auto reason = zar::test_support::runInPrivateNetwork({pair(1), pair(2)}, findOnTwoAdapters);
    if (!reason.empty())
        GTEST_SKIP() << reason;
}

// Raw capture on one adapter is refused this process, as without CAP_NET_RAW; the others are not.
class RefusedAdapter {
public:
    explicit RefusedAdapter(std::string refused)
    {
        // The name is captured by value, since the function is called after the constructor has
        // returned. Other adapters go on to the real pcap_activate.
        setPcapActivate([refused](pcap_t* capture, const std::string& adapterName) {
            return adapterName == refused ? PCAP_ERROR_PERM_DENIED : pcap_activate(capture);
        });
    }
    ~RefusedAdapter() { setPcapActivate(nullptr); }
    // A copy's destructor would remove the replacement while the original still relies on it.
    RefusedAdapter(const RefusedAdapter&) = delete;
    RefusedAdapter& operator=(const RefusedAdapter&) = delete;
};

void findPastARefusedAdapter()
{
    zar::devsim::ethernet_device first(endToEndProfile(), "zdev1");
    zar::devsim::ethernet_device second(endToEndProfile(), "zdev2");
    const RefusedAdapter refused("zhost1");
    // Set up before the search, so that the refusal met during it is noted here.
    const AccessRefusalScope refusals;
    const auto found = find({"zhost1", "zhost2"});
    ASSERT_EQ(found.size(), 1u);
    // The device is listed under zhost2, although it is also attached behind zhost1.
    EXPECT_EQ(adapterIndexOf(found[0].handle), adapterIndex("zhost2"));
    EXPECT_EQ(refusals.refusals(), (std::vector<AccessRefusal>{{AccessRefusal::Kind::EthernetAdapter, "zhost1"}}));
    // The refused adapter sent no request, so its device received nothing.
    EXPECT_TRUE(first.commands().empty());
    EXPECT_EQ(second.commands().size(), 1u);
}

TEST(RawEthernetEndToEnd, ARefusedAdapterIsNotedAndTheOthersAreStillSearched)
{
    const auto reason = zar::test_support::runInPrivateNetwork({pair(1), pair(2)}, findPastARefusedAdapter);
    if (!reason.empty())
        GTEST_SKIP() << reason;
}

} // namespace
} // namespace zarorv
