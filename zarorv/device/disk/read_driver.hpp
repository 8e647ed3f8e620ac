#pragma once

#include "zarorv/device/disk/driver.hpp"
#include "zarorv/events/report_function.hpp"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace zarorv {
class Communication;
} // namespace zarorv

namespace zarorv::Disk {

// Reads a memory as a flat byte space: any position and length, split into aligned blocks. The
// last block read stays cached for a second, one block per memory type.
class ReadDriver : public virtual Driver {
public:
    // The bytes read, or empty when nothing was.
    virtual std::optional<uint64_t> readLogicalDisk(Communication& com, ReportFunction report, uint64_t pos,
                                                    uint8_t* into, uint64_t amount, std::chrono::milliseconds timeout,
                                                    MemoryType memType);

    // Drops the cached block of that memory when it overlaps [pos, pos + amount].
    void invalidateCache(uint64_t pos, uint64_t amount, MemoryType memType);

protected:
    struct CachedBlock {
        std::vector<uint8_t> data;
        uint64_t position = 0;
    };
    static constexpr std::chrono::seconds cacheLifetime{1};

    // One aligned block of the maximum block size at an aligned position.
    virtual std::optional<uint64_t> readLogicalDiskAligned(Communication& com, ReportFunction report, uint64_t pos,
                                                           uint8_t* into, uint64_t amount,
                                                           std::chrono::milliseconds timeout, MemoryType memType) = 0;

    // Empty for a memory type that has no cache.
    CachedBlock* cacheOf(MemoryType memType);

    // Indexed by memory type.
    std::array<CachedBlock, 2> cache;
    // When a block was last cached, for either memory.
    std::chrono::steady_clock::time_point cacheTime;

private:
    // Copies what the fresh cache holds from `pos` on; the bytes copied.
    uint64_t readFromCache(uint64_t pos, uint8_t* into, uint64_t amount, MemoryType memType);
    void storeInCache(MemoryType memType, uint64_t position, const uint8_t* block, uint64_t size);
};

} // namespace zarorv::Disk
