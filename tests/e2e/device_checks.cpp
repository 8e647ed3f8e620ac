/*
 * Helpers that end-to-end tests share for a device that is already open. Their ASSERT checks
 * return only from the helper, so a caller goes on after a fatal failure unless it looks for one.
 */
#include "tests/e2e/device_checks.hpp"

#include "zarorv/device/device_settings.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace zar::e2e {

zarorv::Device::OpenDirective proceed(zarorv::Device::OpenStatusType, const std::string&, std::optional<double>)
{
    return zarorv::Device::OpenDirective::Proceed;
}

void expect_settings_round_trip(zarorv::Device& device, const std::vector<std::uint8_t>& defaults)
{
    ASSERT_NE(device.settings, nullptr);
    auto& settings = *device.settings;
    ASSERT_FALSE(settings.unavailable);
    ASSERT_TRUE(settings.loaded);
    ASSERT_EQ(settings.deviceBlock, defaults);

    // Only workingBlock is edited; the check reads deviceBlock after refresh(), so it compares
    // what was read back, not the local edit.
    settings.workingBlock[10] = 0x5A;
    ASSERT_TRUE(settings.apply(false));
    ASSERT_TRUE(settings.refresh());
    EXPECT_EQ(settings.deviceBlock[10], 0x5A);

    ASSERT_TRUE(settings.applyDefaults(false));
    EXPECT_EQ(settings.workingBlock, defaults);
    ASSERT_TRUE(settings.refresh());
    EXPECT_EQ(settings.deviceBlock, defaults);
}

void expect_stays_open(const zarorv::Device& device, const test_support::device_events& events,
                       std::chrono::steady_clock::time_point opened)
{
    // Counted from `opened`, so time the test has already spent shortens the wait, and a moment
    // already past returns at once.
    std::this_thread::sleep_until(opened + zarorv::HeartbeatTiming{}.silenceLimit + 500ms);
    EXPECT_TRUE(device.isOpen());
    EXPECT_FALSE(device.isDisconnected());
    EXPECT_EQ(events.count(zarorv::APIEvent::Type::DeviceDisconnected), 0u);
}

} // namespace zar::e2e
