// Each model the simulator plays answers the version requests of the open sequence; the library's
// model of that device must open it and name every chip it reports from its own chip list.

#include "devsim/models/model_profiles.hpp"
#include "tests/support/device/model_records.hpp"
#include "tests/support/device/model_sim.hpp"
#include "tests/support/eventually.hpp"
#include "zarorv/models/model_catalogue.hpp"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace zarorv {
namespace {

using namespace std::chrono_literals;
using Reports = std::vector<VersionReport>;
using Versions = std::vector<std::optional<DeviceAppVersion>>;

// One row of the table: the model to simulate, a serial for it, and what the library must read
// from it. Each version is optional in itself, so an answer without a version can be told from an
// answer that never came.
struct ModelCase {
    std::string_view model;
    std::string serial; // one the library takes for that model
    Versions versions;  // the answers to 0xA3 and 0xA9
    Reports reports;
};

// Builds the table once, on the first call, and gives both tests the same one. The order of the
// rows is part of the check, since the first test compares it with the simulator's own list.
const std::vector<ModelCase>& cases()
{
    // A report holds the chip id, the name expected for it, and the major and minor version, so
    // {0x2B, "ZCHIP", 1, 2, 0, 0} is chip 0x2B at 1.2. Names may repeat within a model, as with
    // the two MCHIP rows of "norrel-xl", where only the ids differ. In rows with several chips,
    // the second version answer equals the version of the second chip; in rows with one chip, both
    // answers are 1.0.
    static const std::vector<ModelCase> all{
        {"toven2",
         "X60001",
         {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 2}},
         {{0x27, "MCHIP", 1, 0, 0, 0}, {0x2B, "ZCHIP", 1, 2, 0, 0}, {0x69, "Core", 1, 4, 0, 0}}},
        {"toven3",
         "X70001",
         {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 2}},
         {{0x52, "ZCHIP", 1, 0, 0, 0},
          {0x5B, "SCHIP", 1, 2, 0, 0},
          {0x6D, "Linux Flash", 1, 4, 0, 0},
          {0x6F, "PALK-01-Z", 1, 6, 0, 0}}},
        {"salk2",
         "J70001",
         {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 2}},
         {{0x52, "ZCHIP", 1, 0, 0, 0}, {0x5B, "SCHIP", 1, 2, 0, 0}, {0x6D, "Linux Flash", 1, 4, 0, 0}}},
        {"tramel",
         "W90001",
         {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 4}},
         {{0x79, "ZCHIP", 1, 0, 0, 0}, {0x7E, "Linux Flash", 1, 4, 0, 0}}},
        {"toven3-flexray",
         "X90001",
         {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 2}},
         {{0x52, "ZCHIP", 1, 0, 0, 0},
          {0x5B, "SCHIP", 1, 2, 0, 0},
          {0x6D, "Linux Flash", 1, 4, 0, 0},
          {0x73, "PALK-02-Z", 1, 6, 0, 0},
          {0x76, "PALK-02-F", 1, 6, 0, 0}}},
        {"toven3-t1s-lin",
         "X50001",
         {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 2}},
         {{0x52, "ZCHIP", 1, 0, 0, 0},
          {0x5B, "SCHIP", 1, 2, 0, 0},
          {0x6D, "Linux Flash", 1, 4, 0, 0},
          {0x81, "PALK-04-Z", 1, 6, 0, 0}}},
        {"kelder2", "K50301", {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 0}}, {{0x72, "ZCHIP", 1, 0, 0, 0}}},
        {"kelder3", "K60001", {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 0}}, {{0x7D, "ZCHIP", 1, 0, 0, 0}}},
        {"a2b", "J90001", {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 0}}, {{0x5D, "ZCHIP", 1, 0, 0, 0}}},
        {"sennet", "Q50001", {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 0}}, {{0x2D, "ZCHIP", 1, 0, 0, 0}}},
        {"sennet2", "Q70001", {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 0}}, {{0x66, "ZCHIP", 1, 0, 0, 0}}},
        {"morvane", "Q90001", {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 0}}, {{0x59, "ZCHIP", 1, 0, 0, 0}}},
        {"morvane2",
         "Z50001",
         {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 2}},
         {{0x83, "ZCHIP", 1, 0, 0, 0}, {0x58, "USB ZCHIP", 1, 2, 0, 0}}},
        {"norrel", "K80001", {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 0}}, {{0x5C, "MCHIP", 1, 0, 0, 0}}},
        {"norrel-xl",
         "K90001",
         {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 0}},
         {{0x64, "MCHIP", 1, 0, 0, 0}, {0x5C, "MCHIP", 1, 0, 0, 0}}},
        {"hadrel", "Z90001", {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 0}}, {{0x54, "MCHIP", 1, 0, 0, 0}}},
        {"lusk2", "U50001", {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 0}}, {{0x47, "ZCHIP", 1, 0, 0, 0}}},
        {"lusk3", "U70001", {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 0}}, {{0x71, "MCHIP", 1, 0, 0, 0}}},
        {"lusk-t1s", "K70001", {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 0}}, {{0x82, "ZCHIP", 1, 0, 0, 0}}},
        {"ulver2", "J50001", {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 0}}, {{0x33, "ZCHIP", 1, 0, 0, 0}}},
        {"brelo4-1", "Y50001", {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 0}}, {{0x3E, "MCHIP", 1, 0, 0, 0}}},
        {"brelo4-2", "Y80001", {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 0}}, {{0x3F, "MCHIP", 1, 0, 0, 0}}},
        {"brelo4-4",
         "Z80001",
         {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 2}},
         {{0x1E, "MCHIP", 1, 0, 0, 0}, {0x1F, "SCHIP", 1, 2, 0, 0}, {0x40, "Core", 1, 4, 0, 0}}},
        {"brelo4-2el",
         "Y70001",
         {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 0}},
         {{0x43, "MCHIP", 1, 0, 0, 0}, {0x1E, "MCHIP", 1, 0, 0, 0}}},
        {"brelo4-industrial",
         "H90001",
         {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 0}},
         {{0x55, "MCHIP", 1, 0, 0, 0}}},
        {"marlo",
         "N60001",
         {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 0}},
         {{0x34, "MCHIP", 1, 0, 0, 0}, {0x3A, "Ext. Flash", 1, 0, 0, 0}}},
        {"wbms", "J80001", {DeviceAppVersion{1, 0}, DeviceAppVersion{1, 0}}, {{0x6A, "MCHIP", 1, 0, 0, 0}}},
    };
    return all;
}

// Tells the open sequence to go on whatever status it reports, so that no row stops at a question
// to the user.
Device::OpenDirective proceed(Device::OpenStatusType, const std::string&, std::optional<double>)
{
    return Device::OpenDirective::Proceed;
}

TEST(ModelVersionsCross, EverySimulatedModelHasACase)
{
    std::vector<std::string_view> simulated;
    for (const auto& model : zar::devsim::simulated_models())
        simulated.push_back(model.name);
    std::vector<std::string_view> covered;
    for (const auto& c : cases())
        covered.push_back(c.model);
    // Compares the names in order and with their number, so a model added to the simulator without
    // a row here, a row left over or a changed order fails.
    EXPECT_EQ(covered, simulated);
}

TEST(ModelVersionsCross, TheLibraryReadsEachModelsVersionsAndNamesItsChips)
{
    for (const auto& c : cases()) {
        // Names the model in each failure below, which would otherwise look the same for every
        // row.
        SCOPED_TRACE(std::string(c.model));
        // The library chooses its model class from the record made for the simulated profile,
        // serial included. A null result must end the test, as the device is used right away.
        const auto device =
            makeModelDevice(zar::test_support::recordFor(zar::devsim::model_profile(c.model, c.serial)));
        ASSERT_TRUE(device);
        ASSERT_TRUE(device->open(0, proceed));

        // Each request waits only 50 ms, which a loaded machine can miss: ask until both answers came.
        std::optional<Versions> versions;
        // Both conditions are needed: a round may bring no result at all, or a list with fewer
        // than two answers. The last result stays in `versions` after the wait, so if time runs
        // out the comparison below shows what did arrive.
        EXPECT_TRUE(zar::test_support::eventually([&] {
            versions = device->com->getVersionsSync(50ms);
            return versions && versions->size() == 2;
        }));
        // An empty optional compares unequal to the expected list, so missing answers fail here
        // without a separate check.
        EXPECT_EQ(versions, c.versions);

        // Asserted before the chip list is read, so a failed refresh is not mistaken for wrong
        // chip names.
        ASSERT_TRUE(zar::test_support::refreshedVersions(*device));
        EXPECT_TRUE(device->supportsComponentVersions());
        // Compares whole reports in order, so an unnamed, missing or extra chip fails, as does a
        // wrong version.
        EXPECT_EQ(device->getComponentVersions(false), c.reports);
        // Closes the device within its own round, so the next row starts with a device and link of
        // its own.
        EXPECT_TRUE(device->close());
    }
}

} // namespace
} // namespace zarorv
