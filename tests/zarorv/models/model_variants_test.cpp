/*
 * Checks on simulated devices how a model works out its variant, its version report and its
 * bootloader pipeline from what the device answers. A typical test shapes a device profile, opens
 * the connection, asks for the component versions and then compares the fields or the pipeline
 * that result. The order matters: the Tesk models that decide from component versions need those
 * refreshed over the open connection first, while the TOVEN 2 finds its board revision during the
 * version query itself. Where it counts whether a packet was sent, the simulator's recorded host
 * traffic is searched for it.
 */
#include "tests/support/device/model_sim.hpp"
#include "tests/zarorv/device/device_test_support.hpp"
#include "zarorv/device/device_settings.hpp"
#include "zarorv/models/model_classes.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zarorv {
namespace {

using zar::devsim::device_profile;
using Component = zar::devsim::component_version;
using zar::test_support::refreshedVersions;
using zar::test_support::simulatedModel;
using zar::test_support::simulatorOf;
using Reports = std::vector<VersionReport>;
using Versions = std::vector<std::optional<DeviceAppVersion>>;

// ---- Orvix TOVEN 2: the variant follows the board revision ----

zar::devsim::hardware_info boardRevision(uint8_t major, uint8_t minor)
{
    // Only the board pair is set here; the rest of the struct keeps its defaults.
    zar::devsim::hardware_info info;
    info.board = {major, minor};
    return info;
}

TEST(Toven2Variant, theBoardRevisionPicksTheVariant)
{
    // The major number decides and the minor does not: 4.9 still gives variant 0, 5.0 already
    // gives 1.
    const struct {
        uint8_t major;
        uint8_t minor;
        int32_t variant;
    } cases[] = {{4, 9, 0}, {5, 0, 1}, {3, 0, 0}, {6, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        const auto device = simulatedModel<OrvixTOVEN2>(
            "X61234", [&](device_profile& profile) { profile.hardware = boardRevision(c.major, c.minor); });
        ASSERT_TRUE(device->com->open());
        // Called for its side effect: the query fills in hardwareRevision and variant, and the
        // returned report is not needed here.
        device->getComponentVersions(false);
        EXPECT_EQ(device->variant, c.variant);
        // An ASSERT, because the lines below reach through the optional and need it to hold a
        // revision.
        ASSERT_TRUE(device->hardwareRevision);
        EXPECT_EQ(device->hardwareRevision->major, c.major);
        EXPECT_EQ(device->hardwareRevision->minor, c.minor);
        device->com->close();
    }
}

TEST(Toven2Variant, withoutAnAnswerItStaysUnknownAndALaterCallDetectsIt)
{
    const auto device = simulatedModel<OrvixTOVEN2>("X61234", [](device_profile& profile) {
        profile.hardware = boardRevision(5, 0);
        // The version packs one number into each byte, so 0x010203 comes back in the report below
        // as 1, 2, 3.
        profile.components = {{true, 0, 0, 0x27, 0x010203}};
    });
    ASSERT_TRUE(device->com->open());
    // With no answer the variant reads 2, the value for "not detected", and the revision stays
    // empty. The empty revision is what lets the second call below ask the device again.
    simulatorOf(*device).set_faults({.silent = true});
    device->getComponentVersions(false);
    EXPECT_EQ(device->variant, 2);
    EXPECT_FALSE(device->hardwareRevision);

    simulatorOf(*device).set_faults({});
    const auto reports = device->getComponentVersions(false);
    EXPECT_EQ(device->variant, 1);
    // The report follows the detected chip list, read from the device even without refresh.
    EXPECT_EQ(reports, (Reports{{0x27, "MCHIP", 0x01, 0x02, 0x03, 0}}));
    device->com->close();
}

TEST(Toven2Variant, aKnownRevisionIsNotAskedForAgain)
{
    const auto device = simulatedModel<OrvixTOVEN2>("X61234");
    // Set before the first query, the revision takes the place of the device's answer: 4.2 has a
    // major number below 5, so the variant becomes 0 without any question on the wire.
    device->hardwareRevision = Device::HardwareRevision{4, 2};
    ASSERT_TRUE(device->com->open());
    device->getComponentVersions(false);
    EXPECT_EQ(device->variant, 0);
    const auto traffic = test::hostTrafficWithoutBeats(simulatorOf(*device));
    // std::count compares whole entries, so only a packet that consists of B7 and nothing else is
    // counted, the one that asks for the board revision.
    EXPECT_EQ(std::count(traffic.begin(), traffic.end(), "B7"), 0);
    device->com->close();
}

TEST(Toven2Variant, pagesAskingAtOnceDetectItOnce)
{
    const auto device =
        simulatedModel<OrvixTOVEN2>("X61234", [](device_profile& profile) { profile.hardware = boardRevision(5, 0); });
    ASSERT_TRUE(device->com->open());
    // Both threads may enter the query together. The single B7 counted below shows that the later
    // one uses the revision the earlier one found instead of asking for it again.
    std::thread other([&] { device->getComponentVersions(false); });
    device->getComponentVersions(false);
    // The join comes before the variant and the traffic are read, so nothing is looked at while
    // the other thread may still be changing it.
    other.join();
    EXPECT_EQ(device->variant, 1);
    const auto traffic = test::hostTrafficWithoutBeats(simulatorOf(*device));
    EXPECT_EQ(std::count(traffic.begin(), traffic.end(), "B7"), 1);
    device->com->close();
}

TEST(Toven2Variant, onlyBoardsAfterRevision42MeetTheBootloadersRevision)
{
    // Major is compared before minor: 3.9 fails although its minor is above 2, 5.0 passes although
    // its minor is below it, and 4.2 itself is still too old. An unknown revision counts as not
    // meeting the requirement.
    const struct {
        std::optional<Device::HardwareRevision> revision;
        bool meets;
    } cases[] = {
        {std::nullopt, false}, {{{4, 2}}, false}, {{{3, 9}}, false}, {{{4, 3}}, true}, {{{5, 0}}, true},
    };
    const auto device = simulatedModel<OrvixTOVEN2>("X61234");
    for (const auto& c : cases) {
        // The revision is written straight into the device, so this check needs no open
        // connection.
        device->hardwareRevision = c.revision;
        EXPECT_EQ(device->meetsHardwareRevision(), c.meets);
    }
    // Every other model meets it.
    const auto toven3 = simulatedModel<OrvixTOVEN3>("X71234");
    EXPECT_TRUE(toven3->meetsHardwareRevision());
}

TEST(Toven2Settings, overRawEthernetTheyAreReadButNeverWritten)
{
    // The same steps run over both transports, so every expectation below is either `ethernet` or
    // its opposite.
    for (const bool ethernet : {true, false}) {
        SCOPED_TRACE(ethernet ? "raw Ethernet" : "USB");
        const auto device = simulatedModel<OrvixTOVEN2>(
            "X61234", [](device_profile& profile) { profile.settings.assign(936, 0); }, ethernet);
        EXPECT_EQ(device->settings->readOnly, ethernet);
        ASSERT_TRUE(device->com->open());
        // Reading works in both cases; only the write that follows depends on the transport.
        ASSERT_TRUE(device->settings->refresh());
        EXPECT_EQ(device->settings->apply(true), !ethernet);
        const auto traffic = test::hostTrafficWithoutBeats(simulatorOf(*device));
        // rfind with start position 0 can match only at the beginning, so this asks whether a
        // packet starts with A4, whatever payload follows it.
        const bool wrote = std::any_of(traffic.begin(), traffic.end(),
                                       [](const std::string& packet) { return packet.rfind("A4", 0) == 0; });
        EXPECT_EQ(wrote, !ethernet);
        if (ethernet) {
            EXPECT_EQ(test::lastError(), APIEvent::Type::SettingsReadOnly);
        }
        device->com->close();
    }
}

// ---- Morvane loggers: versions from the legacy list ----

TEST(MorvaneVersions, withoutComponentVersionsTheLegacyListNamesTheChips)
{
    // With one or two entries, entry 0 belongs to the main chip. From three entries on, entry 1 is
    // the main chip and entry 2 the USB ZCHIP, so {1.1, 16.2, 14.0} gives 16.2 and 14.0 while 1.1
    // is dropped. An entry without a value gives no report, and the entries after it keep their
    // places.
    const struct {
        const char* name;
        Versions versions;
        std::vector<std::pair<uint8_t, DeviceAppVersion>> expected; // ZCHIP is the model's main chip
    } cases[] = {
        {"empty", {}, {}},
        {"one", {DeviceAppVersion{16, 2}}, {{0, {16, 2}}}},
        {"two: entry 0", {DeviceAppVersion{16, 2}, DeviceAppVersion{9, 9}}, {{0, {16, 2}}}},
        {"three: entries 1 and 2",
         {DeviceAppVersion{1, 1}, DeviceAppVersion{16, 2}, DeviceAppVersion{14, 0}},
         {{0, {16, 2}}, {0x58, {14, 0}}}},
        {"four: the fourth ignored",
         {DeviceAppVersion{1, 1}, std::nullopt, DeviceAppVersion{14, 0}, DeviceAppVersion{7, 7}},
         {{0x58, {14, 0}}}},
        {"an empty entry", {std::nullopt}, {}},
    };
    const auto morvane = simulatedModel<TeskMorvane>("Q91234");
    const auto morvane2 = simulatedModel<TeskMorvane2>("Z51234");
    // The pairs hold plain pointers; the two devices stay owned by the variables above for the
    // whole loop.
    for (const auto& [device, mainChip] :
         {std::pair<Device*, uint8_t>{morvane.get(), 0x59}, std::pair<Device*, uint8_t>{morvane2.get(), 0x83}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + device->getProductName());
            // The legacy list is set directly and the connection is never opened, so the reports
            // can come only from this list.
            device->versions = c.versions;
            Reports expected;
            for (const auto& [chip, version] : c.expected) {
                // Chip 0 in the table is a placeholder for the main chip, which lets one table
                // serve both models: it becomes 0x59 on the Morvane and 0x83 on the Morvane 2.
                const uint8_t id = chip == 0 ? mainChip : chip;
                expected.push_back({id, id == 0x58 ? "USB ZCHIP" : "ZCHIP", version.major, version.minor});
            }
            EXPECT_EQ(device->getComponentVersions(false), expected);
        }
    }
}

// ---- Tesk-Morvane: its pipeline ----

std::vector<std::string> phaseKinds(const BootloaderPipeline& pipeline)
{
    // Turns each phase into a short text, in pipeline order, so that a whole pipeline can be
    // compared with a list of strings. Chips are printed in decimal: 0x58 reads 88, 0x59 reads 89,
    // 0x61 reads 97 and 0x83 reads 131.
    std::vector<std::string> kinds;
    for (const auto& phase : pipeline.phases) {
        std::string kind;
        switch (phase->getType()) {
        case BootloaderPhase::Type::Flash: {
            // The type tag checked by the switch is what makes this cast and the two below valid;
            // static_cast itself checks nothing.
            const auto& flash = static_cast<const FlashPhase&>(*phase);
            kind = "Flash " + std::to_string(flash.chip) + " " + std::to_string(flash.programmingType) +
                   (flash.option1 ? " A" : "") + (flash.option2 ? " B" : "");
            break;
        }
        case BootloaderPhase::Type::EnterApplication:
            kind = "EnterApplication " + std::to_string(static_cast<const EnterApplicationPhase&>(*phase).chip);
            break;
        case BootloaderPhase::Type::Wait:
            kind = "Wait " + std::to_string(static_cast<const WaitPhase&>(*phase).milliseconds);
            break;
        case BootloaderPhase::Type::Reconnect:
            kind = "Reconnect";
            break;
        // An unexpected phase still yields an entry, so it shows up as a mismatch instead of
        // vanishing from the list.
        default:
            kind = "other";
        }
        kinds.push_back(kind);
    }
    return kinds;
}

TEST(MorvanePipeline, olderFirmwareIsFlashedThroughTheChipTheTransportReaches)
{
    for (const bool ethernet : {true, false}) {
        // Without component versions the model cannot tell which chips it has, so the transport
        // alone picks the one chip that is both flashed and started.
        const auto device = simulatedModel<TeskMorvane>(
            "Q91234", [](device_profile& profile) { profile.components.clear(); }, ethernet);
        const std::string chip = ethernet ? "89" : "88"; // 0x59 over raw Ethernet, else 0x58
        EXPECT_EQ(phaseKinds(device->getBootloader()),
                  (std::vector<std::string>{"Flash " + chip + " 0 A B", "EnterApplication " + chip, "Wait 3000",
                                            "Reconnect"}));
    }
}

TEST(MorvanePipeline, recentFirmwareIsFlashedChipByChipAsTheDeviceReportsThem)
{
    // Versions hold the major number in the high byte: 0x1001 is 16.1 and 0x0D09 is 13.9. A ZCHIP
    // above 16.0, or a USB ZCHIP from 14.0 when it is alone, selects programming type 4; otherwise
    // the transport decides and the type is 0. In the first case 0x58 is reported first, yet 89 is
    // flashed first. Option A goes to the first flashed chip only, the one that is started
    // afterwards.
    const struct {
        const char* name;
        std::vector<Component> components;
        std::vector<std::string> expected;
    } cases[] = {
        {"ZCHIP 16.1",
         {{true, 0, 0, 0x58, 0x0E00}, {true, 0, 0, 0x59, 0x1001}},
         {"Flash 89 4 A B", "Flash 88 4 B", "EnterApplication 89", "Wait 3000", "Reconnect"}},
        {"ZCHIP 17.0",
         {{true, 0, 0, 0x59, 0x1100}},
         {"Flash 89 4 A B", "EnterApplication 89", "Wait 3000", "Reconnect"}},
        {"ZCHIP 16.0: by transport",
         {{true, 0, 0, 0x59, 0x1000}, {true, 0, 0, 0x58, 0x0E00}},
         {"Flash 88 0 A B", "EnterApplication 88", "Wait 3000", "Reconnect"}},
        {"USB ZCHIP 14.0 alone",
         {{true, 0, 0, 0x58, 0x0E00}},
         {"Flash 88 4 A B", "EnterApplication 88", "Wait 3000", "Reconnect"}},
        {"USB ZCHIP 13.9 alone: by transport",
         {{true, 0, 0, 0x58, 0x0D09}},
         {"Flash 88 0 A B", "EnterApplication 88", "Wait 3000", "Reconnect"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto device =
            simulatedModel<TeskMorvane>("Q91234", [&](device_profile& profile) { profile.components = c.components; });
        ASSERT_TRUE(device->com->open());
        ASSERT_TRUE(refreshedVersions(*device)); // as opening the device does
        EXPECT_EQ(phaseKinds(device->getBootloader()), c.expected);
        device->com->close();
    }
}

// ---- Tesk-Morvane 2: variant and pipeline from the component versions ----

TEST(Morvane2Variant, theZchipEntryPicksTheVariant)
{
    // The third field of the first valid 0x83 entry picks the variant: 0 and 1 are taken as they
    // are, anything higher becomes 2, and so does a list without such an entry. In the last case
    // the invalid entry is skipped, the next one gives 1, and the third is no longer considered.
    const struct {
        const char* name;
        std::vector<Component> components;
        int32_t variant;
    } cases[] = {
        {"T1S CAN", {{true, 0x11, 1, 0x83, 0x0102}}, 1},
        {"T1S LIN", {{true, 0x11, 0, 0x83, 0x0102}}, 0},
        {"byte 2", {{true, 0x11, 2, 0x83, 0x0102}}, 2},
        {"byte above 2", {{true, 0x11, 3, 0x83, 0x0102}}, 2},
        {"no ZCHIP entry", {{true, 0x11, 1, 0x58, 0x0102}}, 2},
        {"the first valid entry", {{false, 0, 0, 0x83, 0}, {true, 0, 1, 0x83, 1}, {true, 0, 0, 0x83, 1}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto device =
            simulatedModel<TeskMorvane2>("Z51234", [&](device_profile& profile) { profile.components = c.components; });
        ASSERT_TRUE(device->com->open());
        ASSERT_TRUE(refreshedVersions(*device));
        device->getComponentVersions(false);
        EXPECT_EQ(device->variant, c.variant);
        device->com->close();
    }
}

TEST(Morvane2Variant, aChosenVariantIsKeptAndTheRawEntriesStayReachable)
{
    const auto device = simulatedModel<TeskMorvane2>("Z51234", [](device_profile& profile) {
        profile.components = {{true, 0x5A, 0, 0x83, 0x0102}};
    });
    // The entry above carries 0 and would select variant 0. Because the variant is already set,
    // the query leaves it at 1, and the image name follows the kept value.
    device->variant = 1;
    ASSERT_TRUE(device->com->open());
    ASSERT_TRUE(refreshedVersions(*device));
    EXPECT_EQ(device->getComponentVersions(false), (Reports{{0x83, "ZCHIP", 1, 2}}));
    EXPECT_EQ(device->variant, 1);
    EXPECT_EQ(device->getChipInfo().front().imageName, std::string("TeskMorvane2_T1S_CAN_SW_bin"));
    // The bootloader's target byte, right after the validity flag.
    ASSERT_EQ(device->componentVersions.size(), 1u);
    EXPECT_EQ(device->componentVersions[0].extraByte, 0x5A);
    device->com->close();
}

TEST(Morvane2Pipeline, flashesEveryReportedChipAndStartsTheZchip)
{
    // The flash order is fixed and not the reported one: 0x61, 0x58, 0x83 are reported, but 131,
    // 88, 97 are flashed. The chip flashed first gets option A and is the one started. With
    // neither ZCHIP nor USB ZCHIP there is nothing to start, so the pipeline stays empty even
    // though 0x61 was reported.
    const struct {
        const char* name;
        std::vector<Component> components;
        std::vector<std::string> expected;
    } cases[] = {
        {"ZCHIP, USB ZCHIP and an SFP module",
         {{true, 0, 0, 0x61, 0x0100}, {true, 0, 0, 0x58, 0x0E00}, {true, 0, 0, 0x83, 0x0102}},
         {"Flash 131 4 A B", "Flash 88 4 B", "Flash 97 4 B", "EnterApplication 131", "Wait 3000", "Reconnect"}},
        {"USB ZCHIP only",
         {{true, 0, 0, 0x58, 0x0E00}},
         {"Flash 88 4 A B", "EnterApplication 88", "Wait 3000", "Reconnect"}},
        {"neither", {{true, 0, 0, 0x61, 0x0100}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto device =
            simulatedModel<TeskMorvane2>("Z51234", [&](device_profile& profile) { profile.components = c.components; });
        ASSERT_TRUE(device->com->open());
        ASSERT_TRUE(refreshedVersions(*device));
        const auto pipeline = device->getBootloader();
        EXPECT_EQ(phaseKinds(pipeline), c.expected);
        EXPECT_TRUE(pipeline.settings.empty());
        device->com->close();
    }
}

// ---- Tesk-wBMS: the variant is the radio's firmware version ----

TEST(WbmsVariant, aKnownRadioVersionBecomesTheVariant)
{
    // The full 32-bit version must match: 0x02010047 is known and becomes the variant, while
    // 0x02010048, one higher, gives 0.
    const struct {
        uint32_t version;
        int32_t variant;
    } cases[] = {{0x02010047, 0x02010047}, {0x02010048, 0}, {0x0303001B, 0x0303001B}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const auto device = simulatedModel<TeskwBMS>("J81234", [&](device_profile& profile) {
            profile.components = {{true, 0, 0, 0x77, c.version}};
        });
        ASSERT_TRUE(device->com->open());
        ASSERT_TRUE(refreshedVersions(*device));
        device->getComponentVersions(false);
        EXPECT_EQ(device->variant, c.variant);
        // Variant 0 leaves the chip list empty, so there is nothing to flash for an unknown radio
        // version.
        EXPECT_EQ(device->getChipInfo().size(), c.variant == 0 ? 0u : 1u);
        device->com->close();
    }
}

} // namespace
} // namespace zarorv
