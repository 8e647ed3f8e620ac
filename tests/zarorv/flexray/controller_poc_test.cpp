/*
 * Drives a FlexRay controller through the E-Ray's protocol states on a simulated device, and
 * checks the state reached as well as the exact command numbers that went out. A test starts the
 * E-Ray in a chosen state, calls enterConfig, makeReady, start or halt, and then inspects a copy
 * of the E-Ray with its log of commands and writes. The extension tests do the same through the
 * online and offline hooks, which pass the call on to the controllers.
 */
#include "tests/zarorv/flexray/flexray_sim.hpp"

#include <string>

namespace zarorv {
namespace {

using namespace test;
using namespace zar::devsim;
using FlexRay::POCCommand;
using Commands = std::vector<std::uint8_t>;

constexpr std::uint16_t lck = 0x1C;
constexpr std::uint16_t succ1 = 0x80;

struct EnterConfigCase {
    std::string name;
    std::uint8_t from;
    Commands expected;
};

TEST(FlexRayPoc, enterConfigFreezesOnlyFromUnsettledStates)
{
    // Command 1 goes out twice even when the E-Ray is in config already. Only normal active needs
    // command 7 ahead of the pair.
    for (const auto& c : std::vector<EnterConfigCase>{{"default config", poc_default_config, {1, 1}},
                                                      {"ready", poc_ready, {1, 1}},
                                                      {"halt", poc_halt, {1, 1}},
                                                      {"config", poc_config, {1, 1}},
                                                      {"normal active", poc_normal_active, {7, 1, 1}}}) {
        SCOPED_TRACE(c.name);
        FlexRaySim sim(eray_setup{c.from});
        EXPECT_TRUE(sim.controller().enterConfig(2000ms));
        EXPECT_EQ(sim.eray().commands(), c.expected);
        EXPECT_EQ(sim.eray().state(), poc_config);
    }
}

TEST(FlexRayPoc, makeReadyUnlocksJustBeforeReadyAndAllowsColdstart)
{
    FlexRaySim sim;
    sim.controller().allowColdstart = true;
    EXPECT_TRUE(sim.controller().makeReady(2000ms));
    const auto eray = sim.eray();
    // 1, 1 enters config, 2 makes ready, and 9 follows only because allowColdstart is set.
    EXPECT_EQ(eray.commands(), (Commands{1, 1, 2, 9}));
    EXPECT_EQ(eray.state(), poc_ready);
    std::vector<eray_write> tail;
    // SUCC1 carries the command in its low four bits beside configuration bits, hence the mask.
    // Exactly three hits mean that the unlock pair was written once, in the order 0xCE, 0x31,
    // ahead of the ready command.
    for (const auto& write : eray.writes()) {
        if (write.address == lck || (write.address == succ1 && (write.value & 0x0F) == 2))
            tail.push_back(write);
    }
    ASSERT_EQ(tail.size(), 3u);
    EXPECT_EQ(tail[0], (eray_write{lck, 0xCE}));
    EXPECT_EQ(tail[1], (eray_write{lck, 0x31}));
    EXPECT_EQ(tail[2].address, succ1);
    EXPECT_EQ(eray.writes().back(), (eray_write{succ1, 9}));
}

TEST(FlexRayPoc, makeReadyFromReadySendsNothingMore)
{
    FlexRaySim sim(eray_setup{poc_ready});
    EXPECT_TRUE(sim.controller().makeReady(2000ms));
    // Holds only while no configuration is pending; a pending one sends even a ready E-Ray back
    // through config.
    EXPECT_TRUE(sim.eray().commands().empty());
}

TEST(FlexRayPoc, makeReadyRefusesAnERayWithTheWrongByteOrder)
{
    // 0x21436587 is the usual ENDN value 0x87654321 with its bytes reversed. The check comes
    // before any write, so the E-Ray stays untouched.
    FlexRaySim sim(eray_setup{poc_config, {}, 0x21436587});
    EXPECT_FALSE(sim.controller().makeReady(2000ms));
    EXPECT_TRUE(sim.eray().writes().empty());
}

TEST(FlexRayPoc, aRefusedCommandFails)
{
    // The second setup member lists the commands the E-Ray refuses, here 2, which is READY.
    FlexRaySim sim(eray_setup{poc_default_config, {2}});
    EXPECT_TRUE(sim.controller().sendPOCCommand(POCCommand::CONFIG, true, 2000ms));
    EXPECT_FALSE(sim.controller().sendPOCCommand(POCCommand::READY, true, 2000ms));
    EXPECT_FALSE(sim.controller().makeReady(2000ms));
    EXPECT_EQ(sim.eray().state(), poc_config);
}

TEST(FlexRayPoc, startWakesThenRunsWithoutAwaitingRun)
{
    FlexRaySim sim(eray_setup{poc_ready});
    sim.controller().wakeup = true;
    EXPECT_TRUE(sim.controller().start(2000ms));
    // The E-Ray is ready already, so only wakeup (3) and run (4) are sent.
    EXPECT_EQ(sim.eray().commands(), (Commands{3, 4}));
    EXPECT_EQ(sim.eray().state(), poc_normal_active);
}

TEST(FlexRayPoc, haltLeadsToHalt)
{
    FlexRaySim sim(eray_setup{poc_normal_active});
    EXPECT_TRUE(sim.controller().halt(50ms));
    EXPECT_EQ(sim.eray().state(), poc_halt);
}

TEST(FlexRayExtension, goingOfflineHaltsEveryController)
{
    FlexRaySim sim(eray_setup{poc_normal_active});
    sim.extension.onGoOffline();
    EXPECT_EQ(sim.eray(0).commands(), Commands{6});
    EXPECT_EQ(sim.eray(1).commands(), Commands{6});
}

TEST(FlexRayExtension, goingOnlineStartsOnlyTheMarkedControllers)
{
    FlexRaySim sim;
    sim.extension.onGoOnline();
    EXPECT_EQ(sim.requestsSeen(), 0u);

    sim.controller(1).startOnGoOnline = true;
    sim.extension.onGoOnline();
    EXPECT_TRUE(sim.eray(0).commands().empty());
    // Starting includes makeReady: config twice, ready, then run.
    EXPECT_EQ(sim.eray(1).commands(), (Commands{1, 1, 2, 4}));
    EXPECT_EQ(sim.eray(1).state(), poc_normal_active);
}

} // namespace
} // namespace zarorv
