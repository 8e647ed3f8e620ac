#pragma once

#include "devsim/bootloader/bootloader_memory.hpp"
#include "tests/support/bootloader/bootloader_sim.hpp"
#include "tests/support/bootloader/generated_keys.hpp"
#include "tests/support/bootloader/image_repo.hpp"
#include "tests/support/clock/manual_clock.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/firmware/zip_writer.hpp"
#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/bootloader/key_store.hpp"
#include "zarorv/device/chip_info.hpp"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zarorv::Bootloader::test {

using zar::devsim::byte_vector;

inline constexpr uint8_t rawProduct = 36;
inline constexpr uint8_t rawChipId = 0x52;

// Bytes that differ from their neighbours, so a chunk out of place shows.
inline byte_vector patternBytes(size_t size, uint8_t seed = 0)
{
    byte_vector bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 7 + i / 251 + seed);
    return bytes;
}

inline std::vector<uint8_t> zipOf(const byte_vector& content)
{
    return zar::test_support::zip_archive({{"image.bin", content}}, 8);
}

inline ChipInfo rawChip(uint8_t id = rawChipId)
{
    ChipInfo chip;
    chip.id = id;
    chip.name = "Raw chip";
    chip.imageName = "raw.zip";
    chip.imageFormat = 1;
    return chip;
}

// Steps `clock` by `wait` whenever a wait that long is in progress (the link's read thread may
// wait as long until it parks) until `result` is ready; whether it became ready.
template <class T>
bool stepUntilReady(zar::test_support::manual_clock& clock, std::future<T>& result,
                    std::chrono::steady_clock::duration wait)
{
    return zar::test_support::eventually([&] {
        if (clock.has_wait_for(wait))
            clock.advance(wait);
        return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
}

// A simulated device whose chip answers the raw link, with the library's keys installed and the
// bootloader clock put back afterwards.
class RawFlashTest : public testing::Test {
protected:
    void SetUp() override { setKeyStore(keys.store()); }
    void TearDown() override
    {
        setKeyStore(nullptr);
        setBootloaderClock(nullptr);
    }

    static zar::devsim::bootloader_memory rawMemory(bool extended, uint8_t reported = rawChipId)
    {
        zar::devsim::bootloader_memory memory;
        memory.raw = zar::devsim::raw_bootloader_script{.extended = extended, .chip_id = reported};
        return memory;
    }

    zar::test_support::image_repo repoWith(const byte_vector& content) const
    {
        zar::test_support::image_repo repo;
        repo.images["raw.zip"] = zipOf(content);
        return repo;
    }

    // The raw requests the simulator took with this command, in order; `extended` tells the framing.
    static std::vector<byte_vector> requestsFor(const zar::devsim::bootloader_memory& memory, uint8_t command,
                                                bool extended)
    {
        std::vector<byte_vector> found;
        const size_t head = extended ? 6 : 0;
        for (const auto& request : memory.chip_requests) {
            if (request.size() > head && request[head] == command && !(request.size() == 2 && request[0] == 0x1B))
                found.push_back(request);
        }
        return found;
    }

    const zar::test_support::generated_keys keys = zar::test_support::generated_keys::draw();
};

} // namespace zarorv::Bootloader::test
