/*
 * Pins down when readRegister sends, repeats, accepts a reply and gives up, on a clock that the
 * test steps by hand. Where the order of events matters, the read runs on a second thread while
 * the test thread injects device messages or advances the clock. After such a step nextWait lets
 * the read handle it and go back to sleep, so no step overtakes another. The simulated device is
 * silent in those tests, so only injected messages can answer.
 */
#include "devsim/wire/device_packet.hpp"
#include "tests/zarorv/flexray/flexray_sim.hpp"

#include <future>

namespace zarorv {
namespace {

using namespace test;
using FlexRay::ERAYRegister;
using zar::devsim::byte_vector;
using zar::test_support::eventually;

byte_vector controlReply(byte_vector payload)
{
    // 243 is 0xF3, the FlexRay control command. The payload starts with the controller index and
    // the opcode, and register values follow with the low byte first.
    return zar::devsim::long_packet(243, payload);
}

byte_vector otherMessage()
{
    return zar::devsim::device_packet(zar::devsim::command_network, byte_vector{0x42});
}

// Lets the read go on until its next wait has begun.
void nextWait(FlexRaySim& sim, int& seen)
{
    // `seen` carries the wait count from one call to the next, so every call needs a wait begun
    // after the previous one returned.
    ASSERT_TRUE(eventually([&] { return sim.clock->waits > seen; }));
    seen = sim.clock->waits;
}

TEST(FlexRayRead, aLimitOf20msSendsNothing)
{
    FlexRaySim sim;
    // No request goes out in the last 20 ms of the limit, so a limit of 20 ms leaves no room for
    // even the first, while 21 ms does.
    EXPECT_EQ(sim.controller().readRegister(ERAYRegister::ENDN, 20ms), std::make_pair(false, 0u));
    EXPECT_EQ(sim.requestsSeen(), 0u);
}

TEST(FlexRayRead, a21msLimitSendsOneRequestAndReadsTheValue)
{
    FlexRaySim sim;
    EXPECT_EQ(sim.controller().readRegister(ERAYRegister::ENDN, 21ms), std::make_pair(true, 0x87654321u));
    EXPECT_EQ(sim.requestsSeen(), 1u);
}

TEST(FlexRayRead, repeatsAtMostEvery40msAndNeverInTheLast20ms)
{
    FlexRaySim sim;
    sim.simulator().set_faults({.silent = true});
    int seen = 0;
    auto read =
        std::async(std::launch::async, [&] { return sim.controller().readRegister(ERAYRegister::CCSV, 100ms); });
    nextWait(sim, seen); // t=0: the first request went out

    sim.simulator().device_sends(otherMessage()); // t=0: too soon to repeat
    nextWait(sim, seen);
    sim.clock->advance(40ms);
    nextWait(sim, seen);
    sim.simulator().device_sends(otherMessage()); // t=40: repeats
    nextWait(sim, seen);
    sim.clock->advance(25ms);
    nextWait(sim, seen);
    sim.simulator().device_sends(otherMessage()); // t=65: 25 ms after the last
    nextWait(sim, seen);
    sim.clock->advance(20ms);
    nextWait(sim, seen);
    sim.simulator().device_sends(otherMessage()); // t=85: only 15 ms left
    nextWait(sim, seen);
    sim.clock->advance(15ms);

    EXPECT_EQ(read.get(), std::make_pair(false, 0u));
    // One request at t=0 and one at t=40. At t=85 the last one is 45 ms old, but the end at t=100
    // is too near.
    EXPECT_EQ(sim.requestsSeen(), 2u);
}

TEST(FlexRayRead, ignoresRepliesForAnotherControllerOrOpcode)
{
    FlexRaySim sim;
    sim.simulator().set_faults({.silent = true});
    int seen = 0;
    auto read =
        std::async(std::launch::async, [&] { return sim.controller().readRegister(ERAYRegister::CCSV, 1000ms); });
    nextWait(sim, seen);
    sim.simulator().device_sends(controlReply({0x01, 0x01, 0x11, 0x11, 0x11, 0x11})); // controller 1
    nextWait(sim, seen);
    byte_vector status{0x00, 0x04};
    status.resize(2 + 8 * 4, 0x22);
    sim.simulator().device_sends(controlReply(status)); // opcode 4
    nextWait(sim, seen);
    // A zero wait only polls: after both foreign replies the read must still be running.
    EXPECT_EQ(read.wait_for(0s), std::future_status::timeout);
    sim.simulator().device_sends(controlReply({0x00, 0x01, 0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(read.get(), std::make_pair(true, 0x12345678u));
}

TEST(FlexRayRead, failsWhenTheRequestCannotBeSent)
{
    FlexRaySim sim;
    sim.device->com->close();
    EXPECT_EQ(sim.controller().readRegister(ERAYRegister::CCSV, 100ms), std::make_pair(false, 0u));
    // Opened again so that the destructor of FlexRaySim finds a link to close.
    EXPECT_TRUE(sim.device->com->open());
}

} // namespace
} // namespace zarorv
