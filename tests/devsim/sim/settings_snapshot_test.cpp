/*
 * Reads the settings from a second thread while the device restores its defaults, and checks that
 * a reader sees either the old block or the new one, never a mixture.
 */
#include "devsim/sim/simulated_device.hpp"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace zar::devsim {
namespace {

// The 0xA8 packet: restore the default settings.
const byte_vector restore_defaults{0xAA, 0x1B, 0xA8, 0x3D};

device_profile snapshot_profile()
{
    device_profile p;
    // Each block repeats a single value, so a mixture of the two equals neither.
    p.settings = byte_vector(64, 0x11);
    p.default_settings = byte_vector(64, 0x22);
    return p;
}

TEST(settings_snapshot, another_thread_reads_whole_blocks_while_the_device_changes_them)
{
    simulated_device device(snapshot_profile());
    EXPECT_EQ(device.settings_snapshot(), snapshot_profile().settings);
    std::atomic<bool> done = false;
    std::atomic<int> torn = 0;
    std::thread reader([&] {
        while (!done) {
            const byte_vector seen = device.settings_snapshot();
            if (seen != snapshot_profile().settings && seen != snapshot_profile().default_settings)
                ++torn;
        }
    });
    // EXPECT, not ASSERT: returning before the join would destroy a running std::thread and end
    // the program.
    EXPECT_FALSE(device.receive(restore_defaults).empty());
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(device.settings_snapshot(), snapshot_profile().default_settings);
}

} // namespace
} // namespace zar::devsim
