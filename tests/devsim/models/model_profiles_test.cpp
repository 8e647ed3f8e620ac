#include "devsim/ethernet/ethernet_frame.hpp"
#include "devsim/models/model_profiles.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace zar::devsim {
namespace {

TEST(ModelProfiles, GiveEachModelItsSettingsBlockAndTheSerialAsked)
{
    const auto toven = model_profile("toven2", "X60001");
    EXPECT_EQ(toven.serial, "X60001");
    EXPECT_EQ(toven.model, "Orvix TOVEN 2");
    EXPECT_EQ(toven.type, 0x4000000u);
    EXPECT_EQ(toven.settings.size(), 936u);
    EXPECT_EQ(toven.default_settings, toven.settings);
    EXPECT_FALSE(toven.versions.empty());
    EXPECT_EQ(model_profile("brelo4-2", "Y80001").settings.size(), 148u);
}

TEST(ModelProfiles, DevicesOfOneModelHaveDifferentAddresses)
{
    const auto first = model_profile("toven2", "X60001").mac;
    const auto second = model_profile("toven2", "X60002").mac;
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::equal(maker_mac_prefix.begin(), maker_mac_prefix.end(), first.begin()));
}

TEST(ModelProfiles, RefuseUnknownModelsAndSerials)
{
    EXPECT_THROW(model_profile("toven9", "X60001"), std::invalid_argument);
    EXPECT_THROW(model_profile("toven2", "X6000"), std::invalid_argument);
    EXPECT_THROW(model_profile("toven2", "x60001"), std::invalid_argument);
}

} // namespace
} // namespace zar::devsim
