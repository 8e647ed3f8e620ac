/*
 * Takes a device online and offline against a simulated device and compares the exact packets the
 * host sends, written as hex text. A fixture opens the device and marks the traffic seen so far,
 * so a test looks only at what follows. Going online switches the networks on and, on a model that
 * shares its networks, then asks for a client id and locks the transmit networks with it. Going
 * offline undoes this in reverse order. To prove that something was not sent or not heard, a test
 * first makes a round trip to the device, since by then earlier traffic has been handled.
 */
#include "devsim/sim/network_mutex.hpp"
#include "devsim/wire/device_packet.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/device/device_test_support.hpp"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace zarorv {
namespace {

using namespace std::chrono_literals;
using zar::test_support::test_device;
using Strings = std::vector<std::string>;
using Type = APIEvent::Type;
using test::lastError;
using test::noBeats;
using NetID = Network::NetID;

// The second packet carries the new device state: 0x10 is the 16 that deviceState holds when
// online, and 04 below is the value it holds when offline.
const Strings goingOnline{"07 01 00 00 00 88 13 00 00", "A7 10"};
const Strings goingOffline{"07 00 00 00 00 00 00 00 00", "A7 04"};
// After F0 41 00 come two length bytes, low byte first: 09 00 for the nine bytes that follow. The
// next byte, 08, is the length of the header.
const std::string clientIdRequest = "F0 41 00 09 00 08 08 04 10 01 18 01 20 01";
// Header {NETWORK_MUTEX, 1, PUT, NONE}, then client 0x1234 (10 B4 24), global and release.
const std::string unlockAllRequest = "F0 41 00 11 00 08 08 03 10 01 18 02 20 01 07 10 B4 24 30 01 38 01";

// An open device of a model that shares its networks, its traffic so far forgotten by `since`.
class OnlineTest : public testing::Test {
protected:
    // Runs without heartbeats, since these would fall between the packets that the tests compare.
    // The last step marks the traffic, so the packets of the open itself are not counted.
    void openDevice(zar::devsim::device_profile profile, bool sharesNetworks)
    {
        device = test_device::make(std::move(profile), noBeats);
        device->supportsNetworkMutex = sharesNetworks;
        // Deliberately unordered and with DWCAN_02 twice, so that the lock request shows both
        // sorting and removal of duplicates.
        device->supportedTXNetworks = {Network(NetID::DWCAN_02), Network(NetID::ORVIX), Network(NetID::DWCAN_01),
                                       Network(NetID::DWCAN_02)};
        ASSERT_TRUE(device->open(1, {}));
        mark();
    }
    void openDevice(bool sharesNetworks) { openDevice(zar::test_support::sample_profile(), sharesNetworks); }

    void mark() { seen = test::hostTraffic(device->driver()).size(); }
    // What the host sent since the mark, once there are `count` packets.
    Strings sinceMark(size_t count = 0, std::chrono::milliseconds timeout = 2s) const
    {
        // The result holds everything after the mark, also packets beyond `count`, so an
        // unexpected extra packet fails the comparison. With a count of zero there is nothing to
        // wait for; call settle() first if a late packet matters.
        const auto traffic = test::hostTrafficOf(device->driver(), seen + count, timeout);
        return Strings(traffic.begin() + static_cast<ptrdiff_t>(seen), traffic.end());
    }

    // Every byte the device sent, and every packet the host wrote, before this returns has been handled.
    void settle() { ASSERT_TRUE(device->com->getSerialNumberSync(2s)); }

    // Sends the event the way a real reply would arrive, as a long packet on the extended command
    // network, so it passes through the whole receiving path.
    void sendEvent(uint32_t client, NetworkMutexEvent event, const std::vector<uint16_t>& networks)
    {
        device->driver().device_sends(
            zar::devsim::long_packet(zar::devsim::extended_command_network,
                                     zar::devsim::mutex_event(client, static_cast<uint32_t>(event), networks)));
    }

    std::shared_ptr<test_device> device;
    // Number of host packets before the mark, used as an offset into the full traffic list.
    size_t seen = 0;
};

TEST_F(OnlineTest, WithoutNetworkSharingGoesOnlineAndKeepsTheDeviceAlive)
{
    openDevice(false);
    ASSERT_TRUE(device->goOnline());
    EXPECT_TRUE(device->isOnline());
    EXPECT_EQ(device->deviceState, 16);
    EXPECT_EQ(sinceMark(2), goingOnline);
    EXPECT_FALSE(device->clientId);

    // The keepalive comes from a periodic task, so this waits longer than the default two seconds.
    // It repeats the last four bytes of the packet that switched the networks on.
    const auto traffic = sinceMark(3, 5s);
    ASSERT_EQ(traffic.size(), 3u);
    EXPECT_EQ(traffic[2], "09 88 13 00 00");
}

TEST_F(OnlineTest, WithNetworkSharingAsksForTheClientIdAndLocksTheTransmitNetworks)
{
    openDevice(true);
    ASSERT_TRUE(device->goOnline());
    Strings expected = goingOnline;
    expected.push_back(clientIdRequest);
    // The transmit networks once each in ascending order (packed: 00 01 2A), client 0x1234, priority and
    // ttl the largest value, type Shared.
    expected.push_back("F0 41 00 20 00 08 08 03 10 01 18 02 20 01 16 0A 03 00 01 2A 10 B4 24 "
                       "18 FF FF FF FF 0F 20 FF FF FF FF 0F 28 00");
    // The length bytes 20 00 stand for 32: one byte for the header length, 8 of header, one for
    // the body length and 0x16 = 22 of body. The largest 32-bit value takes five varint bytes, FF
    // FF FF FF 0F.
    EXPECT_EQ(sinceMark(4), expected);
    EXPECT_EQ(device->clientId, 0x1234u);
    EXPECT_TRUE(device->networkMutexCallbackID);
}

// A missing client id does not stop the device from going online; it only leaves out the lock and
// its callback.
TEST_F(OnlineTest, WithoutAClientIdNothingIsLocked)
{
    auto profile = zar::test_support::sample_profile();
    profile.client_id.reset();
    openDevice(profile, true);
    ASSERT_TRUE(device->goOnline());
    Strings expected = goingOnline;
    expected.push_back(clientIdRequest);
    settle();
    // This is the serial number request that settle() itself sends. Being last, it shows that no
    // lock request was written before it.
    expected.push_back("A1");
    EXPECT_EQ(sinceMark(), expected);
    EXPECT_FALSE(device->networkMutexCallbackID);
    EXPECT_TRUE(device->isOnline());
}

TEST_F(OnlineTest, GoingOfflineReleasesTheLocksAndSwitchesTheNetworksOff)
{
    openDevice(true);
    ASSERT_TRUE(device->goOnline());
    mark();
    ASSERT_TRUE(device->goOffline());
    // The unlock has to come first: it carries the client id, which is forgotten once the device
    // is offline.
    Strings expected{unlockAllRequest};
    expected.insert(expected.end(), goingOffline.begin(), goingOffline.end());
    EXPECT_EQ(sinceMark(3), expected);
    EXPECT_FALSE(device->isOnline());
    EXPECT_FALSE(device->clientId);
    EXPECT_FALSE(device->networkMutexCallbackID);
    EXPECT_EQ(device->periodicTask, nullptr);
    EXPECT_EQ(device->deviceState, 4);
}

TEST_F(OnlineTest, GoingOfflineSendsNothingToADisconnectedDevice)
{
    openDevice(true);
    ASSERT_TRUE(device->goOnline());
    device->com->driver->markDisconnected();
    mark();
    // Going offline still succeeds and still cleans up the host's own state, although no packet
    // can be exchanged.
    EXPECT_TRUE(device->goOffline());
    // A gone device answers nothing: a command written after goOffline shows that nothing came before it.
    ASSERT_TRUE(device->com->sendCommand(0xA1));
    EXPECT_EQ(sinceMark(1), Strings{"A1"});
    EXPECT_FALSE(device->isOnline());
    EXPECT_EQ(device->periodicTask, nullptr);
}

TEST_F(OnlineTest, LockEventsFollowTheLowestNetworkOfEachEvent)
{
    openDevice(true);
    ASSERT_TRUE(device->goOnline());
    using Event = NetworkMutexEvent;
    // Traced with the lowest network of each event: 1 is added, Queued changes nothing, 42 is
    // added, 1 expires, 3 is added, Preempted 8 was not held, the empty Released names no network,
    // and 96 comes and goes. That leaves 42 and 3.
    const std::vector<std::pair<Event, std::vector<uint16_t>>> events{
        {Event::Acquired, {42, 1}}, {Event::Queued, {2}},    {Event::Acquired, {42}},
        {Event::Expired, {1}},      {Event::Acquired, {3}},  {Event::Preempted, {9, 8}},
        {Event::Released, {}},      {Event::Acquired, {96}}, {Event::Released, {96}},
    };
    for (const auto& [event, networks] : events)
        sendEvent(0x1234, event, networks);
    // The events must be handled before going offline, because going offline removes the callback
    // that receives them. The set is read after that, when no event can change it any more.
    settle();
    ASSERT_TRUE(device->goOffline());
    EXPECT_EQ(device->lockedNetworks, (std::unordered_set<NetID>{NetID(42), NetID(3)}));

    // Offline the events go nowhere, and the set stays as it was.
    sendEvent(0x1234, Event::Acquired, {5});
    settle();
    EXPECT_EQ(device->lockedNetworks.size(), 2u);
}

TEST_F(OnlineTest, OnlineFailsOnlyWhenTheNetworksCannotBeSwitchedOn)
{
    openDevice(false);
    // With the link unplugged the first packet of going online can't succeed, so neither the
    // online state nor the keepalive task may be left behind.
    device->driver().unplug();
    EXPECT_FALSE(device->goOnline());
    EXPECT_FALSE(device->isOnline());
    EXPECT_EQ(device->periodicTask, nullptr);
}

// `response` is the device's answer to the lock request; without a value it gives none. `granted`
// says whether lockNetworks must return a callback id.
struct LockCase {
    const char* name;
    std::optional<int32_t> response;
    bool granted;
};

class LockNetworks : public OnlineTest, public testing::WithParamInterface<LockCase> {};

// A lock that is not granted keeps no callback: the device's events no longer reach it.
TEST_P(LockNetworks, GivesTheCallbackOnlyForAGrantedLock)
{
    auto profile = zar::test_support::sample_profile();
    profile.mutex_response = GetParam().response;
    openDevice(profile, true);
    // Set by hand, because the device never goes online here. It appears as 10 07 in the request
    // and again as the client of the event sent below.
    device->clientId = 7;
    std::atomic<int> heard{0};
    const auto id = device->lockNetworks({NetID::DWCAN_01}, 0, 100, NetworkMutexType::TxExclusive,
                                         [&](std::shared_ptr<Message>) { ++heard; });
    EXPECT_EQ(id.has_value(), GetParam().granted);
    // The arguments 0 and 100 appear as 18 00 and 20 64, and TxExclusive as 28 01.
    EXPECT_EQ(sinceMark(1), Strings{"F0 41 00 15 00 08 08 03 10 01 18 02 20 01 0B 0A 01 01 10 07 18 00 20 64 28 01"});
    if (!GetParam().response) {
        EXPECT_EQ(lastError(), Type::NoResponseFound);
    }

    sendEvent(7, NetworkMutexEvent::Acquired, {1});
    // Without this round trip a count of zero could simply mean that the event had not arrived
    // yet.
    settle();
    EXPECT_EQ(heard, GetParam().granted ? 1 : 0);
}

// A queued lock (-4) counts as granted and keeps its callback, so that the later Acquired event
// can reach the caller.
INSTANTIATE_TEST_SUITE_P(Replies, LockNetworks,
                         testing::Values(LockCase{"Granted", 0, true}, LockCase{"Queued", -4, true},
                                         LockCase{"Refused", 5, false}, LockCase{"Unanswered", std::nullopt, false}),
                         caseName);

TEST_F(OnlineTest, LocksNeedNetworkSharingAndAClientId)
{
    openDevice(false);
    EXPECT_FALSE(device->lockNetworks({NetID::DWCAN_01}, 0, 0, NetworkMutexType::Shared, {}));
    EXPECT_EQ(lastError(), Type::NotSupported);
    EXPECT_FALSE(device->unlockAllNetworks());
    EXPECT_EQ(lastError(), Type::NotSupported);

    // Switching the model's support on moves both calls to the next check: support is tested
    // before the client id, and each has its own error.
    device->supportsNetworkMutex = true;
    EXPECT_FALSE(device->lockNetworks({NetID::DWCAN_01}, 0, 0, NetworkMutexType::Shared, {}));
    EXPECT_EQ(lastError(), Type::RequiredParameterNull);
    EXPECT_FALSE(device->unlockAllNetworks());
    EXPECT_EQ(lastError(), Type::RequiredParameterNull);
    settle();
    // The single A1 belongs to settle(), so none of the four refused calls wrote a packet.
    EXPECT_EQ(sinceMark(), Strings{"A1"});
}

TEST_F(OnlineTest, UnlockSucceedsOnlyWhenTheDeviceAnswersZero)
{
    // Each round opens a new device and sets a new mark. The -4 that is good enough for a lock
    // makes an unlock fail, though the request is sent in both rounds.
    for (const std::optional<int32_t> response : {std::optional<int32_t>(0), std::optional<int32_t>(-4)}) {
        auto profile = zar::test_support::sample_profile();
        profile.mutex_response = response;
        openDevice(profile, true);
        device->clientId = 0x1234;
        EXPECT_EQ(device->unlockAllNetworks(), response == 0);
        EXPECT_EQ(sinceMark(1), Strings{unlockAllRequest});
    }
}

} // namespace
} // namespace zarorv
