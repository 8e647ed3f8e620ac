/*
 * Tests the services that ask a device about itself, hardware info and MAC addresses, and the one
 * that sends it an SPI port key. The simulated profile decides what the device can answer, while
 * the model traits decide what the host asks for, and several tests set the two against each
 * other. Failures are read from the recorded events, which add up over a test until the device is
 * opened again.
 */
#include "tests/zarorv/device/services/service_device.hpp"
#include "tests/zarorv/link/open_link.hpp"
#include "zarorv/messages/hardware_info.hpp"

#include <gtest/gtest.h>

namespace zarorv::test {
namespace {

using Bytes = std::vector<uint8_t>;
using Type = APIEvent::Type;
using MACs = std::unordered_map<Network::NetID, Device::MACAddress>;

// No profile here contains this address. It is what the host is expected to work out from the
// serial number.
const Device::MACAddress serialMac{0x02, 0x00, 0x5A, 0x12, 0x34, 0x56};
const Device::MACAddress firstMac{0x02, 0x00, 0x5A, 0x00, 0x00, 0x01};
const Device::MACAddress secondMac{0x02, 0x00, 0x5A, 0x00, 0x00, 0x02};

class Info : public Services {};

TEST_F(Info, HardwareInfoOfTheDevice)
{
    open({}, [](zar::devsim::device_profile& p) {
        // The values run day, month, year, then hardware revision and bootloader version as major
        // and minor. All are different except none repeats a neighbour's role, so swapped fields
        // fail the checks below.
        p.hardware = zar::devsim::hardware_info{5, 12, 2021, {2, 1}, {3, 4}};
    });
    const auto info = device->getHardwareInfo(1000ms);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->manufactureDate.day, 5);
    EXPECT_EQ(info->manufactureDate.month, 12);
    EXPECT_EQ(info->manufactureDate.year, 2021);
    EXPECT_EQ(info->hardwareRevision.major, 2);
    EXPECT_EQ(info->hardwareRevision.minor, 1);
    EXPECT_EQ(info->bootloaderVersion.major, 3);
    EXPECT_EQ(info->bootloaderVersion.minor, 4);
}

TEST_F(Info, HardwareInfoFailures)
{
    open();
    // The plain profile gives no hardware info, so the call runs out its 100 ms and returns null.
    EXPECT_EQ(device->getHardwareInfo(100ms), nullptr);
    EXPECT_EQ(eventTypes(), (std::vector{Type::Timeout}));
    device->com->close();
    EXPECT_EQ(device->getHardwareInfo(100ms), nullptr);
    // The earlier Timeout is still listed because reading the event types does not clear them.
    EXPECT_EQ(eventTypes(), (std::vector{Type::Timeout, Type::DeviceCurrentlyClosed}));
}

TEST_F(Info, MACAddressesFromTheDevicesList)
{
    // Device network indexes 29 and 57 are ETHERNET_01 and ETHERNET_02.
    open({}, [](zar::devsim::device_profile& p) {
        p.mac_addresses = std::vector<zar::devsim::mac_entry>{{29, firstMac}, {57, secondMac}};
    });
    EXPECT_EQ(device->getMACAddresses(),
              (MACs{{Network::NetID::ETHERNET_01, firstMac}, {Network::NetID::ETHERNET_02, secondMac}}));
    EXPECT_TRUE(commandsOf(0xA1).empty());
}

TEST_F(Info, MACAddressFromTheSerialNumberWhenThereIsNoList)
{
    const MACs fromSerial{{Network::NetID::ETHERNET_01, serialMac}};
    open({.macAddresses = false}, [](zar::devsim::device_profile& p) {
        // The device does hold a list, but the model says it has none. The host must go by the
        // model, so secondMac may not appear and the list is not requested.
        p.mac_addresses = std::vector<zar::devsim::mac_entry>{{57, secondMac}};
    });
    EXPECT_EQ(device->getMACAddresses(), fromSerial);
    EXPECT_TRUE(extendedOf(0x40).empty());

    open(); // the model has the list, the device does not give it
    EXPECT_EQ(device->getMACAddresses(), fromSerial);
    // The list is asked for once, and its absence leads to the serial number address without an
    // event.
    EXPECT_EQ(extendedOf(0x40).size(), 1u);
    EXPECT_TRUE(eventTypes().empty());
}

TEST_F(Info, NoMACAddressFromAClosedDevice)
{
    open();
    device->com->close();
    EXPECT_TRUE(device->getMACAddresses().empty());
    EXPECT_EQ(eventTypes(), (std::vector{Type::DeviceCurrentlyClosed}));
}

TEST_F(Info, SPIPortKeyRecord)
{
    open();
    std::array<uint8_t, 16> key{};
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(0xA0 + i);
    EXPECT_TRUE(device->setSPIPortKey(3, 0, key));
    // Nothing is awaited: the record reaches the device in its own time.
    ASSERT_TRUE(eventually([&] { return !extendedOf(0x3C).empty(); }));
    const auto sent = extendedOf(0x3C);
    // Port 3 shows in the second byte of a four-byte head, and the 16 key bytes 0xA0 to 0xAF
    // follow unchanged, 20 bytes in all.
    Bytes expected{0x00, 0x03, 0x00, 0x00};
    expected.insert(expected.end(), key.begin(), key.end());
    EXPECT_EQ(sent[0].data, expected);
}

} // namespace
} // namespace zarorv::test
