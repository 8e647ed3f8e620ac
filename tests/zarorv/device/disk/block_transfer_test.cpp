/*
 * Checks the helpers behind block-wise disk transfers: forEachBlock cuts a byte range into one
 * piece per block it touches, and blockFailure picks the event for a piece that failed.
 */
#include "zarorv/device/disk/block_transfer.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace zarorv::Disk {
namespace {

using namespace std::chrono_literals;

std::vector<Block> blocksOf(uint64_t pos, uint64_t amount, uint64_t blockSize)
{
    std::vector<Block> out;
    forEachBlock(pos, amount, blockSize, [&](const Block& block) {
        out.push_back(block);
        return true;
    });
    return out;
}

TEST(BlockTransfer, BlocksCoverTheRangeExactly)
{
    struct Case {
        uint64_t pos, amount, blockSize;
        std::vector<Block> blocks;
    };
    // A piece is its running index, block number, offset in the block and byte count. For 1020 and
    // 10: 1020 / 512 is block 1 at offset 508 with 4 bytes left, then 6 bytes of block 2.
    const Case cases[] = {
        {1020, 10, 512, {{0, 1, 508, 4}, {1, 2, 0, 6}}},
        {0, 512, 512, {{0, 0, 0, 512}}},
        {512, 1024, 512, {{0, 1, 0, 512}, {1, 2, 0, 512}}},
        {100, 100, 512, {{0, 0, 100, 100}}},
        {511, 514, 512, {{0, 0, 511, 1}, {1, 1, 0, 512}, {2, 2, 0, 1}}},
        {0x3FFFF, 2, 0x40000, {{0, 0, 0x3FFFF, 1}, {1, 1, 0, 1}}},
        {5, 0, 512, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(blocksOf(c.pos, c.amount, c.blockSize), c.blocks) << c.pos << " " << c.amount;
    }
}

TEST(BlockTransfer, StopsWhenTheVisitSaysSo)
{
    // The range has 8 blocks; the second visit returns false and ends the walk.
    int visits = 0;
    forEachBlock(0, 4096, 512, [&](const Block&) { return ++visits < 2; });
    EXPECT_EQ(visits, 2);
}

TEST(BlockTransfer, FailureEvents)
{
    const Block first{0, 3, 0, 512};
    const Block later{1, 4, 0, 512};
    // Remaining time below zero decides first; exactly zero is not a timeout. Then a first block
    // without bytes is a bad position, while a short count or a later index is the end of the
    // disk.
    EXPECT_EQ(blockFailure(-1ms, first, std::nullopt), APIEvent::Type::Timeout);
    EXPECT_EQ(blockFailure(-1ms, later, 100), APIEvent::Type::Timeout);
    EXPECT_EQ(blockFailure(0ms, first, std::nullopt), APIEvent::Type::ParameterOutOfRange);
    EXPECT_EQ(blockFailure(0ms, first, 0), APIEvent::Type::ParameterOutOfRange);
    EXPECT_EQ(blockFailure(0ms, first, 100), APIEvent::Type::EndOfDiskReached);
    EXPECT_EQ(blockFailure(0ms, later, std::nullopt), APIEvent::Type::EndOfDiskReached);
}

} // namespace
} // namespace zarorv::Disk
