/*
 * Checks what the raw Ethernet driver does without any adapter or device: which calls fail, and
 * which event with which severity each failure reports. A driver is built from a device record,
 * whose handle names the adapter, and a report function that notes events in the fixture.
 */
#include "zarorv/transports/pcap.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace zarorv {
namespace {

using Type = APIEvent::Type;
using Severity = APIEvent::Severity;

// Comparable as a whole, so a test can check the complete list of reports, extra ones included.
struct Reported {
    Type type;
    Severity severity;
    bool operator==(const Reported&) const = default;
};

class PcapDriverTest : public ::testing::Test {
protected:
    // The function keeps a pointer to the fixture, which outlives the drivers because they are
    // locals of the test bodies.
    ReportFunction recorder()
    {
        return [this](Type type, Severity severity) { reported.push_back({type, severity}); };
    }

    std::vector<Reported> reported;
};

TEST_F(PcapDriverTest, ClosingADriverThatIsNotOpenFails)
{
    orvdevice_t device;
    device.handle = static_cast<int32_t>(0xFF000000u);
    PCAP driver(recorder(), device);
    EXPECT_FALSE(driver.close());
    EXPECT_EQ(reported, (std::vector<Reported>{{Type::DeviceCurrentlyClosed, Severity::Error}}));
}

TEST_F(PcapDriverTest, AnAdapterIndexOutsideTheListCannotOpen)
{
    // No test puts 256 adapters in the process's list, so index 255 is never there.
    orvdevice_t device;
    // The top byte 0xFF is adapter index 255, and the lower three bytes are the device address's
    // end, 01 02 03.
    device.handle = static_cast<int32_t>(0xFF010203u);
    PCAP driver(recorder(), device);
    EXPECT_FALSE(driver.open());
    EXPECT_FALSE(driver.isOpen());
    EXPECT_EQ(reported, (std::vector<Reported>{{Type::InvalidDeviceDescriptor, Severity::Error}}));
}

TEST_F(PcapDriverTest, IsTheEthernetTransport)
{
    orvdevice_t device;
    PCAP driver(recorder(), device);
    EXPECT_TRUE(driver.isEthernet());
    // The driver also supplies a function for finding its devices.
    EXPECT_TRUE(driver.getFindFunction());
}

} // namespace
} // namespace zarorv
