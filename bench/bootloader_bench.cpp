// A 4 MiB chip image flashed through a type-5 Application into the simulated bootloader over the
// in-process link, beside the link's own round trips for update requests of the same size. The
// bootloader's pauses are scaled to zero, so only the work and the round trips count.

#include "devsim/bootloader/bootloader_device.hpp"
#include "tests/support/bootloader/image_repo.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/firmware/ief_writer.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "zarorv/bootloader/application.hpp"
#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/link/extended_response_filter.hpp"
#include "zarorv/messages/extended_response_message.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace zarorv::Bootloader;

constexpr uint8_t product = 36;
constexpr uint8_t chipId = 0x52;
constexpr size_t imageSize = size_t{4} << 20;
// The largest multiple of 16 whose request still fits one packet of the USB link.
constexpr size_t sectorSize = 65504;
// Both runs are repeated this often: the simulated device keeps everything it was sent.
constexpr int runs = 8;

// Pauses end at once; waits for an answer end when it arrives, as on the steady clock. A clock
// scaled to zero would turn those waits into spinning, which takes the CPU the link needs.
class NoPauses : public zarorv::Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition, TimePoint deadline,
                   const std::function<bool()>& done) override
    {
        return condition.wait_until(lock, deadline, done);
    }
    void sleepFor(std::chrono::steady_clock::duration) override {}
};

std::vector<zar::test_support::bytes> imageSectors()
{
    std::vector<zar::test_support::bytes> sectors;
    for (size_t done = 0; done < imageSize; done += sectorSize) {
        zar::test_support::bytes sector(std::min(sectorSize, imageSize - done));
        for (size_t i = 0; i < sector.size(); ++i)
            sector[i] = static_cast<uint8_t>(done + i * 7);
        sectors.push_back(std::move(sector));
    }
    return sectors;
}

// An open test device whose simulated bootloader answers Start at once.
std::shared_ptr<zar::test_support::test_device> simulatedDevice()
{
    zar::devsim::bootloader_memory memory;
    memory.script.start_polls = 0;
    memory.script.validate_delay = 0ms;
    auto profile = zar::test_support::sample_profile();
    profile.bootloader = std::make_shared<zar::devsim::bootloader_device>(std::move(memory));
    auto device = zar::test_support::test_device::make(std::move(profile));
    device->product_id = product;
    if (!device->com->open())
        return nullptr;
    return device;
}

zarorv::ChipInfo mainChip()
{
    zarorv::ChipInfo chip;
    chip.id = chipId;
    chip.name = "Main chip";
    chip.imageName = "main.ief";
    return chip;
}

void countBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(imageSize));
    state.counters["MiB/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 4, benchmark::Counter::kIsRate);
}

void flashThroughApplication(benchmark::State& state)
{
    setBootloaderClock(std::make_shared<NoPauses>());
    const auto device = simulatedDevice();
    if (!device) {
        state.SkipWithError("the link did not open");
        return;
    }
    zar::test_support::ief_spec image{.product = product, .chip = chipId};
    uint32_t number = 0;
    for (auto& sector : imageSectors())
        image.sectors.push_back({number++, std::move(sector)});
    zar::test_support::image_repo repo;
    repo.images["main.ief"] = zar::test_support::build_ief(image);
    const auto flash = [&] { return Application(device.get(), mainChip(), false, false).flash(repo, {}); };
    // The first run pays for memory the process has not touched yet; both benchmarks leave it out.
    bool flashed = flash();
    for (auto _ : state) {
        flashed = flashed && flash();
        if (!flashed) {
            state.SkipWithError("the flash failed");
            break;
        }
    }
    countBytes(state);
    device->com->close();
    setBootloaderClock(nullptr);
}
BENCHMARK(flashThroughApplication)->Iterations(runs)->UseRealTime()->Unit(benchmark::kMillisecond);

// One update request and its answer, as the link alone does it.
bool roundTrip(zarorv::Communication& link, const CommandHeader& header, const std::vector<uint8_t>& data)
{
    const auto answer = std::dynamic_pointer_cast<zarorv::ExtendedResponseMessage>(link.waitForMessageSync(
        [&] { return link.sendExtendedCommand(updateCommand, makeUpdateRequest(header, data)); },
        std::make_shared<zarorv::ExtendedResponseFilter>(updateCommand), 3000ms));
    return answer && answer->response == 0;
}

void linkRoundTrips(benchmark::State& state)
{
    const auto device = simulatedDevice();
    if (!device) {
        state.SkipWithError("the link did not open");
        return;
    }
    const auto sectors = imageSectors();
    const auto sendImage = [&] {
        bool answered = roundTrip(*device->com, {chipId, UpdateCode::Start, 0, 0, uint32_t(imageSize)}, {});
        uint32_t offset = 0;
        for (const auto& sector : sectors) {
            answered =
                answered &&
                roundTrip(*device->com, {chipId, UpdateCode::WriteData, 0, offset, uint32_t(sector.size())}, sector);
            offset += static_cast<uint32_t>(sector.size());
        }
        return answered;
    };
    bool answered = sendImage();
    for (auto _ : state) {
        answered = answered && sendImage();
        if (!answered) {
            state.SkipWithError("a request went unanswered");
            break;
        }
    }
    countBytes(state);
    device->com->close();
}
BENCHMARK(linkRoundTrips)->Iterations(runs)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
