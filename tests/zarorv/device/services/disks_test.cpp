/*
 * Checks disk details, formatting, configuration and logical-disk access against a simulated
 * device. The number of disks the host expects comes from the open settings, while the simulated
 * device holds its own three-disk layout, so the two can be made to differ. Tests then compare
 * return values, recorded extended commands, events and the simulated disk state. Requests that
 * cannot succeed are expected to be refused before anything is sent.
 */
#include "devsim/sim/disk_commands.hpp"
#include "devsim/wire/device_packet.hpp"
#include "tests/zarorv/device/services/service_device.hpp"
#include "tests/zarorv/link/open_link.hpp"

#include <gtest/gtest.h>
#include <utility>

namespace zarorv::test {
namespace {

using Bytes = std::vector<uint8_t>;
using Type = APIEvent::Type;
using Directive = Device::DiskFormatDirective;

const zar::devsim::disk_layout threeDisks{
    1, false, {{true, true, true, 1000, 512}, {true, false, false, 2000, 4096}, {false, false, true, 3000, 512}}};

class Disks : public Services {
protected:
    void openWithDisks(size_t count)
    {
        open({.diskCount = count}, [](zar::devsim::device_profile& p) { p.disks = threeDisks; });
    }

    // Differs from the device's layout in the layout value, the full-format flag and the enabled
    // flags, the third in each disk, so a change made by the device can be told from its starting
    // state.
    static DiskDetails twoDisks()
    {
        return {0, true, {{true, true, false, 1000, 512}, {true, true, true, 2000, 4096}}};
    }
};

// The device describes three disks, but a model with two takes the first two and drops the third
// without an error.
TEST_F(Disks, DetailsTakeAsManyDisksAsTheModelHas)
{
    openWithDisks(2);
    const auto details = device->getDiskDetails(1000ms);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(*details, (DiskDetails{1, false, {{true, true, true, 1000, 512}, {true, false, false, 2000, 4096}}}));
}

// Three different failures all return null, and only the event tells them apart: a model without
// disks, which sends no request, a silent device, and a reply too short for its records.
TEST_F(Disks, DetailsFailures)
{
    open({.diskCount = 0});
    EXPECT_EQ(device->getDiskDetails(100ms), nullptr);
    EXPECT_EQ(eventTypes(), (std::vector{Type::DiskFormatNotSupported}));
    EXPECT_TRUE(extendedOf(0x10).empty());

    openWithDisks(2);
    silence();
    EXPECT_EQ(device->getDiskDetails(100ms), nullptr);
    EXPECT_EQ(eventTypes(), (std::vector{Type::NoResponseFound}));

    openWithDisks(2);
    const Bytes shortRecord{0x10, 0x00, 0x02, 0x00, 0x01, 0x01};
    const auto answer =
        answerInstead(0xF0, zar::devsim::long_packet(zar::devsim::extended_command_network, shortRecord));
    EXPECT_EQ(device->getDiskDetails(1000ms), nullptr);
    EXPECT_EQ(eventTypes(), (std::vector{Type::BufferInsufficient}));
}

// Four polls give three progress calls, as the first poll only finds the format started. The
// interval of 0ms keeps the test from waiting between polls.
TEST_F(Disks, FormatReportsProgressFromTheSecondPoll)
{
    openWithDisks(2);
    std::vector<std::pair<uint64_t, uint64_t>> calls;
    const auto progress = [&](uint64_t done, uint64_t total) {
        calls.emplace_back(done, total);
        return Directive::Continue;
    };
    ASSERT_TRUE(device->formatDisk(twoDisks(), progress, 0ms));
    EXPECT_EQ(calls, (std::vector<std::pair<uint64_t, uint64_t>>{{1000, 3000}, {2000, 3000}, {3000, 3000}}));
    const auto start = extendedOf(0x11);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].data, DiskDetailsRecord::encode(twoDisks()));
    EXPECT_EQ(extendedOf(0x13).size(), 4u);
    const auto disks = device->driver().state().disks;
    ASSERT_TRUE(disks.has_value());
    // The device began with layout 1 and no full format, so these values can only have come from
    // the details sent.
    EXPECT_EQ(disks->layout, 0);
    EXPECT_TRUE(disks->full_format);
    EXPECT_FALSE(disks->disks[0].enabled);
    EXPECT_TRUE(disks->disks[1].enabled);
}

// Progress is first reported at the second poll, so stopping there leaves two polls and one call.
// A format stopped by the callback still returns true; false is left for cases such as the closed
// device at the end.
TEST_F(Disks, StoppingCancelsTheFormat)
{
    openWithDisks(2);
    int calls = 0;
    const auto stop = [&](uint64_t, uint64_t) {
        ++calls;
        return Directive::Stop;
    };
    EXPECT_TRUE(device->formatDisk(twoDisks(), stop, 0ms));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(extendedOf(0x13).size(), 2u);
    // The cancel is sent without waiting for the device.
    ASSERT_TRUE(eventually([&] { return !device->driver().state().format.running; }));
    EXPECT_EQ(extendedOf(0x12).size(), 1u);

    device->com->close();
    EXPECT_FALSE(device->formatDisk(twoDisks(), stop, 0ms));
}

// The model has three disks and the details name two. Both calls check the count first, each
// raising its own event, and no command goes out.
TEST_F(Disks, DetailsWithAnotherDiskCountAreRefused)
{
    openWithDisks(3);
    EXPECT_FALSE(device->formatDisk(twoDisks(), {}, 0ms));
    EXPECT_FALSE(device->verifyFormatConfig(twoDisks()));
    EXPECT_EQ(eventTypes(), (std::vector{Type::DiskFormatInvalidCount, Type::DiskFormatInvalidCount}));
    EXPECT_TRUE(commands().empty());
}

TEST_F(Disks, VerifyingTheConfigChangesTheLayoutWithoutFormatting)
{
    openWithDisks(2);
    ASSERT_TRUE(device->verifyFormatConfig(twoDisks()));
    const auto details = device->getDiskDetails(1000ms);
    ASSERT_NE(details, nullptr);
    // The second disk keeps the device's own second flag, false, although twoDisks gives true: the
    // layout, full-format and enabled values are taken over, but not this one.
    EXPECT_EQ(*details, (DiskDetails{0, true, {{true, true, false, 1000, 512}, {true, false, true, 2000, 4096}}}));
    EXPECT_TRUE(extendedOf(0x11).empty());
}

// "Not connected" and "unknown" are different results: false is the device's own answer, while
// nullopt means that none came. Here a missing answer is reported as Timeout, not as
// NoResponseFound.
TEST_F(Disks, LogicalDiskChecks)
{
    open({}, [](zar::devsim::device_profile& p) { p.disk->connected = false; });
    EXPECT_EQ(device->isLogicalDiskConnected(), false);
    open();
    EXPECT_EQ(device->isLogicalDiskConnected(), true);
    silence();
    EXPECT_EQ(device->isLogicalDiskConnected(), std::nullopt);
    EXPECT_EQ(eventTypes(), (std::vector{Type::Timeout}));
}

// A null buffer and a timeout of zero both count as a missing parameter. They are tried while the
// device is open, so that the closed device is the only cause of the third event.
TEST_F(Disks, WritingTheLogicalDiskChecksItsArguments)
{
    open();
    const Bytes data(10, 1);
    EXPECT_EQ(device->writeLogicalDisk(0, nullptr, 10, 100ms, Disk::MemoryType::SD), std::nullopt);
    EXPECT_EQ(device->writeLogicalDisk(0, data.data(), 10, 0ms, Disk::MemoryType::SD), std::nullopt);
    device->com->close();
    EXPECT_EQ(device->writeLogicalDisk(0, data.data(), 10, 100ms, Disk::MemoryType::SD), std::nullopt);
    EXPECT_EQ(eventTypes(),
              (std::vector{Type::RequiredParameterNull, Type::RequiredParameterNull, Type::DeviceCurrentlyClosed}));
    EXPECT_TRUE(commands().empty());
}

} // namespace
} // namespace zarorv::test
