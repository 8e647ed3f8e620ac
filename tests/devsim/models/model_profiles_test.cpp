/*
 * Builds device profiles from a model name and a serial, and holds them against values written out
 * here and against the blocks that the default_settings functions return. simulated_models gives
 * the table of models, and model_profile turns one name from it into a profile. Many tests walk a
 * local table of rows, one row per model, so that a failure can name the model it concerns.
 * Comparing with a default_settings function shows which block a model gets, not what its bytes
 * mean. A new model has to be added to the ordered name list, and gets its block checked only with
 * a row of its own.
 */
#include "devsim/ethernet/ethernet_frame.hpp"
#include "devsim/models/brelo4_defaults.hpp"
#include "devsim/models/logger_defaults.hpp"
#include "devsim/models/lusk_defaults.hpp"
#include "devsim/models/marlo_defaults.hpp"
#include "devsim/models/model_profiles.hpp"
#include "devsim/models/tesk_media_defaults.hpp"
#include "devsim/models/tesk_switch_defaults.hpp"
#include "devsim/models/toven2_defaults.hpp"
#include "devsim/models/toven3_defaults.hpp"
#include "devsim/models/ulver2_defaults.hpp"
#include "devsim/models/wbms_defaults.hpp"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zar::devsim {
namespace {

// A fresh profile starts with its current settings equal to its default ones. The sizes are
// written as numbers, so a block that grows or shrinks shows up here.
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
    // Vectors compare element by element, so the order counts as well as the names. Adding,
    // removing or moving a model in simulated_models means changing this list too.
    EXPECT_EQ(names, (std::vector<std::string_view>{
                         "toven2",         "toven3",   "salk2",    "tramel",     "toven3-flexray",
                         "toven3-t1s-lin", "kelder2",  "kelder3",  "a2b",        "sennet",
                         "sennet2",        "morvane",  "morvane2", "norrel",     "norrel-xl",
                         "hadrel",         "lusk2",    "lusk3",    "lusk-t1s",   "ulver2",
                         "brelo4-1",       "brelo4-2", "brelo4-4", "brelo4-2el", "brelo4-industrial",
                         "marlo",          "wbms"}));
}

TEST(ModelProfiles, GiveTheToven2ItsFactoryBlockADiskAndAScriptEngine)
{
    const auto toven = model_profile("toven2", "X60001");
    EXPECT_EQ(toven.default_settings, toven2_default_settings());
    // Ends the test when there are no disks, since the next line reads through the optional.
    ASSERT_TRUE(toven.disks.has_value());
    EXPECT_EQ(toven.disks->disks.size(), 1u);
    EXPECT_TRUE(toven.script_engine_version.has_value());
}

// What several tables expect alike, kept as the first member of their rows so that
// expect_newer_model can check it.
struct newer_model_row {
    const char* name;
    const char* serial;
    std::size_t disks;
    std::size_t ethernet_ports;
};

// The shared part of the row checks. The ASSERT in it returns from this function only, so after a
// failure the calling loop still goes on to its next model.
void expect_newer_model(const device_profile& profile, const newer_model_row& r)
{
    // A profile without disk information counts as having 0 disks, as the Tesk-Sennet 2 row
    // expects.
    EXPECT_EQ(profile.disks ? profile.disks->disks.size() : 0, r.disks) << r.name;
    // The address list is read through the optional on the next line, so it has to be there first.
    ASSERT_TRUE(profile.mac_addresses.has_value()) << r.name;
    EXPECT_EQ(profile.mac_addresses->size(), r.ethernet_ports) << r.name;
    EXPECT_TRUE(profile.hardware.has_value()) << r.name;
}

// Each row's block is compared with both the default and the current settings, so a model that got
// the right defaults but started from other settings would fail.
TEST(ModelProfiles, GiveTheToven3FamilyTheirFactoryBlocksTwoDisksAndAScriptEngine)
{
    struct row {
        newer_model_row model;
        const char* product;
        std::uint32_t type;
        byte_vector defaults;
    };
    // The braces make a list of rows that lives until the loop ends, so the reference to each row
    // stays valid.
    for (const auto& r :
         {row{{"toven3", "X70001", 2, 3}, "Orvix TOVEN 3", 15, toven3_default_settings()},
          row{{"salk2", "J70001", 2, 2}, "Orvix SALK 2", 20, salk2_default_settings()},
          row{{"tramel", "W90001", 2, 1}, "Orvix Tramel", 38, tramel_default_settings()},
          row{{"toven3-flexray", "X90001", 2, 3}, "Orvix TOVEN3 FlexRay", 37, toven3_flexray_default_settings()},
          row{{"toven3-t1s-lin", "X50001", 2, 2}, "Orvix TOVEN3 T1S/LIN", 42, toven3_t1s_lin_default_settings()}}) {
        const auto profile = model_profile(r.model.name, r.model.serial);
        EXPECT_EQ(profile.model, r.product);
        EXPECT_EQ(profile.type, r.type);
        EXPECT_EQ(profile.default_settings, r.defaults) << r.model.name;
        EXPECT_EQ(profile.settings, r.defaults) << r.model.name;
        EXPECT_TRUE(profile.script_engine_version.has_value()) << r.model.name;
        expect_newer_model(profile, r.model);
    }
}

// Besides the blocks, this fixes that none of the four loggers verifies checksums, and that they
// differ in disks and ports: the Tesk-Sennet 2 has three ports and no disk, the others two ports
// and one disk.
TEST(ModelProfiles, GiveTheLoggersTheirFactoryBlocksAndDisks)
{
    struct row {
        newer_model_row model;
        const char* product;
        std::uint32_t type;
        byte_vector defaults;
    };
    for (const auto& r : {row{{"sennet", "Q50001", 1, 2}, "Tesk-Sennet", 0x10000000, sennet_default_settings()},
                          row{{"sennet2", "Q70001", 0, 3}, "Tesk-Sennet 2", 33, sennet2_default_settings()},
                          row{{"morvane", "Q90001", 1, 2}, "Tesk-Morvane", 19, morvane_default_settings()},
                          row{{"morvane2", "Z50001", 1, 2}, "Tesk-Morvane 2", 41, morvane2_default_settings()}}) {
        const auto profile = model_profile(r.model.name, r.model.serial);
        EXPECT_EQ(profile.model, r.product);
        EXPECT_EQ(profile.type, r.type) << r.model.name;
        EXPECT_EQ(profile.settings, r.defaults) << r.model.name;
        EXPECT_FALSE(profile.verifies_checksum) << r.model.name;
        expect_newer_model(profile, r.model);
    }
}

// Covers models with and without Ethernet, so the port count is part of the row instead of going
// through expect_newer_model, which insists on an address list.
TEST(ModelProfiles, GiveTheCanAdaptersAndTheGatewayTheirFactoryBlocks)
{
    struct row {
        const char* name;
        const char* serial;
        const char* product;
        std::uint32_t type;
        byte_vector defaults;
        std::size_t size;
        std::size_t ethernet_ports;
    };
    // The Brelo 4-1 and 4-2 rows name the same function, so both models must hold the same 148
    // bytes although their types differ. The 4-4 and the 4-2EL have equal sizes, 342, but blocks
    // from two functions.
    const row rows[] = {
        {"brelo4-1", "Y50001", "Brelo 4-1", 7, brelo4_2_default_settings(), 148, 0},
        {"brelo4-2", "Y80001", "Brelo 4-2", 0x400000, brelo4_2_default_settings(), 148, 0},
        {"brelo4-4", "Z80001", "Brelo 4-4", 0x200000, brelo4_4_default_settings(), 342, 0},
        {"brelo4-2el", "Y70001", "Brelo 4-2EL", 10, brelo4_2el_default_settings(), 342, 1},
        {"brelo4-industrial", "H90001", "Brelo 4 Industrial", 18, brelo4_industrial_default_settings(), 228, 1},
        {"marlo", "N60001", "Marlo", 0x40000000, marlo_default_settings(), 64, 0},
        {"wbms", "J80001", "Tesk-wBMS", 34, wbms_default_settings(), 156, 1},
    };
    for (const auto& r : rows) {
        const auto profile = model_profile(r.name, r.serial);
        EXPECT_EQ(profile.model, r.product);
        EXPECT_EQ(profile.type, r.type) << r.name;
        // The size is checked against a number because the comparison below can't notice a change
        // in length: the profile and the function it is compared with could change together.
        EXPECT_EQ(profile.default_settings.size(), r.size) << r.name;
        EXPECT_EQ(profile.default_settings, r.defaults) << r.name;
        EXPECT_EQ(profile.settings, r.defaults) << r.name;
        // No address list counts as 0 ports, which is what the rows without Ethernet expect.
        EXPECT_EQ(profile.mac_addresses ? profile.mac_addresses->size() : 0, r.ethernet_ports) << r.name;
    }
}

// These seven models differ in whether they have a script engine and verify checksums, and the two
// don't go together: the Tesk-Lusk 3 verifies but has no engine, while the Tesk-Lusk T1S has an
// engine and doesn't verify.
TEST(ModelProfiles, GiveTheSmallEthernetDevicesTheirFactoryBlocks)
{
    struct row {
        const char* name;
        const char* serial;
        const char* product;
        std::uint32_t type;
        byte_vector defaults;
        std::size_t disks;
        bool script_engine;
        bool verifies_checksum;
        std::vector<std::uint32_t> chips;
    };
    for (const auto& r : {
             row{"norrel", "K80001", "Tesk-Norrel", 24, norrel_default_settings(), 1, true, true, {0x5C}},
             row{"norrel-xl", "K90001", "Tesk-NorrelXL", 30, norrel_xl_default_settings(), 1, true, true, {0x64, 0x5C}},
             row{"hadrel", "Z90001", "Tesk-Hadrel", 17, hadrel_default_settings(), 0, true, true, {0x54}},
             row{"lusk2", "U50001", "Tesk-Lusk 2", 5, lusk2_default_settings(), 0, false, false, {0x47}},
             row{"lusk3", "U70001", "Tesk-Lusk 3", 35, lusk3_default_settings(), 0, false, true, {0x71}},
             row{"lusk-t1s", "K70001", "Tesk-Lusk T1S", 40, lusk_t1s_default_settings(), 0, true, false, {0x82}},
             row{"ulver2", "J50001", "Tesk-Ulver 2", 0x20000000, ulver2_default_settings(), 0, true, false, {0x33}},
         }) {
        // Adds the model's name to failures until the end of this pass, so the checks below need
        // not repeat it.
        SCOPED_TRACE(r.name);
        const auto profile = model_profile(r.name, r.serial);
        EXPECT_EQ(profile.model, r.product);
        EXPECT_EQ(profile.type, r.type);
        EXPECT_EQ(profile.default_settings, r.defaults);
        EXPECT_EQ(profile.settings, r.defaults);
        EXPECT_EQ(profile.disks ? profile.disks->disks.size() : 0, r.disks);
        EXPECT_EQ(profile.script_engine_version.has_value(), r.script_engine);
        EXPECT_EQ(profile.verifies_checksum, r.verifies_checksum);
        // The identifiers are gathered in the order of the records, so a missing, extra or
        // misplaced one fails. For the NorrelXL, 0x64 has to come before 0x5C.
        std::vector<std::uint32_t> chips;
        for (const auto& record : profile.components)
            chips.push_back(record.identifier);
        EXPECT_EQ(chips, r.chips);
    }
}

TEST(ModelProfiles, GiveTheTeskMediaConvertersTheirFactoryBlocksAScriptEngineAndTheirChip)
{
    struct row {
        newer_model_row model;
        const char* product;
        std::uint32_t type;
        byte_vector defaults;
        std::uint32_t chip;
    };
    for (const auto& r : {row{{"kelder2", "K50301", 0, 1}, "Tesk-Kelder 2", 36, kelder2_default_settings(), 0x72},
                          row{{"kelder3", "K60001", 0, 1}, "Tesk-Kelder 3", 39, kelder3_default_settings(), 0x7D},
                          row{{"a2b", "J90001", 0, 1}, "Tesk-A2B", 23, a2b_default_settings(), 0x5D}}) {
        const auto profile = model_profile(r.model.name, r.model.serial);
        EXPECT_EQ(profile.model, r.product);
        EXPECT_EQ(profile.type, r.type);
        EXPECT_EQ(profile.settings, r.defaults) << r.model.name;
        EXPECT_TRUE(profile.script_engine_version.has_value()) << r.model.name;
        // Exactly one record is expected, and the next line indexes it. A failure here ends the
        // whole test, so the models after it are not checked.
        ASSERT_EQ(profile.components.size(), 1u) << r.model.name;
        EXPECT_EQ(profile.components[0].identifier, r.chip) << r.model.name;
        // Their packets carry no checksum, so they check none of the host's.
        EXPECT_FALSE(profile.verifies_checksum) << r.model.name;
        expect_newer_model(profile, r.model);
    }
}

// The chip ids and extra bytes of the family's component records, in the order the device lists them.
TEST(ModelProfiles, TheToven3FamilyListsItsChipsWithTheLinuxFlashAtTarget1AndTheFlexRayModule)
{
    struct row {
        const char* name;
        std::vector<std::uint32_t> ids;
        std::vector<std::uint8_t> extras;
    };
    for (const auto& r :
         {row{"toven3", {0x52, 0x5B, 0x6D, 0x6F}, {0, 0, 1, 0}}, row{"salk2", {0x52, 0x5B, 0x6D}, {0, 0, 1}},
          row{"tramel", {0x79, 0x7E}, {0, 1}}, row{"toven3-flexray", {0x52, 0x5B, 0x6D, 0x73, 0x76}, {0, 0, 1, 0, 2}},
          row{"toven3-t1s-lin", {0x52, 0x5B, 0x6D, 0x81}, {0, 0, 1, 0}}}) {
        // The two lists are filled together, so the same position in both belongs to one record.
        // In the toven3 row the third record has identifier 0x6D and extra 1; in the tramel row
        // extra 1 goes with the second, 0x7E.
        std::vector<std::uint32_t> ids;
        std::vector<std::uint8_t> extras;
        // One serial serves for the whole family here, as only the records are compared.
        for (const auto& record : model_profile(r.name, "X70001").components) {
            ids.push_back(record.identifier);
            extras.push_back(record.extra);
        }
        EXPECT_EQ(ids, r.ids) << r.name;
        EXPECT_EQ(extras, r.extras) << r.name;
    }
}

// Checks profiles against the model table itself, not against written values, so models added to
// the table are covered without a change here.
TEST(ModelProfiles, AnswerEveryVersionRequestWithTheirChips)
{
    for (const auto& model : simulated_models()) {
        SCOPED_TRACE(std::string(model.name));
        // The lines below read the first chip, so an empty list has to stop the test.
        ASSERT_FALSE(model.chips.empty());
        const auto profile = model_profile(model.name, "X60001");
        ASSERT_EQ(profile.versions.size(), 1u);
        EXPECT_EQ(profile.versions[0]->major, model.chips[0].version.major);
        EXPECT_EQ(profile.versions[0]->minor, model.chips[0].version.minor);
        // The further version is the second chip's, or the first one's again when there is no
        // second. The Tesk-Kelder 2, with its single component, therefore gives the same version
        // twice.
        const auto& further = model.chips.size() > 1 ? model.chips[1] : model.chips[0];
        ASSERT_TRUE(profile.further_version.has_value());
        EXPECT_EQ(profile.further_version->major, further.version.major);
        EXPECT_EQ(profile.further_version->minor, further.version.minor);
        // A wireless BMS gateway reports its WIL component after its chips.
        ASSERT_EQ(profile.components.size(), model.chips.size() + (model.wil_gateway ? 1 : 0));
        // Runs over the chips and not the records, so the additional record of a wireless BMS
        // gateway is counted above but not compared with any chip.
        for (std::size_t i = 0; i < model.chips.size(); ++i) {
            const auto& chip = model.chips[i];
            const auto& record = profile.components[i];
            EXPECT_TRUE(record.valid);
            EXPECT_EQ(record.identifier, chip.id);
            EXPECT_EQ(record.variant, chip.variant);
            EXPECT_EQ(record.extra, chip.extra);
            // The major number goes above the low eight bits that hold the minor one: version 2.5
            // would be 2 * 256 + 5 = 517.
            EXPECT_EQ(record.version, std::uint32_t{chip.version.major} << 8 | chip.version.minor);
        }
    }
}

TEST(ModelProfiles, EachEthernetPortHasItsOwnAddress)
{
    const auto toven = model_profile("toven3", "X70001");
    ASSERT_EQ(toven.mac_addresses->size(), 3u);
    // The first port's address doubles as the address of the device as a whole.
    EXPECT_EQ((*toven.mac_addresses)[0].address, toven.mac);
    EXPECT_NE((*toven.mac_addresses)[1].address, (*toven.mac_addresses)[0].address);
    EXPECT_NE((*toven.mac_addresses)[2].address, (*toven.mac_addresses)[1].address);
}

// The address depends on the serial: two serials that differ only in their last digit must give
// different ones. It starts with maker_mac_prefix, so the difference lies in the bytes after it.
TEST(ModelProfiles, DevicesOfOneModelHaveDifferentAddresses)
{
    const auto first = model_profile("toven2", "X60001").mac;
    const auto second = model_profile("toven2", "X60002").mac;
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::equal(maker_mac_prefix.begin(), maker_mac_prefix.end(), first.begin()));
}

// Three refusals, each with one thing wrong: a name not among the models, a serial one digit
// short, and a serial with a small first letter. The serials accepted in these tests are a capital
// letter and five digits.
TEST(ModelProfiles, RefuseUnknownModelsAndSerials)
{
    EXPECT_THROW(model_profile("toven9", "X60001"), std::invalid_argument);
    EXPECT_THROW(model_profile("toven2", "X6000"), std::invalid_argument);
    EXPECT_THROW(model_profile("toven2", "x60001"), std::invalid_argument);
}

} // namespace
} // namespace zar::devsim
