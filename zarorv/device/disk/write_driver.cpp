/*
 * Writes block by block through the aligned hook of the derived driver, on one timeout budget that
 * the reads of partial blocks share. The first failure or a spent budget ends the loop, and the
 * result counts the blocks written until then.
 */
#include "zarorv/device/disk/write_driver.hpp"

#include "zarorv/device/disk/block_transfer.hpp"

#include <algorithm>
#include <vector>

namespace zarorv::Disk {
namespace {

// The read of a partial block reports as a block of this write: past the first block, a read
// without data is a shortfall of the write.
ReportFunction asBlockOfWrite(const ReportFunction& report, const Block& block)
{
    return [report, first = block.index == 0](APIEvent::Type type, APIEvent::Severity severity) {
        if (type == APIEvent::Type::ParameterOutOfRange && !first)
            type = APIEvent::Type::EndOfDiskReached;
        report(type, severity);
    };
}

} // namespace

std::optional<uint64_t> WriteDriver::writeLogicalDisk(Communication& com, ReportFunction report, ReadDriver& reader,
                                                      uint64_t pos, const uint8_t* from, uint64_t amount,
                                                      std::chrono::milliseconds timeout, MemoryType memType)
{
    if (amount == 0)
        return 0;
    const uint64_t blockSize = getBlockSizeBounds().second;
    std::vector<uint8_t> scratch(blockSize, 0);
    pos += offset;
    std::optional<uint64_t> done;
    uint64_t taken = 0;
    forEachBlock(pos, amount, blockSize, [&](const Block& block) {
        if (timeout.count() < 0)
            return false;
        const uint8_t* source = from + taken;
        // With blocks of 512, a write of 100 bytes at 500 reads block 0, replaces its bytes 500 to
        // 511 and writes it back whole, then does the same for bytes 0 to 87 of block 1.
        if (block.length < blockSize) {
            const auto started = std::chrono::steady_clock::now();
            const auto read = reader.readLogicalDisk(com, asBlockOfWrite(report, block), block.number * blockSize,
                                                     scratch.data(), blockSize, timeout, memType);
            timeout -= elapsedSince(started);
            // An empty result differs from blockSize too. Merging into a block read short would
            // write stale scratch bytes to the disk.
            if (read != blockSize)
                return false;
            std::copy_n(from + taken, block.length, scratch.begin() + static_cast<std::ptrdiff_t>(block.start));
            source = scratch.data();
        }
        const auto started = std::chrono::steady_clock::now();
        const auto result =
            writeLogicalDiskAligned(com, report, block.number * blockSize, source, blockSize, timeout, memType);
        timeout -= elapsedSince(started);
        if (!result || *result < block.needed()) {
            report(blockFailure(timeout, block, result), APIEvent::Severity::Error);
            return false;
        }
        taken += block.length;
        done = taken;
        return true;
    });
    // Runs after a failed write as well, since earlier blocks may have changed and a partial
    // block's read has just cached the old contents.
    reader.invalidateCache(pos, amount, memType);
    return done;
}

} // namespace zarorv::Disk
