/*
 * Puts a simulated TOVEN 2 behind a tty and drives it through the library as an application would.
 * The fixture passes bytes from the pseudo-terminal server to the simulator, lists the server's
 * tty as ttyACM0 in a fake sysfs tree in a temporary folder, and points discovery at that tree.
 * The tests get their device from find_one, then check its model, its settings or the report of a
 * lost port.
 */
#include "devsim/models/model_profiles.hpp"
#include "devsim/pty/pty_server.hpp"
#include "devsim/sim/simulated_device.hpp"
#include "devsim/usb/fake_usb_sysfs.hpp"
#include "tests/e2e/device_checks.hpp"
#include "tests/e2e/direct_discovery.hpp"
#include "tests/support/device/device_events.hpp"
#include "tests/support/temp_folder.hpp"
#include "zarorv/models/orvix/orvix_toven2.hpp"

#include <gtest/gtest.h>
#include <memory>

// A simulated device served on a pseudo-terminal, found by discovery as a USB serial port of the
// maker's and used as a device.
namespace zar::e2e {
namespace {

using Type = zarorv::APIEvent::Type;

class UsbSerialDeviceEndToEnd : public ::testing::Test {
protected:
    UsbSerialDeviceEndToEnd()
        : server([this](devsim::byte_view bytes) { return simulator.receive(bytes); }), ports(folder.path())
    {
        ports.add_maker_port("ttyACM0", simulator.profile().serial, server.port_path());
    }

    std::shared_ptr<zarorv::Device> find_one()
    {
        const auto devices = discovery.find_all();
        // Two matches give null just as none does, so a device listed twice also fails the
        // callers' ASSERT_NE.
        return devices.size() == 1 ? devices[0] : nullptr;
    }

    // Declaration order matters: the server's callback uses the simulator, ports needs the
    // folder's path, and discovery is built from ports.
    devsim::simulated_device simulator{devsim::model_profile("toven2", "X60001")};
    devsim::pty_server server;
    test_support::temp_folder folder;
    devsim::fake_usb_sysfs ports;
    direct_discovery discovery{ports, {}};
};

TEST_F(UsbSerialDeviceEndToEnd, DiscoveryFindsTheDeviceOnItsPortAsItsModel)
{
    const auto device = find_one();
    ASSERT_NE(device, nullptr);
    EXPECT_NE(dynamic_cast<zarorv::OrvixTOVEN2*>(device.get()), nullptr);
    EXPECT_EQ(device->describe(), "Orvix TOVEN 2 X60001");
}

TEST_F(UsbSerialDeviceEndToEnd, OpensAndItsSettingsAreReadWrittenAndRestored)
{
    const auto device = find_one();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->open(0, proceed));
    expect_settings_round_trip(*device, simulator.profile().default_settings);
    EXPECT_TRUE(device->close());
    EXPECT_FALSE(device->isOpen());
}

TEST_F(UsbSerialDeviceEndToEnd, TheHangUpOfThePortIsReportedOnce)
{
    const auto device = find_one();
    ASSERT_NE(device, nullptr);
    // Listening starts before open, so no event of the session is missed by the count below.
    const test_support::device_events events(*device);
    ASSERT_TRUE(device->open(0, proceed));
    EXPECT_FALSE(device->isDisconnected());

    server.hang_up();
    EXPECT_TRUE(events.wait_for(Type::DeviceDisconnected, hang_bound));
    EXPECT_TRUE(device->isDisconnected());
    // Closing stops the heartbeat, so the count is final.
    EXPECT_TRUE(device->close());
    EXPECT_EQ(events.count(Type::DeviceDisconnected), 1u);
}

} // namespace
} // namespace zar::e2e
