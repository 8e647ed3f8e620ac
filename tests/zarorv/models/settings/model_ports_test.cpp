/*
 * Checks at fixed byte positions how single models encode switch ports, link modes, PHY roles,
 * network-enable bits and miscellaneous I/O. The Loaded fixture starts each test with a zeroed
 * block of the full structure size. Setters change workingBlock and getters read deviceBlock, so a
 * round trip needs readBack() between the two. Refusals are checked twice: by the events they
 * leave in the recorder, and by a workingBlock that has not changed.
 */
#include "tests/zarorv/device/settings_test_device.hpp"
#include "zarorv/models/settings/orvix_salk2_settings.hpp"
#include "zarorv/models/settings/orvix_toven3_settings.hpp"
#include "zarorv/models/settings/tesk_kelder3_settings.hpp"
#include "zarorv/models/settings/tesk_morvane2_settings.hpp"
#include "zarorv/models/settings/tesk_norrel_settings.hpp"
#include "zarorv/models/settings/tesk_sennet2_settings.hpp"
#include "zarorv/models/settings/tesk_sennet_settings.hpp"
#include "zarorv/util/wire_bytes.hpp"

#include <gtest/gtest.h>

namespace zarorv::test {
namespace {

using NetID = Network::NetID;
using LinkMode = IDeviceSettings::LinkMode;
using PhyRole = IDeviceSettings::PhyRole;
using Type = APIEvent::Type;
using Events = std::vector<ReportRecorder::Entry>;

// One refusal leaves one event, so tests with several refusals expect this error repeated as many
// times.
const Events outOfRange{error(Type::ParameterOutOfRange)};

// Fixture for one settings class. The device is declared before the settings because they are
// constructed with it and have to be destroyed first.
template <class Settings>
class Loaded : public ::testing::Test {
protected:
    // The body runs once the members exist, so the structure size can be taken from the settings.
    // Both blocks start out equal, which lets tests show that nothing was written by comparing
    // them.
    Loaded() { loadBlock(settings, std::vector<uint8_t>(settings.structSize, 0)); }

    Events events() { return device.recorder.take(); }
    // What a read of the block as it is now being edited would give.
    void readBack() { settings.deviceBlock = settings.workingBlock; }

    SettingsTestDevice device;
    Settings settings{device};
};

// ---- Switch ports of the Norrel: mode at 288, enabled at 306, speed at 324, one byte per port.

using SwitchPorts = Loaded<TeskNorrelSettings>;

// Port 17 is the last one: its bytes are 288 + 17 = 305, 306 + 17 = 323 and 324 + 17 = 341. Port 0
// at 324 checks the other end of the speed array.
TEST_F(SwitchPorts, StoreEachPortInItsByte)
{
    ASSERT_TRUE(settings.setSwitchPortModeFor(17, PhyRole::Slave));
    ASSERT_TRUE(settings.setSwitchPortEnabledFor(17, true));
    ASSERT_TRUE(settings.setSwitchPortSpeedFor(17, LinkMode::Speed10G));
    ASSERT_TRUE(settings.setSwitchPortSpeedFor(0, LinkMode::Speed1000FullDuplex));
    EXPECT_EQ(settings.workingBlock[305], 2);
    EXPECT_EQ(settings.workingBlock[323], 1);
    EXPECT_EQ(settings.workingBlock[341], 2);
    EXPECT_EQ(settings.workingBlock[324], 1);
    // Until the edited block is copied over, the getters would still see the zeros loaded at the
    // start.
    readBack();
    EXPECT_EQ(settings.getSwitchPortModeFor(17), PhyRole::Slave);
    EXPECT_EQ(settings.getSwitchPortEnabledFor(17), true);
    EXPECT_EQ(settings.getSwitchPortSpeedFor(17), LinkMode::Speed10G);
    // The neighbouring port must not have been switched on along with port 17.
    EXPECT_EQ(settings.getSwitchPortEnabledFor(16), false);
    EXPECT_TRUE(events().empty());
}

// Writing and reading are not mirror images. Auto-negotiation and 1000 full duplex both store 1,
// and a 1 reads back as 1000 full duplex, so auto-negotiation is lost on the way. Port 3 has its
// speed at 324 + 3 = 327.
TEST_F(SwitchPorts, MapSpeedsToTheirBytesAndBack)
{
    const std::pair<LinkMode, uint8_t> stored[] = {
        {LinkMode::AutoNegotiation, 1},
        {LinkMode::Speed1000FullDuplex, 1},
        {LinkMode::Speed100FullDuplex, 0},
        {LinkMode::Speed10G, 2},
    };
    for (const auto& [mode, byte] : stored) {
        ASSERT_TRUE(settings.setSwitchPortSpeedFor(3, mode));
        EXPECT_EQ(settings.workingBlock[327], byte);
    }
    const std::pair<uint8_t, LinkMode> read[] = {
        {0, LinkMode::Speed100FullDuplex}, {1, LinkMode::Speed1000FullDuplex}, {2, LinkMode::Speed10G}};
    for (const auto& [byte, mode] : read) {
        settings.deviceBlock[327] = byte;
        EXPECT_EQ(settings.getSwitchPortSpeedFor(3), mode);
    }
    EXPECT_TRUE(events().empty());
}

// A refused value must not be stored, and a stored 3 must not be turned into a mode. The speed
// byte of port 3 is 327 and its mode byte 288 + 3 = 291. Each of the four calls reports one error.
TEST_F(SwitchPorts, RefuseValuesWithoutAByteAndBytesWithoutAValue)
{
    EXPECT_FALSE(settings.setSwitchPortSpeedFor(3, LinkMode::Speed10HalfDuplex));
    EXPECT_FALSE(settings.setSwitchPortModeFor(3, static_cast<PhyRole>(3)));
    settings.deviceBlock[327] = 3;
    settings.deviceBlock[291] = 3;
    EXPECT_FALSE(settings.getSwitchPortSpeedFor(3));
    EXPECT_FALSE(settings.getSwitchPortModeFor(3));
    EXPECT_EQ(events(), Events(4, error(Type::ParameterOutOfRange)));
    EXPECT_EQ(settings.workingBlock, std::vector<uint8_t>(400, 0));
}

// The three arrays lie back to back with 18 bytes each, so the bound matters: the mode of port 18
// would land on 306, the enabled byte of port 0, and its enabled byte on 324, the speed of port 0.
TEST_F(SwitchPorts, StopAtPortSeventeen)
{
    EXPECT_FALSE(settings.setSwitchPortModeFor(18, PhyRole::Auto));
    EXPECT_FALSE(settings.setSwitchPortEnabledFor(18, true));
    EXPECT_FALSE(settings.setSwitchPortSpeedFor(18, LinkMode::Speed10G));
    EXPECT_FALSE(settings.getSwitchPortModeFor(18));
    EXPECT_FALSE(settings.getSwitchPortEnabledFor(18));
    EXPECT_FALSE(settings.getSwitchPortSpeedFor(18));
    EXPECT_EQ(events(), Events(6, error(Type::ParameterOutOfRange)));
    EXPECT_EQ(settings.workingBlock, std::vector<uint8_t>(400, 0));
}

TEST_F(SwitchPorts, AnswerQuietlyWithoutABlock)
{
    // The speed array ends at 342: a block one byte shorter lacks it.
    loadBlock(settings, std::vector<uint8_t>(341, 0));
    // Port 0's own byte at 324 is inside this block, yet the access fails: the array has to fit as
    // a whole. The mode array ends at 306 and so still answers.
    EXPECT_FALSE(settings.setSwitchPortSpeedFor(0, LinkMode::Speed10G));
    EXPECT_FALSE(settings.getSwitchPortSpeedFor(0));
    EXPECT_TRUE(settings.getSwitchPortModeFor(0));
    loadBlock(settings, {});
    EXPECT_FALSE(settings.setSwitchPortModeFor(0, PhyRole::Auto));
    EXPECT_FALSE(settings.getSwitchPortModeFor(0));
    // With no block at all, enabled reads as false, whereas mode has no value. Neither leaves an
    // event, nor does the refused setter.
    EXPECT_EQ(settings.getSwitchPortEnabledFor(0), false);
    EXPECT_TRUE(events().empty());
}

// ---- Ethernet link modes of the TOVEN 3 and SALK 2.

using EthernetLinkModes = Loaded<OrvixTOVEN3Settings>;

// A link mode with the two bytes that stand for it in an Ethernet record: the flags, and the speed
// in the byte after them.
struct EthernetEncoding {
    LinkMode mode;
    uint8_t flags; // bit 0 full duplex, bit 1 auto-negotiation
    uint8_t speed;
};

// Auto-negotiation also carries the full-duplex bit and the 1000 speed, so its flags are 0x03.
// Half-duplex gigabit has no row because the setter refuses it.
const EthernetEncoding ethernetEncodings[] = {
    {LinkMode::AutoNegotiation, 0x03, 2},    {LinkMode::Speed10HalfDuplex, 0x00, 0},
    {LinkMode::Speed10FullDuplex, 0x01, 0},  {LinkMode::Speed100HalfDuplex, 0x00, 1},
    {LinkMode::Speed100FullDuplex, 0x01, 1}, {LinkMode::Speed1000FullDuplex, 0x01, 2},
};

// The order is part of the check, as vectors compare element by element. A network without an
// Ethernet record on this model gets an empty list, not an error value.
TEST_F(EthernetLinkModes, ListTheSixModesInTheirOrder)
{
    const std::vector expected{LinkMode::AutoNegotiation,    LinkMode::Speed10FullDuplex,
                               LinkMode::Speed10HalfDuplex,  LinkMode::Speed100FullDuplex,
                               LinkMode::Speed100HalfDuplex, LinkMode::Speed1000FullDuplex};
    for (const NetID net : {NetID::ETHERNET_01, NetID::ETHERNET_02, NetID::ETHERNET_03})
        EXPECT_EQ(settings.getSupportedLinkModesFor(Network(net)), expected);
    EXPECT_TRUE(settings.getSupportedLinkModesFor(Network(NetID::AE_01)).empty());
}

TEST_F(EthernetLinkModes, WriteTheFlagsAndSpeedOfTheRecordAndReadThemBack)
{
    const Network ethernet03{NetID::ETHERNET_03};
    for (const EthernetEncoding& e : ethernetEncodings) {
        SCOPED_TRACE(static_cast<int>(e.mode));
        // Starts with both low bits the opposite of what is wanted, so the setter has to set and
        // clear them. For flags 0x01 the byte begins as 0xFE and must end as 0xFD, with the upper
        // six bits still set.
        settings.workingBlock[904] = static_cast<uint8_t>(0xFC | (e.flags ^ 0x03)); // other bits stay
        ASSERT_TRUE(settings.setLinkModeFor(ethernet03, e.mode));
        EXPECT_EQ(settings.workingBlock[904], 0xFC | e.flags);
        EXPECT_EQ(settings.workingBlock[905], e.speed);
        readBack();
        EXPECT_EQ(settings.getLinkModeFor(ethernet03), e.mode);
    }
    EXPECT_TRUE(events().empty());
}

TEST_F(EthernetLinkModes, DecodeHalfDuplexGigabitAndRefuseUnknownSpeeds)
{
    const Network ethernet01{NetID::ETHERNET_01};
    // The flags at 584 are still zero, so speed 2 decodes as 1000 half duplex, a mode the getter
    // knows although the supported list omits it.
    settings.deviceBlock[585] = 2;
    EXPECT_EQ(settings.getLinkModeFor(ethernet01), LinkMode::Speed1000HalfDuplex);
    settings.deviceBlock[585] = 3;
    EXPECT_FALSE(settings.getLinkModeFor(ethernet01));
    // The auto-negotiation bit is decisive: the unknown speed 3 is still in byte 585, yet the mode
    // is found. The single event comes from the read before.
    settings.deviceBlock[584] = 0x02;
    EXPECT_EQ(settings.getLinkModeFor(ethernet01), LinkMode::AutoNegotiation);
    EXPECT_EQ(events(), outOfRange);
}

// Half-duplex gigabit can be read but not set. Networks without an Ethernet record are refused in
// both directions.
TEST_F(EthernetLinkModes, RefuseModesAndNetworksNotListed)
{
    EXPECT_FALSE(settings.setLinkModeFor(Network(NetID::ETHERNET_01), LinkMode::Speed1000HalfDuplex));
    EXPECT_FALSE(settings.setLinkModeFor(Network(NetID::ETHERNET_01), LinkMode::Speed10G));
    EXPECT_FALSE(settings.setLinkModeFor(Network(NetID::AE_01), LinkMode::AutoNegotiation));
    EXPECT_FALSE(settings.getLinkModeFor(Network(NetID::DWCAN_01)));
    EXPECT_EQ(events(), Events(4, error(Type::ParameterOutOfRange)));
    EXPECT_EQ(settings.workingBlock, settings.deviceBlock);
}

// The same encoding at another model's offsets: flags at 608, speed at 609. ETHERNET_03, which the
// TOVEN 3 accepts, is refused here.
TEST(SalkLinkModes, UseTheEthernetRecordsOfTheModel)
{
    SettingsTestDevice device;
    OrvixSALK2Settings settings{device};
    loadBlock(settings, std::vector<uint8_t>(918, 0));
    ASSERT_TRUE(settings.setLinkModeFor(Network(NetID::ETHERNET_02), LinkMode::Speed100FullDuplex));
    EXPECT_EQ(settings.workingBlock[608], 0x01);
    EXPECT_EQ(settings.workingBlock[609], 1);
    EXPECT_FALSE(settings.setLinkModeFor(Network(NetID::ETHERNET_03), LinkMode::Speed100FullDuplex));
}

// ---- Kelder 3: automotive Ethernet link modes, PHY roles and network-enable bits.

using Kelder3 = Loaded<TeskKelder3Settings>;

TEST_F(Kelder3, ListsTheModesOfEachPort)
{
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(settings.getSupportedLinkModesFor(Network(NetID::ETHERNET_01)),
              (std::vector{LinkMode::AutoNegotiation, LinkMode::Speed10FullDuplex, LinkMode::Speed100FullDuplex,
                           LinkMode::Speed1000FullDuplex}));
    EXPECT_EQ(settings.getSupportedLinkModesFor(Network(NetID::AE_01)),
              (std::vector{LinkMode::AutoNegotiation, LinkMode::Speed100FullDuplex, LinkMode::Speed1000FullDuplex}));
    // AE_07 offers a single mode, and AE_08 below offers none.
    EXPECT_EQ(settings.getSupportedLinkModesFor(Network(NetID::AE_07)), std::vector{LinkMode::Speed10HalfDuplex});
    EXPECT_TRUE(settings.getSupportedLinkModesFor(Network(NetID::AE_08)).empty());
}

TEST_F(Kelder3, WritesTheAutomotivePortSpeedIntoBothRecords)
{
    // Speed bits 2-3 of the word at 398; flags at 368 and speed byte 369 of the Ethernet record.
    struct Case {
        LinkMode mode;
        uint8_t speedBits;
        uint8_t flags;
        uint8_t speed;
    };
    // One mode is stored in two places that have to agree. The speed bits are 3 for
    // auto-negotiation, 1 for 100 and 2 for 1000, shifted left by two. Since auto-negotiation
    // comes first, the next case also shows that its flag bit is cleared again, from 0x03 to 0x01.
    const Case cases[] = {
        {LinkMode::AutoNegotiation, 0x0C, 0x03, 2},
        {LinkMode::Speed100FullDuplex, 0x04, 0x01, 1},
        {LinkMode::Speed1000FullDuplex, 0x08, 0x01, 2},
    };
    const Network ae01{NetID::AE_01};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Bits 2-3 start clear and the rest set, so 100 full duplex must turn 0xF3 into 0xF7. The
        // second byte of the word holds a pattern that must survive.
        settings.workingBlock[398] = 0xF3;
        settings.workingBlock[399] = 0xAB;
        ASSERT_TRUE(settings.setLinkModeFor(ae01, c.mode));
        EXPECT_EQ(settings.workingBlock[398], 0xF3 | c.speedBits);
        EXPECT_EQ(settings.workingBlock[399], 0xAB);
        EXPECT_EQ(settings.workingBlock[368], c.flags);
        EXPECT_EQ(settings.workingBlock[369], c.speed);
        readBack();
        EXPECT_EQ(settings.getLinkModeFor(ae01), c.mode);
    }
    EXPECT_TRUE(events().empty());
}

TEST_F(Kelder3, ReadsTheAutomotivePortSpeed)
{
    const Network ae01{NetID::AE_01};
    // Speed bits of 3 mean auto-negotiation even though the Ethernet record's flags are zero.
    settings.deviceBlock[398] = 0x0C;
    EXPECT_EQ(settings.getLinkModeFor(ae01), LinkMode::AutoNegotiation);
    settings.deviceBlock[398] = 0x04;
    settings.deviceBlock[368] = 0x02; // auto-negotiation in the Ethernet record wins
    EXPECT_EQ(settings.getLinkModeFor(ae01), LinkMode::AutoNegotiation);
    // With the flag gone the speed bits decide. The result is full duplex although the record's
    // duplex bit is 0.
    settings.deviceBlock[368] = 0x00;
    EXPECT_EQ(settings.getLinkModeFor(ae01), LinkMode::Speed100FullDuplex);
    // Speed bits of 0 match no mode, so this read has no value and leaves the one event expected
    // below.
    settings.deviceBlock[398] = 0x00;
    EXPECT_FALSE(settings.getLinkModeFor(ae01));
    EXPECT_EQ(events(), outOfRange);
}

// The mode is fixed, so reading it works on a zeroed block. Setting that same mode succeeds
// without writing, and another mode is refused.
TEST_F(Kelder3, KeepsItsT1sPortsAtTenMegabitHalfDuplexWithoutStoringAnything)
{
    const Network ae04{NetID::AE_04};
    EXPECT_EQ(settings.getLinkModeFor(ae04), LinkMode::Speed10HalfDuplex);
    EXPECT_TRUE(settings.setLinkModeFor(ae04, LinkMode::Speed10HalfDuplex));
    EXPECT_FALSE(settings.setLinkModeFor(ae04, LinkMode::Speed100FullDuplex));
    EXPECT_EQ(events(), outOfRange);
    EXPECT_EQ(settings.workingBlock, settings.deviceBlock);
}

TEST_F(Kelder3, StoresThePhyRoleWithTheExtendedFlagsOfThePort)
{
    // Role in byte 384, extended flags in byte 382: bit 0 for a slave, bit 2 for automatic.
    struct Case {
        PhyRole role;
        uint8_t extendedFlags;
    };
    // Starting from 0xFF, master clears bits 0 and 2 (0xFA), slave clears bit 2 and keeps bit 0
    // (0xFB), and automatic leaves both set (0xFF).
    const Case cases[] = {{PhyRole::Master, 0xFA}, {PhyRole::Slave, 0xFB}, {PhyRole::Auto, 0xFF}};
    const Network ae01{NetID::AE_01};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.role));
        settings.workingBlock[382] = 0xFF;
        ASSERT_TRUE(settings.setPhyRoleFor(ae01, c.role));
        EXPECT_EQ(settings.workingBlock[384], static_cast<uint8_t>(c.role));
        EXPECT_EQ(settings.workingBlock[382], c.extendedFlags);
        readBack();
        EXPECT_EQ(settings.getPhyRoleFor(ae01), c.role);
    }
    // From zero, automatic sets bit 2 and nothing else. Together with the 0xFF case above this
    // shows that it leaves bit 0 as it finds it.
    settings.workingBlock[382] = 0x00;
    ASSERT_TRUE(settings.setPhyRoleFor(ae01, PhyRole::Auto));
    EXPECT_EQ(settings.workingBlock[382], 0x04);
    // An unknown stored role reads as automatic without an event, unlike an unknown speed, which
    // has no value and reports an error.
    settings.deviceBlock[384] = 7;
    EXPECT_EQ(settings.getPhyRoleFor(ae01), PhyRole::Auto);
    EXPECT_TRUE(events().empty());
}

// The role 3 is refused on a port that does have a PHY role. The other two calls use valid
// requests on ports without one.
TEST_F(Kelder3, RefusesRolesAndPortsWithoutAPhyRole)
{
    EXPECT_FALSE(settings.setPhyRoleFor(Network(NetID::AE_01), static_cast<PhyRole>(3)));
    EXPECT_FALSE(settings.setPhyRoleFor(Network(NetID::AE_02), PhyRole::Master));
    EXPECT_FALSE(settings.getPhyRoleFor(Network(NetID::ETHERNET_01)));
    EXPECT_EQ(events(), Events(3, error(Type::ParameterOutOfRange)));
    EXPECT_EQ(settings.workingBlock, settings.deviceBlock);
}

// The byte of the block that holds a network's enable bit, and the mask of that bit within the
// byte.
struct NetworkBitCase {
    NetID net;
    size_t byte;
    uint8_t mask;
};

template <class Settings>
void expectNetworkBits(std::initializer_list<NetworkBitCase> cases)
{
    SettingsTestDevice device;
    Settings settings{device};
    for (const NetworkBitCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.net));
        // Each case starts from zeros again, so a bit left by the previous case cannot spoil the
        // comparison of the whole block.
        loadBlock(settings, std::vector<uint8_t>(settings.structSize, 0));
        ASSERT_TRUE(settings.setNetworkBitFor(Network(c.net), true));
        // Expects the block to differ in this one byte, so a setter that touched anything else
        // would fail.
        auto expected = settings.deviceBlock;
        expected[c.byte] = c.mask;
        EXPECT_EQ(settings.workingBlock, expected);
        settings.deviceBlock = settings.workingBlock;
        EXPECT_EQ(settings.getNetworkBitFor(Network(c.net)), true);
        // The opposite direction: with each bit set, switching the network off must clear its own
        // bit and keep the other seven of the byte.
        settings.workingBlock.assign(settings.structSize, 0xFF);
        ASSERT_TRUE(settings.setNetworkBitFor(Network(c.net), false));
        // The complement is computed as an int, so it is cut back to a byte: for mask 0x20 that
        // gives 0xDF.
        EXPECT_EQ(settings.workingBlock[c.byte], static_cast<uint8_t>(~c.mask));
    }
    EXPECT_TRUE(device.recorder.take().empty());
}

// The mask is 1 shifted by the core index modulo 8: index 29 gives bit 5 (0x20), 36 and 60 give
// bit 4 (0x10), 86 gives bit 6 (0x40). The Sennet 2 keeps the words far apart, so its bytes cannot
// be found by one division from a common start.
TEST(NetworkBits, FollowTheCoreIndexAcrossTheWordsOfEachModel)
{
    // ETHERNET_01 is core index 29, AE_01 36, AE_07 42, ETHERNET_03 60, AE_16 (556) 86.
    expectNetworkBits<TeskSennet2Settings>({{NetID::ETHERNET_01, 185, 0x20},
                                            {NetID::AE_01, 320, 0x10},
                                            {NetID::ETHERNET_03, 769, 0x10},
                                            {NetID::AE_16, 824, 0x40}});
    // Here the bytes run on from 172: 29 / 8 = 3 gives 175, 42 / 8 = 5 gives 177 and 86 / 8 = 10
    // gives 182.
    expectNetworkBits<TeskKelder3Settings>(
        {{NetID::ETHERNET_01, 175, 0x20}, {NetID::AE_07, 177, 0x04}, {NetID::AE_16, 182, 0x40}});
    expectNetworkBits<TeskMorvane2Settings>({{NetID::AE_01, 1282, 0x10}, {NetID::AE_16, 1288, 0x40}});
}

// CAN and LIN networks have no bit reachable through these accessors. Both calls report an error,
// and nothing is written.
TEST_F(Kelder3, RefusesNetworkBitsOfOtherKindsOfNetwork)
{
    EXPECT_FALSE(settings.setNetworkBitFor(Network(NetID::DWCAN_01), true));
    EXPECT_FALSE(settings.getNetworkBitFor(Network(NetID::LIN_01)));
    EXPECT_EQ(events(), Events(2, error(Type::ParameterOutOfRange)));
    EXPECT_EQ(settings.workingBlock, settings.deviceBlock);
}

TEST_F(Kelder3, ReadsNoNetworkBitBeforeABlockHoldsIt)
{
    // By the layout above, AE_01 with index 36 has its bit in byte 176, which lies inside these
    // 179 bytes. The access is refused all the same, so holding that one byte is not enough. The
    // two calls leave one read error between them.
    loadBlock(settings, std::vector<uint8_t>(179, 0));
    EXPECT_FALSE(settings.getNetworkBitFor(Network(NetID::AE_01)));
    EXPECT_FALSE(settings.setNetworkBitFor(Network(NetID::AE_01), true));
    EXPECT_EQ(events(), Events{error(Type::SettingsReadError)});
}

// ---- Miscellaneous I/O of the Sennet: words at 432 (drive) and 440 (level), modes at 434.

using MiscIo = Loaded<TeskSennetSettings>;

TEST_F(MiscIo, DrivesALineOnAndOnlyLowersItsLevelOff)
{
    ASSERT_TRUE(settings.setMiscIOOutputFor(2, true));
    EXPECT_EQ(wire::loadU16(settings.workingBlock.data() + 432), 0x0002);
    EXPECT_EQ(wire::loadU16(settings.workingBlock.data() + 440), 0x0002);
    ASSERT_TRUE(settings.setMiscIOOutputFor(1, true));
    ASSERT_TRUE(settings.setMiscIOOutputFor(2, false));
    EXPECT_EQ(wire::loadU16(settings.workingBlock.data() + 432), 0x0003);
    EXPECT_EQ(wire::loadU16(settings.workingBlock.data() + 440), 0x0001);
    EXPECT_TRUE(events().empty());
}

TEST_F(MiscIo, PutsEachLinesModeInItsNibble)
{
    wire::storeU16(settings.workingBlock.data() + 434, 0xFFFF);
    ASSERT_TRUE(settings.setMiscIOModeFor(1, 2));
    EXPECT_EQ(wire::loadU16(settings.workingBlock.data() + 434), 0xF2FF);
    ASSERT_TRUE(settings.setMiscIOModeFor(2, 5));
    EXPECT_EQ(wire::loadU16(settings.workingBlock.data() + 434), 0x52FF);
}

// Lines are 1 and 2, and mode 6 is already too high. The second half fixes which refusal wins when
// several apply: not loaded comes before unavailable, unavailable before read-only, and read-only
// before a bad argument.
TEST_F(MiscIo, RefusesInOrder)
{
    EXPECT_FALSE(settings.setMiscIOModeFor(3, 1));
    EXPECT_FALSE(settings.setMiscIOModeFor(1, 6));
    EXPECT_FALSE(settings.setMiscIOOutputFor(0, true));
    EXPECT_EQ(events(), Events(3, error(Type::ParameterOutOfRange)));
    // The flags are added one after another and not reset, so each call meets the earlier
    // obstacles too and must report the newest one.
    settings.readOnly = true;
    EXPECT_FALSE(settings.setMiscIOOutputFor(3, true));
    settings.unavailable = true;
    EXPECT_FALSE(settings.setMiscIOOutputFor(3, true));
    settings.loaded = false;
    EXPECT_FALSE(settings.setMiscIOModeFor(3, 9));
    EXPECT_EQ(events(), (Events{error(Type::SettingsReadOnly), error(Type::SettingsNotAvailable),
                                error(Type::SettingsReadError)}));
    EXPECT_EQ(settings.workingBlock, settings.deviceBlock);
}

TEST_F(MiscIo, ReportsAMissingBlockAsNotAvailable)
{
    // The level word at 440 needs 442 bytes, so output is refused with 441, while the mode word at
    // 434 still fits.
    loadBlock(settings, std::vector<uint8_t>(441, 0));
    EXPECT_FALSE(settings.setMiscIOOutputFor(1, true));
    EXPECT_TRUE(settings.setMiscIOModeFor(1, 1));
    // An empty block still counts as loaded, so the event is the one for a missing setting and not
    // a read error.
    loadBlock(settings, {});
    EXPECT_FALSE(settings.setMiscIOModeFor(1, 1));
    EXPECT_EQ(events(), Events(2, error(Type::SettingNotAvailable)));
}

} // namespace
} // namespace zarorv::test
