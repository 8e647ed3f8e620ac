// A 4 MiB chip image flashed into the simulated bootloaders over the in-process link: through a
// type-5 Application, the raw link of type 0, the command bootloader of type 3, a type-1 SALK
// conversation (one frame per 2048-byte sector) and a type-2 tunnelled one (one frame per 1536-byte
// chunk), beside the link's own round trips for requests of the same size and its raw write rate,
// and the whole TOVEN 3 update (four chips of about 4 MiB each, from a firmware package, with its
// restarts, reconnects and connection check). The bootloaders' pauses end at once, so only the work
// and the round trips count.

#include "devsim/bootloader/bootloader_device.hpp"
#include "tests/support/bootloader/bootloader_sim.hpp"
#include "tests/support/bootloader/generated_keys.hpp"
#include "tests/support/bootloader/image_repo.hpp"
#include "tests/support/clock/leaping_clock.hpp"
#include "tests/support/core/bootloader/toven3_flash_rig.hpp"
#include "tests/support/device/test_device.hpp"
#include "tests/support/firmware/ief_writer.hpp"
#include "tests/support/firmware/zip_writer.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "zarorv/bootloader/application.hpp"
#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/bootloader/command_communication.hpp"
#include "zarorv/bootloader/flash_run.hpp"
#include "zarorv/bootloader/key_store.hpp"
#include "zarorv/bootloader/raw_communication.hpp"
#include "zarorv/bootloader/salk_communication.hpp"
#include "zarorv/bootloader/salk_tunnel_communication.hpp"
#include "zarorv/device/reconnect_clock.hpp"
#include "zarorv/link/extended_response_filter.hpp"
#include "zarorv/messages/extended_response_message.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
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

// Runs `run` once unmeasured (the first run pays for memory the process has not touched yet), then
// once per iteration; the first failure ends the benchmark with `failure`.
template <class Run>
void repeatRuns(benchmark::State& state, Run run, const char* failure)
{
    bool succeeded = run();
    for (auto _ : state) {
        succeeded = succeeded && run();
        if (!succeeded) {
            state.SkipWithError(failure);
            break;
        }
    }
}

void flashThroughApplication(benchmark::State& state)
{
    // Pauses end at once; waits for an answer end when it arrives, as on the steady clock. A clock
    // scaled to zero would turn those waits into spinning, which takes the CPU the link needs.
    setBootloaderClock(std::make_shared<zar::test_support::leaping_clock>());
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
    repeatRuns(state, flash, "the flash failed");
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
    repeatRuns(state, sendImage, "a request went unanswered");
    countBytes(state);
    device->com->close();
}
BENCHMARK(linkRoundTrips)->Iterations(runs)->UseRealTime()->Unit(benchmark::kMillisecond);

// The keys the raw and command bootloaders unlock with, installed for the benchmark's length.
struct InstalledKeys {
    InstalledKeys() { setKeyStore(keys.store()); }
    ~InstalledKeys() { setKeyStore(nullptr); }
    const zar::test_support::generated_keys keys = zar::test_support::generated_keys::draw();
};

zar::test_support::bytes imageBytes()
{
    zar::test_support::bytes image;
    for (auto& sector : imageSectors())
        image.insert(image.end(), sector.begin(), sector.end());
    return image;
}

// Flashes the image in `repo` again and again through the chip conversation that `make` gives for
// an open link to the simulated device `memory` describes.
template <class Make>
void flashThroughChipLink(benchmark::State& state, zar::devsim::bootloader_memory memory,
                          const zar::test_support::image_repo& repo, Make make)
{
    setBootloaderClock(std::make_shared<zar::test_support::leaping_clock>());
    const InstalledKeys installed;
    zar::test_support::bootloader_sim sim(std::move(memory), product, installed.keys);
    if (!sim.opened) {
        state.SkipWithError("the link did not open");
        setBootloaderClock(nullptr);
        return;
    }
    const auto flash = [&] {
        const auto chip = make(sim.device.get());
        return chip->open() && chip->flash(repo, {});
    };
    repeatRuns(state, flash, "the flash failed");
    countBytes(state);
    setBootloaderClock(nullptr);
}

void flashThroughRawLink(benchmark::State& state)
{
    zar::devsim::bootloader_memory memory;
    memory.raw = zar::devsim::raw_bootloader_script{.extended = true, .chip_id = chipId};
    zar::test_support::image_repo repo;
    // Stored, so the archive costs a copy and its CRC, not an inflate.
    repo.images["raw.zip"] = zar::test_support::zip_archive({{"image.bin", imageBytes()}}, 0);
    auto chip = mainChip();
    chip.imageName = "raw.zip";
    flashThroughChipLink(state, std::move(memory), repo,
                         [&](zarorv::Device* device) { return std::make_unique<RawCommunication>(device, chip); });
}
BENCHMARK(flashThroughRawLink)->Iterations(runs)->UseRealTime()->Unit(benchmark::kMillisecond);

void flashThroughCommandBootloader(benchmark::State& state)
{
    zar::devsim::bootloader_memory memory;
    memory.mode = zar::devsim::device_mode::bootloader;
    memory.command = zar::devsim::command_bootloader_script{};
    // Sectors of 4 KiB: the first KiB of each goes unanswered, the rest in one answered request.
    constexpr size_t commandSector = 4096;
    zar::test_support::ief_spec image{.product = product, .chip = chipId};
    const auto bytes = imageBytes();
    for (size_t done = 0; done < bytes.size(); done += commandSector)
        image.sectors.push_back(
            {uint32_t(done / commandSector),
             {bytes.begin() + std::ptrdiff_t(done), bytes.begin() + std::ptrdiff_t(done + commandSector)}});
    zar::test_support::image_repo repo;
    repo.images["main.ief"] = zar::test_support::build_ief(image);
    flashThroughChipLink(state, std::move(memory), repo, [](zarorv::Device* device) {
        return std::make_unique<CommandCommunication>(device, mainChip());
    });
}
BENCHMARK(flashThroughCommandBootloader)->Iterations(runs)->UseRealTime()->Unit(benchmark::kMillisecond);

// What the link itself carries: the image written as the raw link's extended chunk requests to
// an awake raw bootloader, back to back, with no request around them and nothing read back; the
// run ends once the simulated chip holds every byte.
void linkRawWrites(benchmark::State& state)
{
    const InstalledKeys installed;
    zar::devsim::bootloader_memory memory;
    memory.raw = zar::devsim::raw_bootloader_script{.extended = true, .chip_id = chipId};
    zar::test_support::bootloader_sim sim(std::move(memory), product, installed.keys);
    RawCommunication raw(sim.device.get(), mainChip());
    if (!sim.opened || !raw.open()) {
        state.SkipWithError("the link did not open");
        return;
    }
    std::vector<std::vector<uint8_t>> frames;
    const auto bytes = imageBytes();
    for (size_t done = 0; done < bytes.size(); done += RawCommunication::extendedChunkSize) {
        const size_t length = std::min(bytes.size() - done, RawCommunication::extendedChunkSize);
        std::vector<uint8_t> frame{0xAA, 0xAA, 0x55, 0x55, uint8_t(length + 1), uint8_t((length + 1) >> 8), 4};
        frame.insert(frame.end(), bytes.begin() + std::ptrdiff_t(done), bytes.begin() + std::ptrdiff_t(done + length));
        frames.push_back(std::move(frame));
    }
    const auto held = [&] {
        return sim.bootloader->with([](zar::devsim::bootloader_memory& memory) {
            auto& chip = memory.chips[chipId];
            chip.transfer = true;
            return chip.image.size();
        });
    };
    const auto writeImage = [&] {
        sim.bootloader->with([](zar::devsim::bootloader_memory& memory) { memory.chips[chipId].image.clear(); });
        held();
        for (const auto& frame : frames) {
            if (!sim.device->com->writeBytes(frame))
                return false;
        }
        while (held() < bytes.size())
            std::this_thread::yield();
        return true;
    };
    repeatRuns(state, writeImage, "a write failed");
    countBytes(state);
}
BENCHMARK(linkRawWrites)->Iterations(runs)->UseRealTime()->Unit(benchmark::kMillisecond);

// The SALK bootloader's chips: the main chip reached directly, the tunnelled one through it.
constexpr uint8_t salkChipId = 0x3F;
constexpr uint8_t tunnelledChipId = 0x40;
constexpr size_t salkSectorSize = 2048;
constexpr size_t salkSectors = imageSize / salkSectorSize;
constexpr size_t tunnelChunks =
    (imageSize + SALKTunnelCommunication::chunkSize - 1) / SALKTunnelCommunication::chunkSize;

// An open test device whose simulated SALK bootloader programs a whole image in one poll.
std::shared_ptr<zar::test_support::test_device> salkDevice()
{
    zar::devsim::bootloader_memory memory;
    memory.salk_chips[salkChipId].max_sector_size = salkSectorSize;
    memory.salk_chips[tunnelledChipId].tunnelled = true;
    memory.salk_chips[tunnelledChipId].program_step = imageSize;
    auto profile = zar::test_support::sample_profile();
    profile.bootloader = std::make_shared<zar::devsim::bootloader_device>(std::move(memory));
    auto device = zar::test_support::test_device::make(std::move(profile));
    device->product_id = product;
    if (!device->com->open())
        return nullptr;
    return device;
}

zarorv::ChipInfo salkChip(uint8_t id)
{
    zarorv::ChipInfo chip;
    chip.id = id;
    chip.name = "SALK chip";
    chip.imageName = "salk.bin";
    return chip;
}

// `flash` repeated over the open SALK conversation that `make` gives for the device; the image goes
// `steps` round trips, one per sector or chunk.
template <class Make, class Flash>
void flashThroughSALKLink(benchmark::State& state, Make make, size_t steps, Flash flash)
{
    setBootloaderClock(std::make_shared<zar::test_support::leaping_clock>());
    const auto device = salkDevice();
    if (!device) {
        state.SkipWithError("the link did not open");
        return;
    }
    const auto conversation = make(device.get());
    const bool opened = conversation->open();
    repeatRuns(
        state, [&] { return opened && flash(*conversation); }, "the flash failed");
    countBytes(state);
    state.counters["sectors/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(steps), benchmark::Counter::kIsRate);
    conversation->close();
    device->com->close();
    setBootloaderClock(nullptr);
}

std::unique_ptr<SALKCommunication> salkConversation(zarorv::Device* device)
{
    return std::make_unique<SALKCommunication>(device, salkChip(salkChipId), false, false);
}

void flashThroughSALK(benchmark::State& state)
{
    zar::test_support::ief_spec image{.product = product, .chip = salkChipId};
    const auto bytes = imageBytes();
    for (uint32_t number = 0; number < salkSectors; ++number) {
        const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(number * salkSectorSize);
        image.sectors.push_back({number, {first, first + static_cast<std::ptrdiff_t>(salkSectorSize)}});
    }
    zar::test_support::image_repo repo;
    repo.images["salk.bin"] = zar::test_support::build_ief(image);
    flashThroughSALKLink(state, salkConversation, salkSectors,
                         [&](SALKCommunication& salk) { return salk.flash(repo, {}); });
}
BENCHMARK(flashThroughSALK)->Iterations(runs)->UseRealTime()->Unit(benchmark::kMillisecond);

void flashThroughTunnel(benchmark::State& state)
{
    zar::test_support::image_repo repo;
    repo.images["salk.bin"] = imageBytes();
    const auto tunnelConversation = [](zarorv::Device* device) {
        return std::make_unique<SALKTunnelCommunication>(device, salkChip(tunnelledChipId));
    };
    flashThroughSALKLink(state, tunnelConversation, tunnelChunks,
                         [&](SALKTunnelCommunication& tunnel) { return tunnel.flash(repo, {}); });
}
BENCHMARK(flashThroughTunnel)->Iterations(runs)->UseRealTime()->Unit(benchmark::kMillisecond);

// The SALK link alone: one 0x14 frame of a sector's size per round trip, as the type-1 flash sends.
void salkLinkRoundTrips(benchmark::State& state)
{
    const std::vector<uint8_t> packet(8 + salkSectorSize, 0x00);
    flashThroughSALKLink(state, salkConversation, salkSectors, [&](SALKCommunication& salk) {
        bool answered = salk.request(0x20, {}, 45000ms, true);
        for (size_t i = 0; i < salkSectors; ++i)
            answered = answered && salk.request(0x14, packet, 1000ms, true);
        return answered;
    });
}
BENCHMARK(salkLinkRoundTrips)->Iterations(runs)->UseRealTime()->Unit(benchmark::kMillisecond);

void flashToven3(benchmark::State& state)
{
    const auto clock = std::make_shared<zar::test_support::leaping_clock>();
    setBootloaderClock(clock);
    zarorv::setReconnectClock(clock);
    zar::test_support::toven3_flash_rig rig({.sectors = imageSize / sectorSize, .sector_size = sectorSize});
    size_t total = 0;
    for (const auto& [chip, image] : rig.expected())
        total += image.size();
    const auto repo = rig.repository();
    const bool opened = rig.device->open(1, {});
    repeatRuns(
        state, [&] { return opened && flashChips(*rig.device, *repo, {}, false, true); }, "the update failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
    state.counters["MiB/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * total) / (1 << 20), benchmark::Counter::kIsRate);
    rig.device->close();
    setBootloaderClock(nullptr);
    zarorv::setReconnectClock(nullptr);
}
BENCHMARK(flashToven3)->Iterations(4)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
