/*
 * Puts a simulated Brelo 4-2 on one end of a veth pair and lets discovery look on the other end,
 * then checks that exactly one device of the right class is found, stays open and round-trips its
 * settings. The test passes the pair and the body to runInPrivateNetwork, and a non-empty reason
 * coming back turns into a skip.
 */
#include "devsim/ethernet/ethernet_device.hpp"
#include "devsim/models/model_profiles.hpp"
#include "devsim/usb/fake_usb_sysfs.hpp"
#include "tests/e2e/device_checks.hpp"
#include "tests/e2e/direct_discovery.hpp"
#include "tests/support/device/device_events.hpp"
#include "tests/support/network/private_network.hpp"
#include "tests/support/temp_folder.hpp"
#include "zarorv/models/brelo/brelo4_2.hpp"

#include <chrono>
#include <gtest/gtest.h>

// A simulated device on one end of a veth pair inside a private network namespace, found by
// discovery on the other end and used as a device over raw Ethernet.
namespace zar::e2e {
namespace {

const devsim::device_profile profile = devsim::model_profile("brelo4-2", "Y80001");
// The device end takes its MAC from the profile, so interface and simulated device share one
// address. It reads profile, which must stay defined above it.
const test_support::VethPair pair{"zhost1", "02:00:00:00:22:01", "zdev1", test_support::macText(profile.mac)};

void find_open_and_use()
{
    const devsim::ethernet_device simulator(profile, pair.peerName);
    const test_support::temp_folder folder;
    const devsim::fake_usb_sysfs no_serial_ports(folder.path());
    direct_discovery discovery(no_serial_ports, {pair.name});

    const auto devices = discovery.find_all();
    ASSERT_EQ(devices.size(), 1u);
    const auto& device = devices[0];
    EXPECT_NE(dynamic_cast<zarorv::Brelo4_2*>(device.get()), nullptr);
    EXPECT_EQ(device->describe(), "Brelo 4-2 Y80001");

    const test_support::device_events events(*device);
    // Taken before open, so the time given to expect_stays_open counts the opening too.
    const auto opened = std::chrono::steady_clock::now();
    ASSERT_TRUE(device->open(0, proceed));
    expect_stays_open(*device, events, opened);
    expect_settings_round_trip(*device, profile.default_settings);
    EXPECT_TRUE(device->close());
    EXPECT_EQ(simulator.send_failures(), 0u);
}

TEST(RawEthernetDeviceEndToEnd, DiscoveryOpenSettingsAndHeartbeatOverAVethPair)
{
    const auto reason = test_support::runInPrivateNetwork({pair}, find_open_and_use);
    if (!reason.empty())
        GTEST_SKIP() << reason;
}

} // namespace
} // namespace zar::e2e
