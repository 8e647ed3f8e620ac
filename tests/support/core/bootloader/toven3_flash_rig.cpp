#include "tests/support/core/bootloader/toven3_flash_rig.hpp"

#include "core/firmware/zarorv_repo.hpp"
#include "devsim/models/model_profiles.hpp"
#include "tests/support/core/firmware/package_writer.hpp"
#include "tests/support/device/model_records.hpp"
#include "tests/support/firmware/ief_writer.hpp"
#include "zarorv/bootloader/key_store.hpp"
#include "zarorv/models/model_catalogue.hpp"

#include <stdexcept>

namespace zar::test_support {
namespace {

constexpr std::uint8_t enciphered_chip = 0x5B;

devsim::bootloader_memory memory_for(const generated_keys& keys, const std::vector<zarorv::ChipInfo>& chips)
{
    devsim::bootloader_memory memory;
    memory.keys = keys.device_keys(toven3_flash_rig::product);
    memory.encrypting_chips = {enciphered_chip};
    memory.script.start_polls = 1;
    memory.script.validate_delay = std::chrono::milliseconds{0};
    for (const auto& chip : chips)
        memory.flashed_versions[chip.id] = toven3_flash_rig::flashed;
    return memory;
}

bytes pattern(std::size_t size, std::uint8_t seed)
{
    bytes out(size);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 251);
    return out;
}

} // namespace

toven3_flash_rig::toven3_flash_rig(const toven3_images& sizes) : keys(generated_keys::draw())
{
    zarorv::Bootloader::setKeyStore(keys.store());
    auto profile = devsim::model_profile("toven3", serial);
    device = zarorv::makeModelDevice(recordFor(profile));
    if (!device)
        throw std::runtime_error("no TOVEN 3 for the serial");
    const auto& chips = device->getChipInfo();
    profile.components.clear();
    for (const auto& chip : chips)
        profile.components.push_back({true, 0, 0, chip.id, running, 0});
    bootloader = std::make_shared<devsim::bootloader_device>(memory_for(keys, chips));
    profile.bootloader = bootloader;
    attached = link_rediscoverable(*device, profile, std::chrono::milliseconds{0});

    package_spec spec{.version = {3, 4, 5, 6}};
    for (const auto& chip : chips) {
        const auto count = sizes.sector_counts.contains(chip.id) ? sizes.sector_counts.at(chip.id) : sizes.sectors;
        ief_spec image{.product = product, .chip = chip.id};
        bytes& whole = images[chip.id];
        for (std::uint32_t number = 0; number < count; ++number) {
            auto sector = pattern(sizes.sector_size, static_cast<std::uint8_t>(chip.id + number));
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
