/*
 * Checks how the Marlo's settings keep the CAN termination bits in two members of their own, one
 * for the active and one for the pending value, beside the settings block. A successful read fills
 * both from the block, a caller edits only the pending one, and a write carries it to the device.
 * The first tests load a block directly; the fixture's tests exchange it with a simulated device.
 */
#include "tests/support/device/test_device.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/device/settings_test_device.hpp"
#include "zarorv/models/settings/marlo_settings.hpp"
#include "zarorv/util/wire_bytes.hpp"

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
    // loadBlock supplies only the block, so the two members are set by hand to the state a read
    // would leave.
    SettingsTestDevice device;
    MarloSettings settings{device};
    loadBlock(settings, marloBlock(0x0001));
    settings.activeTerminationBits = 0x0001;
    settings.pendingTerminationBits = 0x0001;

    // The mutable getter points at the pending member and the const getter at the active one.
    // Storing 0x0003 therefore changes the first and leaves the second at 0x0001.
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
    // 59 bytes hold only the first byte of the word at 58; both getters need at least 60 and
    // return null below that.
    loadBlock(settings, std::vector<uint8_t>(terminationBitsAt + 1, 0));
    EXPECT_EQ(settings.getCANTerminationBits(), nullptr);
    EXPECT_EQ(settings.getMutableCANTerminationBits(), nullptr);
}

// A device that sends `block` when asked for its settings and takes what is written back.
class MarloOverTheWire : public ::testing::Test {
protected:
    void connect(std::vector<uint8_t> block)
    {
        auto profile = zar::test_support::sample_profile();
        profile.settings = std::move(block);
        device = zar::test_support::test_device::make(std::move(profile));
        ASSERT_TRUE(device->com->open());
        settings = std::make_unique<MarloSettings>(*device);
    }

    // The device answers a read within the 50 ms a read waits; a busy test machine may miss that
    // now and then, so a read is tried a few times before it counts as failed.
    bool read()
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (settings->refresh())
                return true;
        }
        return false;
    }

    std::shared_ptr<zar::test_support::test_device> device;
    // Declared after the device it was built on, so it is destroyed first.
    std::unique_ptr<MarloSettings> settings;
};

TEST_F(MarloOverTheWire, ReadTakesBothMembersFromTheBlock)
{
    connect(marloBlock(0x0005));
    // An unsaved edit: the read replaces it with the 0x0005 from the block.
    settings->pendingTerminationBits = 0x0100;
    ASSERT_TRUE(read());
    EXPECT_EQ(settings->activeTerminationBits, 0x0005);
    EXPECT_EQ(settings->pendingTerminationBits, 0x0005);
    EXPECT_EQ(bitsAt(settings->getCANTerminationBits()), 0x0005);
}

TEST_F(MarloOverTheWire, AReadTooShortForTheBitsLeavesThemAlone)
{
    connect(std::vector<uint8_t>(40, 0));
    settings->activeTerminationBits = 0x0007;
    // refresh returns false both for a missed answer and for a block that is too short, so
    // `loaded` tells the two apart: it turns true once the 40 bytes have arrived.
    for (int attempt = 0; attempt < 5 && !settings->loaded; ++attempt)
        EXPECT_FALSE(settings->refresh());
    EXPECT_TRUE(settings->loaded);
    EXPECT_EQ(settings->deviceBlock.size(), 40u);
    EXPECT_EQ(settings->activeTerminationBits, 0x0007);
    EXPECT_EQ(settings->getCANTerminationBits(), nullptr);
}

TEST_F(MarloOverTheWire, WriteSendsThePendingBitsAndTakesWhatTheDeviceReportsBack)
{
    connect(marloBlock(0x0001));
    ASSERT_TRUE(read());
    settings->pendingTerminationBits = 0x0003;
    ASSERT_TRUE(settings->apply(false));
    // Compared with the block last read back instead of a fixed number; the read below then
    // confirms 0x0003.
    EXPECT_EQ(settings->activeTerminationBits, bitsAt(settings->deviceBlock.data() + terminationBitsAt));

    ASSERT_TRUE(read());
    EXPECT_EQ(settings->deviceBlock, marloBlock(0x0003));
    EXPECT_EQ(settings->activeTerminationBits, 0x0003);
    EXPECT_EQ(settings->pendingTerminationBits, 0x0003);
}

} // namespace
} // namespace zarorv::test
