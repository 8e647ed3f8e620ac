/*
 * Tests the carrier as a whole: its set-up on construction, the light that blinks in the
 * background, and slot selection through the switch at 0x70. A kapposfp_handle does its set-up in
 * the constructor and reports the outcome in initialised, so faults meant for the set-up are
 * injected before it is built and the others after. The light runs beside the test, so its codes
 * are awaited with eventually(). Tests that count transfers freeze the light to keep its writes
 * out of the record.
 */
#include "core/sfp/kapposfp_handle.hpp"
#include "devsim/sfp/sfp_model.hpp"
#include "tests/core/sfp/sfp_bridge_fixture.hpp"
#include "tests/support/eventually.hpp"

#include <optional>
#include <vector>

namespace zar::core {
namespace {

using bytes = std::vector<std::uint8_t>;
using test_support::eventually;

// Phases of 2 ms let the light go through many changes while eventually() polls, so both the lit
// and the dark code are seen.
constexpr kapposfp_handle::timing fast_blink{std::chrono::milliseconds(2), std::chrono::milliseconds(20)};
// A blink so slow that the light holds its first, dark, phase for the whole test.
constexpr kapposfp_handle::timing frozen_blink{std::chrono::hours(1), std::chrono::milliseconds(20)};

// The model lookup is dereferenced without a check, so the name must be one that find_sfp_model
// knows.
std::shared_ptr<devsim::simulated_sfp_module> module_of(const char* model, const char* serial)
{
    return std::make_shared<devsim::simulated_sfp_module>(*devsim::find_sfp_model(model), serial);
}

class kapposfp_handle_test : public sfp_bridge_fixture {
protected:
    // The carrier's set-up as register writes to the expander ({register, value}) and feature
    // reports set, in order.
    std::vector<bytes> setup_steps() const
    {
        std::vector<bytes> steps;
        for (const auto& sent : served.exchanges()) {
            const auto& r = sent.report;
            // Feature reports are kept whole. A register write carries the register in byte 4 and
            // the value in byte 5; the size check leaves out the write half of a register read,
            // which ends after the register number.
            if (sent.kind == 'S')
                steps.push_back(r);
            else if (sent.kind == 'W' && r[0] == 0xDE && r[1] == 0x20 && r.size() > 5)
                steps.push_back({r[4], r[5]});
        }
        return steps;
    }
};

TEST_F(kapposfp_handle_test, InitialisationWritesTheExpanderAndBridgeInOrder)
{
    const kapposfp_handle carrier(record(), frozen_blink);
    ASSERT_TRUE(carrier.initialised);
    // Each step changes a single bit and carries the rest along. Register 0x00 starts at 0xFF and
    // loses bits 4, 5 and 6 in turn: 0xEF, 0xCF, 0x8F. In the 0xB0 reports pins 6 and 7 are bits 0
    // and 1 of the last byte, and pin 11 is bit 5, which takes 0x03 to 0x23. The 0x48 holds the
    // second group's levels and stays as it was read.
    const std::vector<bytes> expected{
        {0x00, 0xEF},
        {0x00, 0xCF},
        {0x00, 0x8F}, // light pins become outputs
        {0x09, 0x10},
        {0x09, 0x30},
        {0x09, 0x70}, // code 2
        {0x00, 0x8E},
        {0x00, 0x8A},
        {0x09, 0x74}, // slot 1
        {0xA1, 0x08},
        {0xB0, 0, 0, 0x48, 0x01},
        {0xB0, 0, 0, 0x48, 0x03}, // GPIOA plain, pins 6 and 7 out
        {0x00, 0x88},
        {0x00, 0x80},
        {0x09, 0x7C}, // slot 2
        {0xA1, 0x05},
        {0xB0, 0, 0x08, 0x48, 0x03},
        {0xB0, 0, 0x08, 0x48, 0x23}, // pins 3 and 11 out
    };
    ASSERT_TRUE(eventually([&] { return setup_steps().size() >= expected.size(); }));
    const auto steps = setup_steps();
    // Compares just the leading steps, because the light may add expander writes of its own after
    // the set-up.
    EXPECT_EQ(std::vector<bytes>(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
}

struct failed_setup_case {
    const char* name;
    devsim::sfp_carrier_faults faults;
};

class kapposfp_failed_setup : public kapposfp_handle_test, public ::testing::WithParamInterface<failed_setup_case> {};

TEST_P(kapposfp_failed_setup, LeavesTheCarrierUninitialised)
{
    // Set before the carrier is built, since the constructor does the whole set-up and the result
    // is fixed in initialised.
    sim->set_faults(GetParam().faults);
    const kapposfp_handle carrier(record(), fast_blink);
    EXPECT_FALSE(carrier.initialised);
}

INSTANTIATE_TEST_SUITE_P(Faults, kapposfp_failed_setup,
                         ::testing::Values(failed_setup_case{"ExpanderSilent", {.silent_reads = true}},
                                           failed_setup_case{"GpioReportFails", {.gpio_fails = true}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct light_case {
    const char* name;
    bool first;
    bool second;
    std::uint8_t code;
};

class kapposfp_light : public kapposfp_handle_test, public ::testing::WithParamInterface<light_case> {};

TEST_P(kapposfp_light, BlinksThePresenceCodeAndRestsAtTwo)
{
    const light_case& c = GetParam();
    if (c.first)
        sim->put(1, module_of("sfp-km-a", "SA0001"));
    if (c.second)
        sim->put(2, module_of("sfp-km-b", "SB0001"));
    {
        // The inner block ends the carrier's life. Its destructor has to stop the blinking and
        // leave code 2 behind, which is why the last check needs no waiting.
        const kapposfp_handle carrier(record(), fast_blink);
        ASSERT_TRUE(carrier.initialised);
        EXPECT_TRUE(eventually([&] { return sim->light_code() == c.code; }));
        EXPECT_TRUE(eventually([&] { return sim->light_code() == 0; }));
    }
    EXPECT_EQ(sim->light_code(), 2);
}

// Code 2 stands for no module and is also the resting code, so in the "None" case it is the wait
// for code 0 that shows the light really blinks.
INSTANTIATE_TEST_SUITE_P(Presence, kapposfp_light,
                         ::testing::Values(light_case{"Both", true, true, 7}, light_case{"First", true, false, 5},
                                           light_case{"Second", false, true, 4}, light_case{"None", false, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(kapposfp_handle_test, BlinksOneWhenThePresencePinsCannotBeRead)
{
    const kapposfp_handle carrier(record(), fast_blink);
    ASSERT_TRUE(carrier.initialised);
    // Comes after construction because the same fault during the set-up would leave the carrier
    // uninitialised, with nothing to blink.
    sim->set_faults({.gpio_fails = true});
    EXPECT_TRUE(eventually([&] { return sim->light_code() == 1; }));
}

TEST_F(kapposfp_handle_test, SelectsOnlySlotsOneAndTwo)
{
    kapposfp_handle carrier(record(), frozen_blink);
    sim->clear_transfers();
    EXPECT_FALSE(carrier.select_slot(0));
    EXPECT_FALSE(carrier.select_slot(3));
    EXPECT_TRUE(sim->transfers().empty());
    ASSERT_TRUE(carrier.select_slot(2));
    EXPECT_EQ(carrier.current_slot, 2);
    EXPECT_EQ(sim->selected_slot(), 2);
    // A selection is a one-byte write of the slot number followed by a one-byte read of the
    // switch, which confirms that the slot took effect.
    EXPECT_EQ(sim->transfers(), (std::vector<devsim::sfp_i2c_transfer>{{0x70, false, {2}, 0}, {0x70, true, {}, 1}}));
}

struct switch_fault_case {
    const char* name;
    devsim::sfp_carrier_faults faults;
};

class kapposfp_switch_fault : public kapposfp_handle_test, public ::testing::WithParamInterface<switch_fault_case> {};

TEST_P(kapposfp_switch_fault, LeavesNoSlotSelected)
{
    kapposfp_handle carrier(record(), frozen_blink);
    ASSERT_TRUE(carrier.select_slot(1));
    sim->set_faults(GetParam().faults);
    EXPECT_FALSE(carrier.select_slot(2));
    // 0 means that no slot is known to be selected. The switch still stands at slot 1, but after a
    // failed change the handle may not rely on that, and the next selection has to go out to the
    // bus.
    EXPECT_EQ(carrier.current_slot, 0);
    EXPECT_EQ(sim->selected_slot(), 1);
    sim->set_faults({});
    ASSERT_TRUE(carrier.select_slot(2));
    EXPECT_EQ(carrier.current_slot, 2);
}

// The first fault shows as a missing acknowledge. In the second the write succeeds and the switch
// stays at slot 1, so nothing but the read-back can reveal it.
INSTANTIATE_TEST_SUITE_P(Switches, kapposfp_switch_fault,
                         ::testing::Values(switch_fault_case{"Unacknowledged", {.switch_refuses = true}},
                                           switch_fault_case{"AcknowledgedButIgnored", {.switch_ignores = true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(kapposfp_handle_test, ASilentExpanderLeavesItsRegisterUnwritten)
{
    kapposfp_handle carrier(record(), frozen_blink);
    sim->set_faults({.silent_reads = true});
    served.clear_exchanges();
    io_expander expander(carrier, 0x20);
    // set_bit() reads the register, changes one bit and writes it back. With no answer there is no
    // value to change, and writing a guess would disturb the other pins in that register.
    EXPECT_FALSE(expander.set_bit(0x09, 0, true));
    // Only the register number went out, as the write half of the read.
    for (const auto& sent : served.exchanges()) {
        if (sent.report[0] == 0xDE) {
            EXPECT_EQ(sent.report, (bytes{0xDE, 0x20, 0x06, 0x01, 0x09}));
        }
    }
}

} // namespace
} // namespace zar::core
