/*
 * Drives ft260_handle against a simulated carrier and checks both the HID reports that went out
 * and the effect they had. Calls go through the bridge member, served.exchanges() gives the
 * reports in order, and sim shows the resulting bus and pin state. Faults are switched on in sim
 * just before the call they should upset. Tests that reach a module first write the slot number to
 * the switch at 0x70, since a module at 0x50 answers only through the selected slot.
 */
#include "core/sfp/ft260_handle.hpp"
#include "devsim/sfp/sfp_model.hpp"
#include "tests/core/sfp/sfp_bridge_fixture.hpp"

#include <algorithm>
#include <future>
#include <numeric>
#include <vector>

namespace zar::core {
namespace {

using bytes = std::vector<std::uint8_t>;
using test_support::hid_exchange;

// Gives consecutive values, so a lost, repeated or swapped byte shows in a comparison. The longest
// use is 121 bytes, which stays below the wrap at 255.
bytes counting(std::size_t count, std::uint8_t from = 1)
{
    bytes out(count);
    std::iota(out.begin(), out.end(), from);
    return out;
}

class ft260_handle_test : public sfp_bridge_fixture {
protected:
    // The output reports sent, as {condition, length} of each I2C write report.
    std::vector<std::pair<int, int>> write_chunks() const
    {
        std::vector<std::pair<int, int>> chunks;
        // Read requests are also of kind 'W' but start with 0xC2, so the report id has to be
        // checked too. Byte 2 holds the condition and byte 3 the payload length.
        for (const auto& sent : served.exchanges())
            if (sent.kind == 'W' && sent.report[0] == 0xDE)
                chunks.emplace_back(sent.report[2], sent.report[3]);
        return chunks;
    }

    // The base's members are complete by the time this one is built, so record() can already ask
    // served for its path and sim for its serial.
    ft260_handle bridge{record(), std::chrono::milliseconds(20)};
};

struct write_case {
    const char* name;
    std::size_t head;
    std::size_t data;
    std::vector<std::pair<int, int>> chunks;
};

class ft260_write_table : public ft260_handle_test, public ::testing::WithParamInterface<write_case> {};

TEST_P(ft260_write_table, CutsTheTransactionIntoChunksWithTheirConditions)
{
    // An EEPROM that takes writes of any length.
    sim->put(1, std::make_shared<devsim::simulated_sfp_module>(devsim::byte_vector(256), devsim::byte_vector(256)));
    const bytes slot{1};
    // Selects slot 1 on the switch so that the EEPROM answers at 0x50. The exchanges are cleared
    // afterwards, or this write would count as a chunk of the transaction under test.
    ASSERT_TRUE(bridge.write(0x70, {}, slot));
    served.clear_exchanges();
    const write_case& c = GetParam();
    const bytes all = counting(c.head + c.data);
    ASSERT_TRUE(bridge.write(0x50, std::span(all).first(c.head), std::span(all).subspan(c.head)));
    EXPECT_EQ(write_chunks(), c.chunks);
    // An empty transaction sends no chunk, so there is no exchange and no first byte for the
    // checks below to look at.
    if (c.head + c.data == 0)
        return;
    // The bytes reach the bus whole, head first, even where a chunk spans head and data.
    bytes carried;
    // A write report's payload starts at byte 4 and is as long as byte 3 says; joining the
    // payloads gives back the byte stream the bus saw.
    for (const auto& sent : served.exchanges())
        if (sent.kind == 'W')
            carried.insert(carried.end(), sent.report.begin() + 4, sent.report.begin() + 4 + sent.report[3]);
    carried.resize(all.size());
    EXPECT_EQ(carried, all);
    EXPECT_EQ(served.exchanges()[0].report[1], 0x50);
    // The first byte on the bus is the EEPROM offset and the next is the first one stored. With
    // counting() from 1 that means offset 1 holds 2.
    EXPECT_EQ(sim->module(1)->state().identification[all[0]], all[1]);
}

// Condition 0x02 is a start, 0x04 a stop, 0x06 both in one chunk and 0x00 neither. A chunk carries
// at most 60 bytes, so 121 bytes go as 60, 60 and 1. In HeadAcrossChunks the first chunk takes the
// 59 head bytes and one data byte, and the last data byte goes alone with the stop.
INSTANTIATE_TEST_SUITE_P(Sizes, ft260_write_table,
                         ::testing::Values(write_case{"Nothing", 0, 0, {}},
                                           write_case{"HeadAndData", 1, 4, {{0x06, 5}}},
                                           write_case{"Sixty", 0, 60, {{0x06, 60}}},
                                           write_case{"SixtyOne", 0, 61, {{0x02, 60}, {0x04, 1}}},
                                           write_case{"HeadAcrossChunks", 59, 2, {{0x02, 60}, {0x04, 1}}},
                                           write_case{"HundredTwentyOne", 1, 120, {{0x02, 60}, {0x00, 60}, {0x04, 1}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ft260_handle_test, ReadsAReplySplitOverReportsWhole)
{
    auto module = std::make_shared<devsim::simulated_sfp_module>(*devsim::find_sfp_model("sfp-km-a"), "SA0001");
    sim->put(1, module);
    const bytes slot{1};
    ASSERT_TRUE(bridge.write(0x70, {}, slot));
    const bytes offset{0};
    // 256 bytes do not fit in one HID report, so the handle has to join several data reports into
    // this buffer.
    bytes table(256);
    ASSERT_TRUE(bridge.write_read(0x50, offset, table));
    EXPECT_EQ(table, module->state().identification);
    const auto sent = served.exchanges();
    // A single request covers the whole table: the address, start and stop together, then the
    // length with its low byte first, so 0x00, 0x01 is 256.
    EXPECT_EQ(sent.back(), (hid_exchange{'W', {0xC2, 0x50, 0x06, 0x00, 0x01}}));
}

// The bridge takes every write report; what the bus did is seen only in its status.
TEST_F(ft260_handle_test, AWriteTheBusRefusesFails)
{
    const bytes offset{0};
    EXPECT_FALSE(bridge.write(0x50, {}, offset)); // slot 1 is empty: nothing acknowledges
    bytes table(1);
    EXPECT_FALSE(bridge.write_read(0x50, offset, table));
    // The read half is not tried after a refused write.
    const auto sent = served.exchanges();
    EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), [](const hid_exchange& one) { return one.report[0] == 0xC2; }));
    const bytes slot{1};
    // The switch sits on the carrier itself and acknowledges even with no module plugged in, so
    // the refused write has not left the bridge unusable.
    EXPECT_TRUE(bridge.write(0x70, {}, slot));
}

TEST_F(ft260_handle_test, AWriteWaitsForTheControllerAndFailsWhenItStaysBusy)
{
    // The status report now shows the controller as busy until the faults are cleared, so the
    // write has to give up by itself.
    sim->set_faults({.busy = true});
    const bytes slot{1};
    EXPECT_FALSE(bridge.write(0x70, {}, slot));
}

TEST_F(ft260_handle_test, AReadOfNothingSendsNothing)
{
    EXPECT_TRUE(bridge.read(0x50, {}));
    EXPECT_TRUE(served.exchanges().empty());
}

TEST_F(ft260_handle_test, SkipsReportsOfOtherKindsInARead)
{
    sim->set_faults({.foreign_report = true});
    bytes got(1);
    ASSERT_TRUE(bridge.read(0x70, got));
    // Reading 0x70 returns the selected slot, which is still 0 here. The value therefore comes
    // from the data report and not from the foreign one ahead of it.
    EXPECT_EQ(got[0], 0);
}

TEST_F(ft260_handle_test, AnAnswerThatComesAfterItsReadGaveUpDoesNotAnswerTheNextRead)
{
    sim->put(1, std::make_shared<devsim::simulated_sfp_module>(*devsim::find_sfp_model("sfp-km-a"), "SA0001"));
    const bytes slot{1};
    ASSERT_TRUE(bridge.write(0x70, {}, slot));
    // The read below times out although its answer is still on the way, which leaves a stale
    // report for the next request to meet.
    sim->set_faults({.late_reads = true});
    const bytes vendor{20};
    bytes got(1);
    EXPECT_FALSE(bridge.write_read(0x50, vendor, got));
    // The vendor's first letter arrives now, with the next request's write.
    sim->set_faults({});
    const bytes part_number{40};
    ASSERT_TRUE(bridge.write_read(0x50, part_number, got));
    // The stale answer is the 'Z' of the vendor name at offset 20; the right one is the 'S' that
    // starts the part number at offset 40. Both are one byte long, so a read that took the first
    // report to arrive would succeed with the wrong letter.
    EXPECT_EQ(got[0], 'S');
}

TEST_F(ft260_handle_test, AFloodOfOtherReportsEndsAReadAtItsDeadline)
{
    sim->set_faults({.silent_reads = true, .flood = true});
    // Runs on a thread of its own so that a read that never ends makes the test fail instead of
    // hanging it.
    auto reading = std::async(std::launch::async, [this] {
        bytes got(1);
        return bridge.read(0x70, got);
    });
    // A generous bound that only a read held for as long as the flood lasts reaches.
    const bool ended = reading.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Ends the flood before get(), and before the future is destroyed, since both wait for the
    // thread. Without this a read stuck in the flood would block the test for good.
    sim->set_faults({});
    EXPECT_TRUE(ended);
    EXPECT_FALSE(reading.get());
}

class ft260_short_feature : public ft260_handle_test, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(ft260_short_feature, IsRefusedAndWritesNothingBack)
{
    // Gives pin 6 a set direction bit and a set value bit. A write-back built from a truncated
    // report would lose them, and the comparison with the earlier report would show it.
    ASSERT_TRUE(bridge.set_gpio_direction(6, true));
    ASSERT_TRUE(bridge.write_gpio(6, true));
    const auto before = sim->gpio_report();
    sim->set_faults({.short_features = GetParam()});
    bool level = false;
    EXPECT_FALSE(bridge.read_gpio(9, level)); // slot 1 is empty: no module may be seen there
    EXPECT_FALSE(bridge.write_gpio(5, true));
    EXPECT_FALSE(bridge.set_gpio_direction(5, true));
    EXPECT_EQ(sim->gpio_report(), before);
}

// The GPIO report holds five bytes: the id, then values and directions of two pin groups.
INSTANTIATE_TEST_SUITE_P(Lengths, ft260_short_feature, ::testing::Values(1, 4));

TEST_F(ft260_handle_test, AStatusReportOfItsIdAloneIsRefused)
{
    sim->set_faults({.busy = true, .short_features = 1});
    bool busy = false;
    EXPECT_FALSE(bridge.status(busy));
    // Two bytes are enough: the id and the status byte that holds the busy bit. One byte is
    // refused above because the status would have to be made up.
    sim->set_faults({.busy = true, .short_features = 2});
    EXPECT_TRUE(bridge.status(busy));
    EXPECT_TRUE(busy);
}

struct failing_read_case {
    const char* name;
    devsim::sfp_carrier_faults faults;
};

class ft260_failing_read : public ft260_handle_test, public ::testing::WithParamInterface<failing_read_case> {};

TEST_P(ft260_failing_read, Fails)
{
    sim->set_faults(GetParam().faults);
    // Three bytes are asked for, so in the bad_length case the reply's length byte claims more
    // than the buffer still has room for.
    bytes got(3);
    EXPECT_FALSE(bridge.read(0x70, got));
}

INSTANTIATE_TEST_SUITE_P(Faults, ft260_failing_read,
                         ::testing::Values(failing_read_case{"Silence", {.silent_reads = true}},
                                           failing_read_case{"LengthBeyondWhatRemains", {.bad_length = true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ft260_handle_test, AReplyOfLengthZeroFails)
{
    // A bridge that answers every request with an empty data report.
    backend->serve("/fake/zero", [](devsim::byte_view) {
        // Byte 0 is the id of a data report and byte 1 its length, here 0. Such a reply brings the
        // read no nearer its end, so it must count as a failure and not as progress.
        devsim::byte_vector reply(64, 0);
        reply[0] = 0xD0;
        return reply;
    });
    ft260_handle other(record("/fake/zero"), std::chrono::milliseconds(20));
    bytes got(1);
    EXPECT_FALSE(other.read(0x33, got));
}

TEST_F(ft260_handle_test, SpeedsOutsideTheRangeTouchNothing)
{
    // The accepted range is 60 to 3400 kHz with both ends included. The two refused values lie
    // just outside it, and no report may go out for them.
    EXPECT_FALSE(bridge.set_speed(59));
    EXPECT_FALSE(bridge.set_speed(3401));
    EXPECT_TRUE(served.exchanges().empty());
    ASSERT_TRUE(bridge.set_speed(100));
    // The speed follows the 0xA1, 0x22 prefix with its low byte first: 100 is 0x64, and its zero
    // high byte does not show in the recorded report.
    EXPECT_EQ(served.exchanges(), (std::vector<hid_exchange>{{'S', {0xA1, 0x22, 0x64}}}));
    ASSERT_TRUE(bridge.set_speed(3400));
    EXPECT_EQ(sim->clock_khz(), 3400);
}

TEST_F(ft260_handle_test, StatusGivesTheBusyBit)
{
    // Starts as true so that the false expected below proves status() wrote the result.
    bool busy = true;
    ASSERT_TRUE(bridge.status(busy));
    EXPECT_FALSE(busy);
    sim->set_faults({.busy = true});
    ASSERT_TRUE(bridge.status(busy));
    EXPECT_TRUE(busy);
}

TEST_F(ft260_handle_test, GpioWritesChangeOneBit)
{
    ASSERT_TRUE(bridge.set_gpio_direction(5, true));
    ASSERT_TRUE(bridge.write_gpio(5, true));
    ASSERT_TRUE(bridge.set_gpio_direction(6, true));
    ASSERT_TRUE(bridge.write_gpio(6, true));
    const auto gpio = sim->gpio_report();
    // Pins 0 to 5 use bytes 1 (values) and 2 (directions); pins from 6 on use bytes 3 and 4,
    // counted from bit 0 again. Pin 5 is thus 0x20 in the first pair and pin 6 is 0x01 in the
    // second.
    EXPECT_EQ(gpio[1] & 0x3F, 0x20);
    EXPECT_EQ(gpio[2], 0x20);
    EXPECT_EQ(gpio[4], 0x01);
    EXPECT_EQ(gpio[3] & 0x01, 0x01);
    ASSERT_TRUE(bridge.write_gpio(5, false));
    EXPECT_EQ(sim->gpio_report()[1] & 0x20, 0);
    // Clearing pin 5 writes the whole report again, so pin 6 has to keep the level it had.
    EXPECT_EQ(sim->gpio_report()[3] & 0x01, 0x01);
}

TEST_F(ft260_handle_test, ReadsAnInputPin)
{
    bool level = false;
    ASSERT_TRUE(bridge.read_gpio(9, level));
    EXPECT_TRUE(level); // slot 1 empty
    sim->put(1, std::make_shared<devsim::simulated_sfp_module>(*devsim::find_sfp_model("sfp-km-b"), "SB0001"));
    ASSERT_TRUE(bridge.read_gpio(9, level));
    EXPECT_FALSE(level);
    // Six pins in the first group and eight in the second make 0 to 13 the valid numbers, so 14 is
    // the first one refused.
    EXPECT_FALSE(bridge.read_gpio(14, level));
}

TEST_F(ft260_handle_test, SystemSettingsGoOutAsFeatureReports)
{
    ASSERT_TRUE(bridge.select_gpioa_function(0));
    ASSERT_TRUE(bridge.enable_interrupt(true));
    ASSERT_TRUE(bridge.enable_interrupt(false));
    // Zero values leave no byte at the end of a recorded report: function 0 shows as the two-byte
    // prefix, and interrupts off differ from interrupts on by the missing 0x01.
    EXPECT_EQ(served.exchanges(),
              (std::vector<hid_exchange>{{'S', {0xA1, 0x08}}, {'S', {0xA1, 0x05, 0x01}}, {'S', {0xA1, 0x05}}}));
}

TEST_F(ft260_handle_test, ALostDeviceCountsAsClosed)
{
    ASSERT_TRUE(bridge.is_open());
    served.unplug();
    bool busy = false;
    // The handle learns of the loss from a transfer that fails, so a call is made before is_open()
    // is asked.
    EXPECT_FALSE(bridge.status(busy));
    EXPECT_FALSE(bridge.is_open());
}

} // namespace
} // namespace zar::core
