/*
 * Tests the clock and the script control of an Orvix device against a simulated one. The fixture
 * opens the simulated device before each of its tests and closes it afterwards, and both objects
 * under test work over that shared library device. Faults set on the driver make the device stop
 * answering, and the driver's list of commands shows what was really sent.
 */
#include "core/device/orvix/orvix_kinlet_script.hpp"
#include "core/device/orvix/orvix_rtc.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/support/scoped_env.hpp"

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace zar::core {
namespace {

using namespace std::chrono;
using zarorv::Disk::MemoryType;

constexpr std::uint8_t script_start = 0x43;

// 2026-12-15 06:30:45 UTC.
const system_clock::time_point morning = sys_days{year{2026} / 12 / 15} + 6h + 30min + 45s;

class OrvixClock : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(library->open(0, proceed)); }
    void TearDown() override { library->close(); }

    static zarorv::Device::OpenDirective proceed(zarorv::Device::OpenStatusType, const std::string&,
                                                 std::optional<double>)
    {
        return zarorv::Device::OpenDirective::Proceed;
    }

    std::shared_ptr<test_support::test_device> library =
        test_support::test_device::make(test_support::sample_profile());
    // Must stay below library: members are initialised in the order of declaration, and the clock
    // is built from that pointer.
    orvix_rtc clock{library};
};

TEST_F(OrvixClock, ASilentDeviceGivesTheEpochAndSaysItFailed)
{
    library->driver().set_faults({.silent = true});
    // Starts as the opposite of what is expected, so the check also fails if get never writes the
    // flag.
    bool failed = false;
    EXPECT_EQ(clock.get(failed), system_clock::time_point{});
    EXPECT_TRUE(failed);
}

// The device keeps UTC: what was set is read back as the same instant whatever the host's zone.
TEST_F(OrvixClock, ATimeSetIsReadBackAsTheSameInstantInAnyZone)
{
    for (const char* zone : {"UTC", "America/New_York", "IST-5:30"}) {
        const test_support::scoped_env tz("TZ", std::string(zone));
        // Makes the C library take up the zone just put into the environment.
        tzset();
        ASSERT_TRUE(clock.set(morning + 250ms)) << zone;
        bool failed = true;
        const auto read = clock.get(failed);
        EXPECT_FALSE(failed) << zone;
        // Whole seconds reach the device, and its clock runs on meanwhile.
        EXPECT_GE(read, morning) << zone;
        // A slow run may read the clock late, hence a window of 5 s instead of equality.
        EXPECT_LE(read, morning + 5s) << zone;
    }
    tzset();
}

TEST_F(OrvixClock, YearsOutsideTheDevicesRangeAreRefused)
{
    // The accepted range starts with 2000-01-01 itself, while 2100-01-01 is already outside it.
    EXPECT_FALSE(clock.set(sys_days{year{1999} / 12 / 31} + 23h));
    EXPECT_FALSE(clock.set(sys_days{year{2100} / 1 / 1}));
    EXPECT_TRUE(clock.set(sys_days{year{2000} / 1 / 1}));
}

TEST(OrvixKinletScript, OnlyLocationOneIsTheInternalFlash)
{
    EXPECT_EQ(orvix_kinlet_script::memory_of(1), MemoryType::Flash);
    for (const int location : {0, 2, -1})
        EXPECT_EQ(orvix_kinlet_script::memory_of(location), MemoryType::SD) << location;
}

TEST_F(OrvixClock, TheScriptStartsInTheMemoryOfItsLocation)
{
    orvix_kinlet_script script{library};
    EXPECT_TRUE(script.start(1));
    EXPECT_TRUE(script.start(0));
    std::vector<std::uint8_t> memories;
    for (const auto& command : library->driver().commands()) {
        if (command.command == script_start && !command.arguments.empty())
            memories.push_back(command.arguments[0]);
    }
    // The device numbers its memories the other way round from the caller: location 1, the flash,
    // goes out as 0, and location 0, the SD card, as 1.
    EXPECT_EQ(memories, (std::vector<std::uint8_t>{0, 1}));
}

} // namespace
} // namespace zar::core
