/*
 * Checks the block handling that ReadDriver and WriteDriver share among drivers: splitting,
 * caching, reading before a partial write, time limits and failure events. ScriptedDisk supplies
 * just the aligned transfers, done on a buffer in memory, and records each call so that tests can
 * tell a cached read from a real one. The simulated link is there because the interface asks for
 * one; the disk ignores it. Forced results are keyed by call index, with reads and writes counted
 * together.
 */
#include "tests/support/link/event_recorder.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "tests/support/link/sim_link.hpp"
#include "zarorv/device/disk/read_driver.hpp"
#include "zarorv/device/disk/write_driver.hpp"

#include <gtest/gtest.h>
#include <map>
#include <thread>
#include <vector>

namespace zarorv::Disk {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
using Type = APIEvent::Type;
using zar::test_support::reported_event;

constexpr auto budget = 5000ms;

// A disk in memory whose aligned transfers are recorded, and fail or take time when told to.
class ScriptedDisk : public ReadDriver, public WriteDriver {
public:
    // The amount is not recorded. The defaulted comparison lets whole call lists be checked with
    // EXPECT_EQ.
    struct Call {
        bool write;
        uint64_t pos;
        MemoryType memType;

        bool operator==(const Call&) const = default;
    };

    explicit ScriptedDisk(uint32_t blockSize = 512) : blockSize(blockSize), content(16 * blockSize)
    {
        // The i / 512 term sets the blocks apart. Since 512 * 7 is a multiple of 256, i * 7 alone
        // would repeat in each block and a mix-up of blocks would go unseen; with it, byte 0 is 0
        // and byte 512 is 1.
        for (size_t i = 0; i < content.size(); ++i)
            content[i] = static_cast<uint8_t>(i * 7 + i / 512);
    }

    // With the default size both bounds are 512, so transfers arrive here one 512-byte block at a
    // time.
    std::pair<uint32_t, uint32_t> getBlockSizeBounds() const override { return {512, blockSize}; }
    Access getAccess() const override { return Access::ReadWrite; }

    // Moves the cache's time stamp back so that expiry can be tested without sleeping.
    void ageCache(std::chrono::milliseconds by) { cacheTime -= by; }

    std::vector<Call> calls;
    // The result of the call with that index, in place of doing it.
    std::map<size_t, std::optional<uint64_t>> results;
    // Spent at the start of each aligned call, forced results included, to use up the caller's
    // timeout.
    std::chrono::milliseconds callDuration{0};
    uint32_t blockSize;
    Bytes content;

protected:
    std::optional<uint64_t> readLogicalDiskAligned(Communication&, ReportFunction, uint64_t pos, uint8_t* into,
                                                   uint64_t amount, std::chrono::milliseconds,
                                                   MemoryType memType) override
    {
        // A forced result returns before the copy, so the buffer keeps what it held even when the
        // result claims some bytes.
        if (const auto forced = record({false, pos, memType}))
            return *forced;
        std::copy_n(content.begin() + static_cast<std::ptrdiff_t>(pos), amount, into);
        return amount;
    }

    std::optional<uint64_t> writeLogicalDiskAligned(Communication&, ReportFunction, uint64_t pos, const uint8_t* from,
                                                    uint64_t amount, std::chrono::milliseconds,
                                                    MemoryType memType) override
    {
        if (const auto forced = record({true, pos, memType}))
            return *forced;
        std::copy_n(from, amount, content.begin() + static_cast<std::ptrdiff_t>(pos));
        return amount;
    }

private:
    // Two layers of optional: an empty outer one means the transfer should really be done, while a
    // filled one holds the result to return, which may itself be empty to stand for a refused
    // call.
    std::optional<std::optional<uint64_t>> record(const Call& call)
    {
        std::this_thread::sleep_for(callDuration);
        calls.push_back(call);
        // The call is already in the list, so its index is size() - 1. Using find leaves the map
        // unchanged, where operator[] would insert a forced result.
        const auto forced = results.find(calls.size() - 1);
        if (forced == results.end())
            return std::nullopt;
        return forced->second;
    }
};

class DiskDrivers : public ::testing::Test {
protected:
    std::optional<uint64_t> read(uint64_t pos, uint64_t amount, MemoryType memType = MemoryType::SD,
                                 std::chrono::milliseconds timeout = budget)
    {
        // Cleared before each read, so bytes left from an earlier one cannot make a comparison
        // pass.
        into.assign(amount, 0);
        return disk.readLogicalDisk(*sim.link, recorder.function(), pos, into.data(), amount, timeout, memType);
    }

    std::optional<uint64_t> write(uint64_t pos, const Bytes& bytes, std::chrono::milliseconds timeout = budget)
    {
        // The disk is passed a second time as the read driver that fetches the rest of a partly
        // written block.
        return disk.writeLogicalDisk(*sim.link, recorder.function(), disk, pos, bytes.data(), bytes.size(), timeout,
                                     MemoryType::SD);
    }

    // Copies the content as it is now; call it before a write to keep the old bytes.
    Bytes contentAt(uint64_t pos, size_t count) const
    {
        return Bytes(disk.content.begin() + static_cast<std::ptrdiff_t>(pos),
                     disk.content.begin() + static_cast<std::ptrdiff_t>(pos + count));
    }

    std::vector<Type> events() const
    {
        std::vector<Type> out;
        for (const auto& e : recorder.events())
            out.push_back(e.type);
        return out;
    }

    static ScriptedDisk::Call readOf(uint64_t pos, MemoryType memType = MemoryType::SD)
    {
        return {false, pos, memType};
    }
    static ScriptedDisk::Call writeOf(uint64_t pos) { return {true, pos, MemoryType::SD}; }

    // Declared ahead of sim, whose initialiser calls recorder.function(); members are built in
    // declaration order.
    zar::test_support::event_recorder recorder;
    zar::test_support::sim_link<> sim{zar::test_support::sample_profile(), recorder.function()};
    ScriptedDisk disk;
    Bytes into;
};

TEST_F(DiskDrivers, AReadAcrossABlockEdgeReadsBothBlocksAndCachesTheLast)
{
    // Bytes 1020 to 1023 come from the block at 512 and 1024 to 1029 from the block at 1024. The
    // recorded positions are block starts, not the position asked for.
    EXPECT_EQ(read(1020, 10), 10u);
    EXPECT_EQ(into, contentAt(1020, 10));
    EXPECT_EQ(disk.calls, (std::vector{readOf(512), readOf(1024)}));

    EXPECT_EQ(read(1030, 10), 10u);
    EXPECT_EQ(into, contentAt(1030, 10));
    EXPECT_EQ(disk.calls.size(), 2u);
    EXPECT_TRUE(events().empty());
}

TEST_F(DiskDrivers, TheCacheServesTheStartOfALongerRead)
{
    ASSERT_EQ(read(1020, 10), 10u);
    // The cached block ends at 1535, so 6 bytes come from it and the other 14 need one new call,
    // at 1536.
    EXPECT_EQ(read(1530, 20), 20u);
    EXPECT_EQ(into, contentAt(1530, 20));
    EXPECT_EQ(disk.calls, (std::vector{readOf(512), readOf(1024), readOf(1536)}));
}

TEST_F(DiskDrivers, TheCacheLastsASecondAndKeepsToItsMemory)
{
    ASSERT_EQ(read(1020, 10), 10u);
    EXPECT_EQ(read(1030, 4, MemoryType::Flash), 4u);
    EXPECT_EQ(disk.calls.back(), readOf(1024, MemoryType::Flash));

    // Still three calls: the flash read in between did not push out the cached SD block.
    ASSERT_EQ(read(1030, 4), 4u);
    EXPECT_EQ(disk.calls.size(), 3u);
    // Just over the one-second life of the cache, so the same read has to go to the disk again.
    disk.ageCache(1100ms);
    ASSERT_EQ(read(1030, 4), 4u);
    EXPECT_EQ(disk.calls.size(), 4u);
}

TEST_F(DiskDrivers, WholeBlocksGoStraightIntoTheBuffer)
{
    EXPECT_EQ(read(512, 1024), 1024u);
    EXPECT_EQ(into, contentAt(512, 1024));
    EXPECT_EQ(disk.calls, (std::vector{readOf(512), readOf(1024)}));
    // The last whole block is cached too.
    EXPECT_EQ(read(1100, 8), 8u);
    EXPECT_EQ(disk.calls.size(), 2u);
}

TEST_F(DiskDrivers, ReadFailures)
{
    struct Case {
        const char* what;
        uint64_t pos, amount;
        std::map<size_t, std::optional<uint64_t>> results;
        std::optional<uint64_t> result;
        Type event;
    };
    // The map key is the index of the aligned call. In the "later block" case, call 0 delivers the
    // 4 bytes from 1020 to 1023 and call 1 fails, so 4 is returned along with an event. A first
    // block that gives 300 bytes ends before offset 508, so nothing usable was read, but it counts
    // as the end of the disk and not as a bad position.
    const Case cases[] = {
        {"first block unanswered", 1020, 10, {{0, 0}}, std::nullopt, Type::ParameterOutOfRange},
        {"first block refused", 1020, 10, {{0, std::nullopt}}, std::nullopt, Type::ParameterOutOfRange},
        {"first block short", 1020, 10, {{0, 300}}, std::nullopt, Type::EndOfDiskReached},
        {"later block", 1020, 10, {{1, 0}}, 4, Type::EndOfDiskReached},
        {"third block", 0, 1536, {{2, std::nullopt}}, 1024, Type::EndOfDiskReached},
    };
    for (const auto& c : cases) {
        // A new disk per case starts with call index 0 and an empty cache.
        ScriptedDisk fresh;
        fresh.results = c.results;
        into.assign(c.amount, 0);
        zar::test_support::event_recorder events;
        EXPECT_EQ(
            fresh.readLogicalDisk(*sim.link, events.function(), c.pos, into.data(), c.amount, budget, MemoryType::SD),
            c.result)
            << c.what;
        EXPECT_EQ(events.events(), (std::vector<reported_event>{{c.event, APIEvent::Severity::Error}})) << c.what;
    }
}

TEST_F(DiskDrivers, AFailedReadIsNotCached)
{
    // Call 1 is the block at 1024. Its failure must leave no cache entry, so the next read makes a
    // third call, which succeeds.
    disk.results = {{1, 0}};
    ASSERT_EQ(read(1020, 10), 4u);
    EXPECT_EQ(read(1030, 4), 4u);
    EXPECT_EQ(disk.calls.size(), 3u);
}

TEST_F(DiskDrivers, TimeUsedUp)
{
    // The call takes 30 ms of a 10 ms budget, which turns what would be ParameterOutOfRange into
    // Timeout.
    disk.callDuration = 30ms;
    disk.results = {{0, 0}};
    EXPECT_EQ(read(0, 10, MemoryType::SD, 10ms), std::nullopt);
    EXPECT_EQ(events(), (std::vector{Type::Timeout}));
}

TEST_F(DiskDrivers, TimeRunningOutBetweenBlocksEndsTheReadQuietly)
{
    disk.callDuration = 30ms;
    // The first block succeeds but overruns the budget. Its 512 bytes are returned, the second
    // block is not started, and no event is reported because no block failed.
    EXPECT_EQ(read(0, 1536, MemoryType::SD, 10ms), 512u);
    EXPECT_EQ(disk.calls.size(), 1u);
    EXPECT_TRUE(events().empty());
    // Nor is anything cached.
    EXPECT_EQ(read(0, 4), 4u);
    EXPECT_EQ(disk.calls.size(), 2u);
}

TEST_F(DiskDrivers, NothingToDo)
{
    // Zero bytes is a success with count 0, not an empty result. The data pointer of an empty
    // vector may be null, so it must not be used.
    EXPECT_EQ(read(100, 0), 0u);
    EXPECT_EQ(write(100, {}), 0u);
    EXPECT_TRUE(disk.calls.empty());
}

TEST_F(DiskDrivers, TheOffsetMovesEveryPosition)
{
    disk.offset = 512;
    // The offset is added to the position on the way to the disk: 0 becomes 512 for the read and
    // for the write.
    EXPECT_EQ(read(0, 10), 10u);
    EXPECT_EQ(into, contentAt(512, 10));
    EXPECT_EQ(write(0, Bytes(512, 0xEE)), 512u);
    EXPECT_EQ(disk.calls.back(), writeOf(512));
}

TEST_F(DiskDrivers, APartialBlockIsReadThenWrittenWhole)
{
    // Copied before the write, which changes the disk's content in place.
    const auto before = contentAt(0, 512);
    EXPECT_EQ(write(100, Bytes(100, 0xAB)), 100u);
    EXPECT_EQ(disk.calls, (std::vector{readOf(0), writeOf(0)}));
    EXPECT_EQ(contentAt(0, 100), Bytes(before.begin(), before.begin() + 100));
    EXPECT_EQ(contentAt(100, 100), Bytes(100, 0xAB));
    // The block's tail, 200 + 312 = 512, must survive the write along with its first 100 bytes.
    EXPECT_EQ(contentAt(200, 312), Bytes(before.begin() + 200, before.end()));
}

TEST_F(DiskDrivers, WholeBlocksAreWrittenWithoutReading)
{
    EXPECT_EQ(write(512, Bytes(1024, 0x11)), 1024u);
    EXPECT_EQ(disk.calls, (std::vector{writeOf(512), writeOf(1024)}));
}

TEST_F(DiskDrivers, AWriteDropsTheCachedBlockItTouches)
{
    ASSERT_EQ(read(1020, 10), 10u);
    ASSERT_EQ(write(1030, Bytes(5, 0x77)), 5u);
    // The partial block's read came from the cache; the written block is read again afterwards.
    EXPECT_EQ(disk.calls, (std::vector{readOf(512), readOf(1024), writeOf(1024)}));
    // Had the write left the old block in the cache, this read would return the original pattern
    // without a call.
    ASSERT_EQ(read(1030, 5), 5u);
    EXPECT_EQ(into, Bytes(5, 0x77));
    EXPECT_EQ(disk.calls.back(), readOf(1024));
}

TEST_F(DiskDrivers, WriteFailures)
{
    struct Case {
        const char* what;
        uint64_t pos;
        size_t size;
        std::map<size_t, std::optional<uint64_t>> results;
        std::optional<uint64_t> result;
        Type event;
    };
    // A partial block takes two calls, a read and then a write. With 600 bytes, call 0 writes the
    // first 512 and call 1 is the read for the remaining 88, so its failure still leaves 512 bytes
    // written. For 10 bytes at 100, call 0 is already that read.
    const Case cases[] = {
        {"first block unanswered", 0, 512, {{0, std::nullopt}}, std::nullopt, Type::ParameterOutOfRange},
        {"later block unanswered", 0, 1024, {{1, std::nullopt}}, 512, Type::EndOfDiskReached},
        {"first block's read", 100, 10, {{0, 0}}, std::nullopt, Type::ParameterOutOfRange},
        {"later block's read", 0, 600, {{1, 0}}, 512, Type::EndOfDiskReached},
    };
    for (const auto& c : cases) {
        ScriptedDisk fresh;
        fresh.results = c.results;
        const Bytes bytes(c.size, 0x42);
        zar::test_support::event_recorder events;
        EXPECT_EQ(fresh.writeLogicalDisk(*sim.link, events.function(), fresh, c.pos, bytes.data(), bytes.size(), budget,
                                         MemoryType::SD),
                  c.result)
            << c.what;
        EXPECT_EQ(events.events(), (std::vector<reported_event>{{c.event, APIEvent::Severity::Error}})) << c.what;
    }
}

} // namespace
} // namespace zarorv::Disk
