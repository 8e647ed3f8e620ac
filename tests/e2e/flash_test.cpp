/*
 * Holds the fixture's shared steps: opening with retries, searching the commands a link carried,
 * and checking the device after a complete run. The last check builds on the search, which sees
 * only the driver the device holds now, so commands sent over an earlier link do not count.
 */
#include "tests/e2e/flash_test.hpp"

#include "tests/support/eventually.hpp"

#include <algorithm>

namespace zar::test_support {

bool flash_test::open_device()
{
    return eventually([&] { return rig->device->open(1, {}); });
}

bool flash_test::sent(std::uint8_t command, std::uint8_t argument) const
{
    // A driver of another kind keeps no command list here, so the answer is false rather than an
    // error.
    const auto* link = dynamic_cast<const in_process_driver*>(rig->device->com->driver.get());
    if (!link)
        return false;
    const auto commands = link->commands();
    return std::any_of(commands.begin(), commands.end(), [&](const auto& c) {
        // The arguments must be exactly this one byte; a longer list starting with it does not
        // match.
        return c.command == command && c.arguments == devsim::byte_vector{argument};
    });
}

void flash_test::expect_back_with_new_versions() const
{
    EXPECT_EQ(rig->bootloader->restarts(), 2u);
    EXPECT_EQ(rig->bootloader->snapshot().mode, devsim::device_mode::application);
    // The connection check ran on the device found last.
    EXPECT_EQ(rig->device->com->driver.get(), rig->attached->newest);
    EXPECT_TRUE(sent(0x07, 1));
    EXPECT_TRUE(sent(0x07, 0));
    // back() on an empty vector is undefined, so the test stops here if nothing was recorded.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, "Connecting to the device...");
    EXPECT_EQ(lines.back().fraction, 1.0);
    ASSERT_TRUE(eventually([&] { return rig->device->refreshComponentVersions(); }));
    std::vector<std::uint32_t> reported;
    for (const auto& component : rig->device->componentVersions)
        reported.push_back(component.version);
    // Comparing whole lists checks count and values together: with four chips expected, four equal
    // versions pass, while three, or one old version among them, fail.
    EXPECT_EQ(reported, std::vector<std::uint32_t>(rig->expected().size(), flash_rig::flashed));
    EXPECT_FALSE(rig->device->com->readsArePaused());
    EXPECT_TRUE(rig->device->heartbeat);
}

} // namespace zar::test_support
