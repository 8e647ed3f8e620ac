/*
 * Runs the serial transport end to end against a simulated device: Find discovers the port in a
 * fake sysfs tree, a driver opens that port's node, and one request and its reply travel through a
 * pseudo-terminal. The server passes the bytes it receives to the device, and the device records
 * the commands it was given.
 */
#include "devsim/pty/pty_server.hpp"
#include "devsim/sim/simulated_device.hpp"
#include "devsim/usb/fake_usb_sysfs.hpp"
#include "tests/support/temp_folder.hpp"
#include "zarorv/transports/cdcacm.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <vector>

namespace zarorv {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

zar::devsim::device_profile cdcAcmProfile()
{
    zar::devsim::device_profile p;
    p.serial = "SIM001";
    p.model = "simulated serial device";
    p.mac = {0x02, 0x00, 0x5A, 0x00, 0x00, 0x01};
    p.pcb_serial = "PCB-0001";
    p.versions = {zar::devsim::app_version{1, 2}};
    return p;
}

// A simulated device on a pseudo-terminal, published as the maker's USB serial port.
class CDCACMSimulatedDeviceTest : public ::testing::Test {
protected:
    // The server's callback uses device through this, so device is declared first: it is built
    // before the server and destroyed after it. In the same way folder comes before tree.
    CDCACMSimulatedDeviceTest()
        : server([this](zar::devsim::byte_view bytes) { return device.receive(bytes); }), tree(folder.path())
    {
        tree.add_maker_port("ttyACM0", cdcAcmProfile().serial, server.port_path());
        CDCACM::setSearchPaths({tree.sysfs(), tree.dev()});
    }
    ~CDCACMSimulatedDeviceTest() override { CDCACM::setSearchPaths({}); }

    zar::devsim::simulated_device device{cdcAcmProfile()};
    zar::devsim::pty_server server;
    zar::test_support::temp_folder folder;
    zar::devsim::fake_usb_sysfs tree;
};

TEST_F(CDCACMSimulatedDeviceTest, FindsTheDeviceAndExchangesARequestThroughItsPort)
{
    std::vector<FoundDevice> found;
    CDCACM::Find(found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_STREQ(found[0].serial, "SIM001");

    // The record's driver opens the port node that Find saw.
    CDCACM driver([](APIEvent::Type, APIEvent::Severity) {}, (tree.dev() / "ttyACM0").string());
    ASSERT_TRUE(driver.open());
    const Bytes serialRequest{0xAA, 0x1B, 0xA1, 0x44};
    // A second device with the same profile works out the expected reply, so the command log of
    // the device under test still holds just the one request at the end.
    const Bytes expected = zar::devsim::simulated_device(cdcAcmProfile()).receive(serialRequest);
    ASSERT_TRUE(driver.write(serialRequest));
    // Waits for the whole reply to be buffered, which lets the read below use a zero timeout.
    ASSERT_TRUE(driver.waitForRx(expected.size(), 30s));
    Bytes reply;
    ASSERT_TRUE(driver.readAvailable(reply, 0ms, 0));
    EXPECT_EQ(reply, expected);

    server.hang_up();
    driver.close();
    ASSERT_EQ(device.commands().size(), 1u);
    // 0xA1 is the third byte of the request sent above.
    EXPECT_EQ(device.commands()[0].command, 0xA1);
}

} // namespace
} // namespace zarorv
