#include "tests/support/link/sim_link.hpp"
#include "tests/zarorv/device/settings_test_device.hpp"
#include "zarorv/link/wire_bytes.hpp"
#include "zarorv/models/settings/marlo_settings.hpp"

#include <gtest/gtest.h>

namespace zarorv::test {
namespace {

// The word at 58 of the Marlo's block.
constexpr size_t terminationBitsAt = 58;

uint16_t bitsAt(const uint8_t* p)
{
    return wire::loadU16(p);
}

std::vector<uint8_t> marloBlock(uint16_t terminationBits)
{
    std::vector<uint8_t> block(64, 0);
    wire::storeU16(block.data() + terminationBitsAt, terminationBits);
    return block;
}

TEST(MarloSettings, KeepsItsTerminationBitsOutsideTheBlock)
{
    SettingsTestDevice device;
    MarloSettings settings{device};
    loadBlock(settings, marloBlock(0x0001));
    settings.activeTerminationBits = 0x0001;
    settings.pendingTerminationBits = 0x0001;

    uint8_t* pending = settings.getMutableCANTerminationBits();
    ASSERT_NE(pending, nullptr);
    wire::storeU16(pending, 0x0003);
    EXPECT_EQ(settings.pendingTerminationBits, 0x0003);
    EXPECT_EQ(bitsAt(settings.getCANTerminationBits()), 0x0001);
    // The block itself changes only when the settings are written.
    EXPECT_EQ(settings.workingBlock, marloBlock(0x0001));
}

TEST(MarloSettings, HasNoTerminationBitsUntilABlockHoldsThem)
{
    SettingsTestDevice device;
    MarloSettings settings{device};
    EXPECT_EQ(settings.getCANTerminationBits(), nullptr);
    EXPECT_EQ(settings.getMutableCANTerminationBits(), nullptr);
    loadBlock(settings, std::vector<uint8_t>(terminationBitsAt + 1, 0));
    EXPECT_EQ(settings.getCANTerminationBits(), nullptr);
    EXPECT_EQ(settings.getMutableCANTerminationBits(), nullptr);
}

class MarloOverTheWire : public ::testing::Test {
protected:
    void connect(std::vector<uint8_t> block)
    {
        zar::devsim::device_profile profile;
        profile.serial = "MA0001";
        profile.model = "Marlo";
        profile.settings = std::move(block);
        zar::test_support::sim_link<> sim(std::move(profile), device.report);
        device.com = std::move(sim.link);
        ASSERT_TRUE(device.com->open());
    }

    void TearDown() override
    {
        if (device.com)
            device.com->close();
    }

    SettingsTestDevice device;
};

TEST_F(MarloOverTheWire, ReadTakesBothMembersFromTheBlock)
{
    connect(marloBlock(0x0005));
    MarloSettings settings{device};
    settings.pendingTerminationBits = 0x0100;
    ASSERT_TRUE(settings.refresh());
    EXPECT_EQ(settings.activeTerminationBits, 0x0005);
    EXPECT_EQ(settings.pendingTerminationBits, 0x0005);
    EXPECT_EQ(bitsAt(settings.getCANTerminationBits()), 0x0005);
}

TEST_F(MarloOverTheWire, AReadTooShortForTheBitsLeavesThemAlone)
{
    connect(std::vector<uint8_t>(40, 0));
    MarloSettings settings{device};
    settings.activeTerminationBits = 0x0007;
    EXPECT_FALSE(settings.refresh());
    EXPECT_TRUE(settings.loaded);
    EXPECT_EQ(settings.activeTerminationBits, 0x0007);
    EXPECT_EQ(settings.getCANTerminationBits(), nullptr);
}

} // namespace
} // namespace zarorv::test
