/*
 * Pairs a library device with a simulated one that can be flashed. The library device is made
 * first, because its product id picks the bootloader's keys and its chip list fills both the
 * reported components and the versions after flashing.
 */
#include "tests/support/bootloader/flash_rig.hpp"

#include "tests/support/device/model_records.hpp"
#include "zarorv/bootloader/key_store.hpp"
#include "zarorv/models/model_catalogue.hpp"

#include <stdexcept>
#include <utility>

namespace zar::test_support {

flash_rig::flash_rig(devsim::device_profile profile, devsim::bootloader_memory memory) : keys(generated_keys::draw())
{
    zarorv::Bootloader::setKeyStore(keys.store());
    device = zarorv::makeModelDevice(recordFor(profile));
    if (!device)
        throw std::runtime_error("no model for the serial " + profile.serial);
    memory.keys = keys.device_keys(device->getProductId());
    profile.components.clear();
    for (const auto& chip : device->getChipInfo()) {
        if (!chip.checkVersion)
            continue;
        profile.components.push_back({true, 0, 0, chip.id, running, 0});
        memory.flashed_versions[chip.id] = flashed;
    }
    bootloader = std::make_shared<devsim::bootloader_device>(std::move(memory));
    profile.bootloader = bootloader;
    attached = link_rediscoverable(*device, std::move(profile), std::chrono::milliseconds{0});
}

bytes flash_rig::pattern(std::size_t size, std::uint8_t seed)
{
    bytes out(size);
    // Steps of 7 alone repeat every 256 bytes; `i / 251` breaks that. With seed 0, byte 0 is 0 and
    // byte 256 is 1792 + 1, cut to 1.
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 251);
    return out;
}

} // namespace zar::test_support
