/*
 * Tests verifyConnection, which has the device raise and lower its update flag to prove that the
 * link works after flashing. Each test gives the simulated device one behaviour, through check or
 * by building the device itself, and looks at the result, the status lines and sometimes the
 * traffic or the debug output. The bootloader clock is replaced for the length of a test, so the
 * five-second waits can be passed by moving it.
 */
#include "tests/support/clock/leaping_clock.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/zarorv/bootloader/flash_run_support.hpp"
#include "tests/zarorv/device/device_test_support.hpp"
#include "tests/zarorv/firmware/debug_capture.hpp"
#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/bootloader/flash_completion.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace zarorv::Bootloader {
namespace {

using namespace std::chrono_literals;
using Line = std::pair<std::string, std::optional<double>>;

class ConnectionCheck : public testing::Test {
protected:
    void SetUp() override { setBootloaderClock(clock); }
    void TearDown() override
    {
        if (device)
            device->com->close();
        setBootloaderClock(nullptr);
    }

    bool check(zar::devsim::device_profile profile, const Device::OpenHandler& handler)
    {
        // The device is kept in the fixture so that a test can read its traffic afterwards and
        // TearDown can close it. Heartbeats are off, because they would appear among the compared
        // requests.
        device = zar::test_support::test_device::make(std::move(profile), zarorv::test::noBeats);
        EXPECT_TRUE(device->com->open());
        return verifyConnection(*device, handler);
    }

    std::shared_ptr<zar::test_support::leaping_clock> clock = std::make_shared<zar::test_support::leaping_clock>();
    std::shared_ptr<zar::test_support::test_device> device;
    test::StatusLines lines;
};

TEST_F(ConnectionCheck, TheFlagRisesThenFalls)
{
    EXPECT_TRUE(check(zar::test_support::sample_profile(), lines.handler()));
    // The rise completes the first half of the progress and the fall the second.
    EXPECT_EQ(lines.lines,
              (std::vector<Line>{{"Connecting to the device...", 0.5}, {"Connecting to the device...", 1.0}}));
    const auto traffic = zarorv::test::hostTraffic(device->driver());
    // One round for each direction: it starts with 07 01 for the rise and 07 00 for the fall, and
    // both end with BC.
    const std::vector<std::string> steps = {"07 01", "A7 10", "BC", "07 00", "A7 04", "BC"};
    EXPECT_EQ(traffic, steps);
}

TEST_F(ConnectionCheck, AFlagThatNeverTogglesPassesAfterBothWaitsWithALine)
{
    auto profile = zar::test_support::sample_profile();
    profile.follows_update_state = false;
    // Each unmet attempt moves the clock on by a second, so both 5 s waits pass in ten attempts.
    const auto handler = [&](Device::OpenStatusType type, const std::string& text, std::optional<double> fraction) {
        clock->sleepFor(1s);
        return lines.handler()(type, text, fraction);
    };
    // Starts as the opposite of the expected result, so the check has to set it.
    bool result = false;
    const auto printed = test::captureDebug([&] { result = check(profile, handler); });
    EXPECT_TRUE(result);
    EXPECT_NE(printed.find("did not toggle"), std::string::npos);
    ASSERT_GE(lines.lines.size(), 4u);
    EXPECT_EQ(lines.lines.front().first, "Connecting to the device...");
    EXPECT_LT(lines.lines.front().second, 0.1);
    EXPECT_NE(std::find(lines.lines.begin(), lines.lines.end(), Line("Connecting to the device...", 0.5)),
              lines.lines.end());
    EXPECT_EQ(lines.lines.back(), Line("Connecting to the device...", 1.0));
    // The first wait fills the range up to 0.5 and the second the range up to 1.0, so the progress
    // never goes back.
    for (size_t i = 1; i < lines.lines.size(); ++i)
        EXPECT_GE(lines.lines[i].second, lines.lines[i - 1].second);
}

TEST_F(ConnectionCheck, ADeviceThatNeverAnswersFails)
{
    auto profile = zar::test_support::sample_profile();
    profile.answers_status_request = false;
    // No answer ever comes in this test, so the clock is told not to spend real time waiting for
    // one.
    clock->real_waits = false;
    bool result = true;
    const auto printed = test::captureDebug([&] { result = check(profile, lines.handler()); });
    EXPECT_FALSE(result);
    EXPECT_NE(printed.find("no reset status"), std::string::npos);
    // A failed check must not end by reporting full progress.
    EXPECT_NE(lines.lines.back(), Line("Connecting to the device...", 1.0));
}

TEST_F(ConnectionCheck, ALinkThatCannotSendFails)
{
    // Built without check, because check would open the link. On a link that was never opened the
    // first send fails, before any status line is given.
    device = zar::test_support::test_device::make(zar::test_support::sample_profile(), zarorv::test::noBeats);
    EXPECT_FALSE(verifyConnection(*device, lines.handler()));
    EXPECT_TRUE(lines.lines.empty());
}

} // namespace
} // namespace zarorv::Bootloader
