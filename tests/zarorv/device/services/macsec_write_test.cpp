/*
 * Tests that a MACsec configuration is checked before it is written as a binary file. The tests
 * start from a configuration the device accepts and spoil it, then expect one event for the
 * refusal and no file chunk on the wire.
 */
#include "tests/zarorv/device/services/service_device.hpp"

#include <gtest/gtest.h>

namespace zarorv::test {
namespace {

using Type = APIEvent::Type;

// Acceptable as long as deviceType is that of the open device. The file index is the key under
// which the simulator stores the image.
MACsecConfig configFor(uint32_t deviceType)
{
    MACsecConfig config;
    config.maxSA = 1;
    config.deviceType = deviceType;
    config.fileIndex = 0x0203;
    return config;
}

class MACsec : public Services {};

TEST_F(MACsec, TheImageGoesAsOneFileChunk)
{
    open();
    const auto config = configFor(device->data.type);
    ASSERT_TRUE(device->writeMACsecConfig(config));
    EXPECT_EQ(commandsOf(0xF2).size(), 1u);
    EXPECT_EQ(device->driver().state().files.at(0x0203), config.serialize());
    EXPECT_TRUE(eventTypes().empty());
}

TEST_F(MACsec, NoCapacitiesIsRefusedBeforeTheDeviceType)
{
    open();
    // Both the type and the capacity are wrong here, so the single MACsecNotSupported event shows
    // that the capacity check comes first.
    auto config = configFor(device->data.type + 1);
    config.maxSA = 0;
    EXPECT_FALSE(device->writeMACsecConfig(config));
    EXPECT_EQ(eventTypes(), (std::vector{Type::MACsecNotSupported}));
    EXPECT_TRUE(commandsOf(0xF2).empty());
}

TEST_F(MACsec, AnotherDeviceTypeIsRefused)
{
    open();
    EXPECT_FALSE(device->writeMACsecConfig(configFor(device->data.type + 1)));
    EXPECT_EQ(eventTypes(), (std::vector{Type::MACsecConfigMismatch}));
    EXPECT_TRUE(commandsOf(0xF2).empty());
}

TEST_F(MACsec, AConfigurationThatDoesNotFitTheImageIsRefused)
{
    open();
    auto config = configFor(device->data.type);
    // One fits the image, as the first test shows, and five does not. The device type is right, so
    // only the size can cause the refusal.
    config.maxSA = 5;
    EXPECT_FALSE(device->writeMACsecConfig(config));
    EXPECT_EQ(eventTypes(), (std::vector{Type::ParameterOutOfRange}));
    EXPECT_TRUE(commandsOf(0xF2).empty());
}

} // namespace
} // namespace zarorv::test
