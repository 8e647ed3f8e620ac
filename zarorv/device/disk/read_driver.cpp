/*
 * Serves a read from the cached block as far as that reaches, then fetches the rest block by block
 * through the aligned hook of the derived driver. Whole blocks go straight into the caller's
 * buffer, partial ones through a scratch block. The timeout is one budget for the whole call, and
 * the last block is cached only when all blocks succeeded.
 */
#include "zarorv/device/disk/read_driver.hpp"

#include "zarorv/device/disk/block_transfer.hpp"

#include <algorithm>

namespace zarorv::Disk {

std::optional<uint64_t> ReadDriver::readLogicalDisk(Communication& com, ReportFunction report, uint64_t pos,
                                                    uint8_t* into, uint64_t amount, std::chrono::milliseconds timeout,
                                                    MemoryType memType)
{
    if (amount == 0)
        return 0;
    // The cache is searched and filled with positions that already include the offset.
    pos += offset;
    std::optional<uint64_t> done;
    if (const uint64_t cached = readFromCache(pos, into, amount, memType); cached > 0) {
        if (cached == amount)
            return cached;
        // With block 0 of 512 bytes cached, a read of 512 bytes at 256 takes 256 from the cache
        // and goes on at 512 for the other 256.
        done = cached;
        pos += cached;
        into += cached;
        amount -= cached;
    }

    const uint64_t blockSize = getBlockSizeBounds().second;
    std::vector<uint8_t> scratch;
    uint64_t delivered = 0;
    const uint8_t* lastBlock = nullptr;
    uint64_t lastNumber = 0;
    bool complete = true;
    forEachBlock(pos, amount, blockSize, [&](const Block& block) {
        if (timeout.count() < 0) {
            complete = false;
            return false;
        }
        const bool whole = block.length == blockSize;
        if (!whole)
            scratch.resize(blockSize);
        uint8_t* buffer = whole ? into + delivered : scratch.data();
        const auto started = std::chrono::steady_clock::now();
        const auto result =
            readLogicalDiskAligned(com, report, block.number * blockSize, buffer, blockSize, timeout, memType);
        // Charged before the failure check, because blockFailure looks at the time that is left.
        timeout -= elapsedSince(started);
        if (!result || *result < block.needed()) {
            report(blockFailure(timeout, block, result), APIEvent::Severity::Error);
            complete = false;
            return false;
        }
        if (!whole)
            std::copy_n(scratch.data() + block.start, block.length, into + delivered);
        delivered += block.length;
        done = done.value_or(0) + block.length;
        lastBlock = buffer;
        lastNumber = block.number;
        return true;
    });
    // lastBlock still points to valid bytes: scratch keeps its size after the first resize, so it
    // is not reallocated.
    if (complete)
        storeInCache(memType, lastNumber * blockSize, lastBlock, blockSize);
    return done;
}

void ReadDriver::invalidateCache(uint64_t pos, uint64_t amount, MemoryType memType)
{
    CachedBlock* cached = cacheOf(memType);
    if (!cached || cached->data.empty())
        return;
    // Equality counts as well, so a range that only touches the block drops it: a block at 0 of
    // 512 bytes goes for position 512.
    if (cached->position <= pos + amount && pos <= cached->position + cached->data.size())
        cached->data.clear();
}

ReadDriver::CachedBlock* ReadDriver::cacheOf(MemoryType memType)
{
    const auto index = static_cast<size_t>(memType);
    return index < cache.size() ? &cache[index] : nullptr;
}

uint64_t ReadDriver::readFromCache(uint64_t pos, uint8_t* into, uint64_t amount, MemoryType memType)
{
    const CachedBlock* cached = cacheOf(memType);
    if (!cached || cached->data.empty() || std::chrono::steady_clock::now() - cacheTime > cacheLifetime)
        return 0;
    const uint64_t end = cached->position + cached->data.size();
    if (pos < cached->position || pos > end)
        return 0;
    const uint64_t count = std::min(amount, end - pos);
    std::copy_n(cached->data.begin() + static_cast<std::ptrdiff_t>(pos - cached->position), count, into);
    return count;
}

void ReadDriver::storeInCache(MemoryType memType, uint64_t position, const uint8_t* block, uint64_t size)
{
    CachedBlock* cached = cacheOf(memType);
    if (!cached)
        return;
    // A copy, since the block lies in the caller's buffer or in scratch, which ends with the read.
    cached->data.assign(block, block + size);
    cached->position = position;
    cacheTime = std::chrono::steady_clock::now();
}

} // namespace zarorv::Disk
