/*
 * Checks which device models, picked by serial number, offer FlexRay, and that those have two
 * controllers in index order on FLEXRAY_01 and FLEXRAY_02.
 */
#include "tests/zarorv/flexray/flexray_sim.hpp"

namespace zarorv {
namespace {

TEST(FlexRayModels, haveTwoControllersOnTheirFlexRayNetworks)
{
    for (const char* serial : {"X91234", "401234", "301234"}) { // TOVEN 3 FlexRay, QUIM, KRILON
        SCOPED_TRACE(serial);
        const auto device = zar::test_support::simulatedModel<Device>(serial);
        ASSERT_NE(device->getExtension("FlexRay"), nullptr);
        const auto controllers = device->getFlexRayControllers();
        // Must stop the test on failure, as the lines below index both entries.
        ASSERT_EQ(controllers.size(), 2u);
        EXPECT_EQ(controllers[0]->index, 0);
        EXPECT_EQ(controllers[0]->network.getNetID(), Network::NetID::FLEXRAY_01);
        EXPECT_EQ(controllers[1]->index, 1);
        EXPECT_EQ(controllers[1]->network.getNetID(), Network::NetID::FLEXRAY_02);
        // A fresh controller has nothing to write and is left alone when the device goes online.
        EXPECT_FALSE(controllers[0]->configurationPending || controllers[0]->startOnGoOnline);
    }
}

TEST(FlexRayModels, otherModelsHaveNone)
{
    const auto device = zar::test_support::simulatedModel<Device>("50000");
    // Without the extension the list is empty; asking for it is no error.
    EXPECT_TRUE(device->getFlexRayControllers().empty());
    EXPECT_EQ(device->getExtension("FlexRay"), nullptr);
}

} // namespace
} // namespace zarorv
