/*
 * Builds a firmware package with an image for each chip of the model, cut into numbered sectors,
 * and loads it once for all repositories. The expected bytes are gathered from the same sectors as
 * they are made, so both sides match.
 */
#include "tests/support/core/bootloader/toven3_flash_rig.hpp"

#include "core/firmware/zarorv_repo.hpp"
#include "devsim/models/model_profiles.hpp"
#include "tests/support/core/firmware/package_writer.hpp"
#include "tests/support/firmware/ief_writer.hpp"

#include <stdexcept>

namespace zar::test_support {
namespace {

constexpr std::uint8_t enciphered_chip = 0x5B;

devsim::bootloader_memory toven3_memory()
{
    devsim::bootloader_memory memory;
    memory.encrypting_chips = {enciphered_chip};
    memory.script.start_polls = 1;
    memory.script.validate_delay = std::chrono::milliseconds{0};
    return memory;
}

} // namespace

toven3_flash_rig::toven3_flash_rig(const toven3_images& sizes)
    : flash_rig(devsim::model_profile("toven3", serial), toven3_memory())
{
    package_spec spec{.version = {3, 4, 5, 6}};
    for (const auto& chip : device->getChipInfo()) {
        const auto count = sizes.sector_counts.contains(chip.id) ? sizes.sector_counts.at(chip.id) : sizes.sectors;
        ief_spec image{.product = product, .chip = chip.id};
        // Creates the entry even when the chip has no sectors, so its expected image is then
        // empty.
        bytes& whole = images[chip.id];
        for (std::uint32_t number = 0; number < count; ++number) {
            // The number shifts the seed so that neighbouring sectors differ: chip 0x5B starts
            // sector 0 with 0x5B and sector 2 with 0x5D.
            auto sector = pattern(sizes.sector_size, static_cast<std::uint8_t>(chip.id + number));
            // Must come before the sector is moved into the image.
            append(whole, sector);
            image.sectors.push_back({number, std::move(sector)});
        }
        spec.images.push_back({chip.imageName, {2, 3}, build_ief(image)});
    }
    auto extract = std::make_shared<core::fw_extract>();
    if (!extract->load(write_bytes(folder.path() / "toven3.bin", build_package(spec))))
        throw std::runtime_error("the package did not load");
    package = extract;
}

std::unique_ptr<zarorv::Bootloader::FWRepo> toven3_flash_rig::repository() const
{
    return std::make_unique<core::zarorv_repo>(package);
}

} // namespace zar::test_support
