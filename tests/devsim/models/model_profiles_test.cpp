#include "devsim/ethernet/ethernet_frame.hpp"
#include "devsim/models/model_profiles.hpp"
#include "devsim/models/toven2_defaults.hpp"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

TEST(ModelProfiles, OfferTheModelsTheDeviceListShows)
{
    std::vector<std::string_view> names;
    for (const auto& model : simulated_models())
        names.push_back(model.name);
    EXPECT_EQ(names, (std::vector<std::string_view>{"toven2", "toven3", "morvane2", "norrel", "brelo4-2"}));
}

TEST(ModelProfiles, GiveTheToven2ItsFactoryBlockADiskAndAScriptEngine)
{
    const auto toven = model_profile("toven2", "X60001");
    EXPECT_EQ(toven.default_settings, toven2_default_settings());
    ASSERT_TRUE(toven.disks.has_value());
    EXPECT_EQ(toven.disks->disks.size(), 1u);
    EXPECT_TRUE(toven.script_engine_version.has_value());
}

TEST(ModelProfiles, GiveTheNewerModelsZerosOfTheirBlockSize)
{
    struct row {
        const char* name;
        const char* serial;
        std::size_t size;
        std::size_t disks;
        std::size_t ethernet_ports;
    };
    for (const auto& r : {row{"toven3", "X70001", 1722, 2, 3}, row{"morvane2", "Z50001", 2400, 0, 2},
                          row{"norrel", "K80001", 400, 0, 1}}) {
        const auto profile = model_profile(r.name, r.serial);
        EXPECT_EQ(profile.settings, byte_vector(r.size, 0)) << r.name;
        EXPECT_EQ(profile.disks ? profile.disks->disks.size() : 0, r.disks) << r.name;
        ASSERT_TRUE(profile.mac_addresses.has_value()) << r.name;
        EXPECT_EQ(profile.mac_addresses->size(), r.ethernet_ports) << r.name;
        EXPECT_TRUE(profile.hardware.has_value()) << r.name;
    }
    EXPECT_FALSE(model_profile("morvane2", "Z50001").verifies_checksum);
}

TEST(ModelProfiles, AnswerEveryVersionRequestWithTheirChips)
{
    for (const auto& model : simulated_models()) {
        SCOPED_TRACE(std::string(model.name));
        ASSERT_FALSE(model.chips.empty());
        const auto profile = model_profile(model.name, "X60001");
        ASSERT_EQ(profile.versions.size(), 1u);
        EXPECT_EQ(profile.versions[0]->major, model.chips[0].version.major);
        EXPECT_EQ(profile.versions[0]->minor, model.chips[0].version.minor);
        const auto& further = model.chips.size() > 1 ? model.chips[1] : model.chips[0];
        ASSERT_TRUE(profile.further_version.has_value());
        EXPECT_EQ(profile.further_version->major, further.version.major);
        EXPECT_EQ(profile.further_version->minor, further.version.minor);
        ASSERT_EQ(profile.components.size(), model.chips.size());
        for (std::size_t i = 0; i < model.chips.size(); ++i) {
            const auto& chip = model.chips[i];
            const auto& record = profile.components[i];
            EXPECT_TRUE(record.valid);
            EXPECT_EQ(record.identifier, chip.id);
            EXPECT_EQ(record.variant, chip.variant);
            EXPECT_EQ(record.version, std::uint32_t{chip.version.major} << 8 | chip.version.minor);
        }
    }
}

TEST(ModelProfiles, EachEthernetPortHasItsOwnAddress)
{
    const auto toven = model_profile("toven3", "X70001");
    ASSERT_EQ(toven.mac_addresses->size(), 3u);
    EXPECT_EQ((*toven.mac_addresses)[0].address, toven.mac);
    EXPECT_NE((*toven.mac_addresses)[1].address, (*toven.mac_addresses)[0].address);
    EXPECT_NE((*toven.mac_addresses)[2].address, (*toven.mac_addresses)[1].address);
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
