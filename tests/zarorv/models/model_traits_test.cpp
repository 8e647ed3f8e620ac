/*
 * Checks the fixed answers of 40 models, such as script addresses, disk count and packet options,
 * on devices built from a serial but not opened. The main test walks traitsRows and compares the
 * device's getters and the settings of its packetizer, encoder and decoder with the row. The other
 * tests cover what a constant row cannot show: an answer that changes with reported component
 * versions, the encoder acting on its CAN FD option, and padding that depends on the transport.
 */
#include "tests/support/device/model_records.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/device/device_test_support.hpp"
#include "zarorv/messages/can_message.hpp"
#include "zarorv/models/model_catalogue.hpp"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zarorv {
namespace {

using zar::test_support::ethernetRecordFor;
using zar::test_support::recordFor;

// Shortens the table's cells. An empty optional is different from one that holds 0, so none and 0
// in an address column are separate answers.
constexpr std::nullopt_t none = std::nullopt;

// One model's constant answers as a user of the library sees them.
struct TraitsRow {
    const char* serial;
    // No value means the model gives no flash address. Where there is a value it is compared
    // exactly, for example 0x800 for 50000 against 0x240000 for X61234.
    std::optional<uint64_t> scriptFlash;
    // Here 0 is a real answer and occurs in rows right beside none: X71234 has no flash address
    // but an SD address of 0, while U81234 has neither.
    std::optional<uint64_t> scriptSD;
    bool scriptErase;
    // True in the same five rows that have two disks: X71234, X91234, X51234, J71234 and W91234.
    bool liveData;
    size_t disks;
    // True for models that support component versions before the device has reported any. For the
    // others the answer is false until then, which a separate test below covers.
    bool alwaysComponentVersions;
    bool externalPower;
    bool macAddresses;
    // In this table it is the opposite of align16bit and goes with the timestamp resolution: rows
    // without checksum have no alignment and 10, the rest have alignment and 25. Lusk 2 and Lusk
    // 2ZL fall on different sides although they share a product name.
    bool disableChecksum;
    // The answer for a device built with recordFor. Over raw Ethernet some models differ, as the
    // last test shows.
    bool align16bit;
    bool canFd;
    bool ethPhy;
    uint16_t timestampResolution;
};

// Filled by position. Seven bool columns in a row follow the disk count, so two swapped values
// still compile, and a forgotten last value would become 0; the heading line and its alignment are
// the guide when editing.
const std::vector<TraitsRow> traitsRows = {
    // serial    flash      SD    erase  live   disk cv     power  MAC    nocheck align  canfd  ethphy ts
    {"50000", 0x800, 0, false, false, 0, false, true, false, false, true, false, false, 25},       // TOVEN
    {"X61234", 0x240000, 0, true, false, 1, false, true, true, false, true, true, false, 25},      // TOVEN 2
    {"X71234", none, 0, true, true, 2, false, true, true, false, true, true, false, 25},           // TOVEN 3
    {"X91234", none, 0, true, true, 2, false, true, true, false, true, true, false, 25},           // TOVEN 3 FlexRay
    {"X51234", none, 0, true, true, 2, false, true, true, false, true, true, false, 25},           // TOVEN 3 T1S/LIN
    {"J71234", 0x2100000, 0, true, true, 2, false, true, true, false, true, true, false, 25},      // SALK 2
    {"W91234", 0x2100000, 0, false, true, 2, false, true, true, false, true, true, false, 25},     // Tramel
    {"401234", none, 0, false, false, 0, true, true, false, false, true, false, false, 25},        // QUIM
    {"301234", none, 0, false, false, 0, true, true, false, false, true, false, false, 25},        // KRILON
    {"W61234", 0x100000, 0, true, false, 0, false, false, false, false, true, false, false, 25},   // OBD2 PRO
    {"W81234", 0x100000, 0, false, false, 0, false, false, false, false, true, false, false, 25},  // OBD2 SIM
    {"W51234", 0x100000, 0, true, false, 0, false, false, false, false, true, true, false, 25},    // EtherPLOVET
    {"J91234", 0xF00000, none, false, false, 0, false, true, true, true, false, true, false, 10},  // A2B
    {"K50300", 0x2000000, none, false, false, 0, false, true, true, true, false, true, true, 10},  // Kelder 2
    {"K61234", 0x2000000, none, false, false, 0, false, true, true, true, false, true, true, 10},  // Kelder 3
    {"K81234", 0xE00000, 0, true, false, 1, true, true, false, false, true, true, false, 25},      // Norrel
    {"K91234", 0xE00000, 0, true, false, 1, true, true, false, false, true, true, false, 25},      // NorrelXL
    {"Q51234", 0x800, 0, false, false, 1, false, true, true, true, false, true, false, 10},        // Sennet
    {"Q71234", 0x5C00000, 0, false, false, 0, false, true, true, true, false, true, true, 10},     // Sennet 2
    {"U81234", none, none, false, false, 0, false, true, true, false, true, false, true, 25},      // Dunmor
    {"Q91234", 0x800, 0, false, false, 1, false, true, true, true, false, true, true, 10},         // Morvane
    {"Z51234", 0x800, 0, false, false, 1, false, true, true, true, false, true, true, 10},         // Morvane 2
    {"Z91234", 0x100000, 0, true, false, 0, false, false, false, false, true, true, true, 25},     // Hadrel
    {"Q81234", 0x800, 0, false, false, 0, false, true, true, true, false, true, false, 10},        // Tebel
    {"U51234", none, none, false, false, 0, false, false, true, true, false, false, true, 10},     // Lusk 2
    {"U61234", none, none, false, false, 0, false, false, true, false, true, false, true, 25},     // Lusk 2ZL
    {"U71234", none, none, false, false, 0, false, true, true, false, true, false, true, 25},      // Lusk 3
    {"U91234", 0x100000, 0, true, false, 0, false, false, false, false, true, false, true, 25},    // Lusk Duo
    {"K71234", 0x2000000, none, false, false, 0, false, true, true, true, false, false, true, 10}, // Lusk T1S
    {"N71234", 0x100000, 0, true, false, 0, false, false, true, false, true, true, true, 25},      // Quarn
    {"J51234", 0xE00000, none, false, false, 0, false, true, false, true, false, true, false, 10}, // Ulver 2
    {"J61234", 0x800, 0, false, false, 0, false, false, true, true, false, false, true, 10},       // Brannock
    {"J81234", 0x100000, 0, true, false, 0, false, true, true, false, true, false, false, 25},     // wBMS
    {"80000", 0x100000, 0, false, false, 0, false, false, false, false, true, false, false, 25},   // Brelo 3
    {"Y51234", 0x100000, 0, false, false, 0, false, false, false, false, true, false, false, 25},  // Brelo 4-1
    {"Y81234", 0x100000, 0, true, false, 0, false, false, false, false, true, true, false, 25},    // Brelo 4-2
    {"Y71234", 0x100000, 0, true, false, 0, false, false, false, false, true, true, false, 25},    // Brelo 4-2EL
    {"Z81234", 0x100000, 0, true, false, 0, false, false, false, false, true, true, false, 25},    // Brelo 4-4
    {"H91234", 0x100000, 0, true, false, 0, false, false, false, false, true, true, false, 25},    // Brelo 4 Ind.
    {"N61234", 0x10000, 0, true, false, 0, false, false, false, false, true, false, false, 25},    // Marlo
};

// Throws instead of asserting because ASSERT macros return without a value and so cannot be used
// in a function that returns one. GoogleTest reports the exception as a failure with the serial in
// its message, and callers can use the result without a null check.
std::shared_ptr<Device> builtDevice(const std::string& serial)
{
    auto device = makeModelDevice(recordFor(serial));
    if (!device)
        throw std::runtime_error("no model for " + serial);
    return device;
}

TEST(ModelTraits, everyModelAnswersItsRowThroughTheBuiltDevice)
{
    // Catches a row lost in editing; raise it together with a new row.
    ASSERT_EQ(traitsRows.size(), 40u);
    for (const auto& row : traitsRows) {
        SCOPED_TRACE(row.serial);
        const auto device = builtDevice(row.serial);
        EXPECT_EQ(device->getScriptStartAddressFlash(), row.scriptFlash);
        EXPECT_EQ(device->getScriptStartAddressSD(), row.scriptSD);
        EXPECT_EQ(device->requiresScriptErase(), row.scriptErase);
        EXPECT_EQ(device->supportsLiveData(), row.liveData);
        EXPECT_EQ(device->getDiskCount(), row.disks);
        // Not yet opened, so nothing is known of its component versions.
        EXPECT_EQ(device->supportsComponentVersions(), row.alwaysComponentVersions);
        EXPECT_EQ(device->requiresExternalPower(), row.externalPower);
        EXPECT_EQ(device->supportsMACAddresses(), row.macAddresses);
        // An ASSERT among EXPECTs because the next lines dereference the packetizer. The other
        // mismatches are collected, so one run reports every wrong column of a row.
        ASSERT_NE(device->com->packetizer, nullptr);
        EXPECT_EQ(device->com->packetizer->disableChecksum, row.disableChecksum);
        EXPECT_EQ(device->com->packetizer->align16bit, row.align16bit);
        EXPECT_EQ(device->com->encoder->allowCanFd, row.canFd);
        EXPECT_EQ(device->com->encoder->allowEthPhy, row.ethPhy);
        EXPECT_EQ(device->com->decoder->timestampResolution, row.timestampResolution);
    }
}

TEST(ModelTraits, componentVersionsCountOnceTheDeviceReportedSome)
{
    const auto device = builtDevice("X71234");
    // Set directly, without a device exchange. The row for X71234 has alwaysComponentVersions
    // false, so the true below can only come from this single entry.
    device->componentVersions = {{true, 0, 0, 0x52, 0x0102, 0}};
    EXPECT_TRUE(device->supportsComponentVersions());
}

TEST(ModelTraits, onlyModelsThatAllowItGetCanFdFramesPastTheEncoder)
{
    // One model from each side of the canFd column in traitsRows.
    for (const auto& [serial, allowed] : {std::pair{"J91234", true}, std::pair{"Y51234", false}}) {
        SCOPED_TRACE(serial); // Tesk-A2B, Brelo 4-1
        const auto device = builtDevice(serial);
        auto frame = std::make_shared<CANMessage>();
        frame->network = Network(Network::NetID::DWCAN_01, true);
        frame->canFd = true;
        std::vector<uint8_t> out;
        // The last error is shared by the whole process, so a CANFDNotSupported left by an earlier
        // test or pass would otherwise be taken for this one.
        EventManager::GetInstance().add(APIEvent::Type::UnknownError, APIEvent::Severity::Error); // a mark
        device->com->encoder->encode(*device->com->packetizer, out, frame);
        // Compares two truth values: for Y51234 the error must be there, for J91234 it must not.
        // Whether encode otherwise succeeds is not examined.
        EXPECT_EQ(test::lastError() == APIEvent::Type::CANFDNotSupported, !allowed);
    }
}

// Read against the align16bit column of traitsRows: X61234, Y71234 and H91234 are true there and
// false here, while X71234 and Z51234 keep their value. The last two show that the transport
// changes the option for certain models rather than setting it one way for all.
TEST(ModelTraits, overRawEthernetOnlySomeModelsStopPaddingWhatTheySend)
{
    const struct {
        const char* serial;
        bool align16bit;
    } cases[] = {
        {"X61234", false}, // TOVEN 2
        {"Y71234", false}, // Brelo 4-2EL
        {"H91234", false}, // Brelo 4 Industrial
        {"X71234", true},  // TOVEN 3: padded over any transport
        {"Z51234", false}, // Morvane 2: never padded
    };
    for (const auto& c : cases) {
        // A new profile on each pass, so nothing from the previous model carries over.
        auto profile = zar::test_support::sample_profile();
        profile.serial = c.serial;
        const auto device = makeModelDevice(ethernetRecordFor(profile));
        ASSERT_NE(device, nullptr) << c.serial;
        EXPECT_EQ(device->com->packetizer->align16bit, c.align16bit) << c.serial;
        // A packetizer made later, as a reconnect does, is configured alike.
        EXPECT_EQ(device->com->makeConfiguredPacketizer()->align16bit, c.align16bit) << c.serial;
    }
}

} // namespace
} // namespace zarorv
