#pragma once

#include "devsim/bootloader/bootloader_device.hpp"
#include "devsim/sim/device_profile.hpp"
#include "tests/support/bootloader/generated_keys.hpp"
#include "tests/support/device/finding_driver.hpp"
#include "tests/support/firmware/bytes.hpp"
#include "tests/support/temp_folder.hpp"
#include "zarorv/device/device.hpp"
#include "zarorv/firmware/fw_repo.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

namespace zar::test_support {

// A device of the model its serial names, linked in process to a simulated device whose bootloader
// takes the update, found again after each restart. Its chips run 1.0 and report 2.3 once flashed.
// Installs the keys it drew as the library's key store. A model's rig writes the firmware file and
// reads it back as the application does.
class flash_rig {
public:
    static constexpr std::uint32_t running = 0x0100;
    static constexpr std::uint32_t flashed = 0x0203;

    // `profile` plays the device, reporting every chip of its model whose version the library
    // checks (the others are for board revisions it is not); `memory` is what its bootloader starts
    // with, to which the rig adds the model's keys and the versions flashed chips report.
    flash_rig(devsim::device_profile profile, devsim::bootloader_memory memory);
    virtual ~flash_rig() = default;
    flash_rig(const flash_rig&) = delete;
    flash_rig& operator=(const flash_rig&) = delete;

    // A fresh repository over the firmware file, as the application hands one to the library.
    virtual std::unique_ptr<zarorv::Bootloader::FWRepo> repository() const = 0;
    // The bytes each chip should hold once flashed.
    const std::map<std::uint8_t, bytes>& expected() const { return images; }

    std::shared_ptr<devsim::bootloader_device> bootloader;
    std::shared_ptr<zarorv::Device> device;
    std::shared_ptr<attached_devices> attached;

protected:
    // Bytes that differ from their neighbours, so a chunk out of place shows.
    static bytes pattern(std::size_t size, std::uint8_t seed);

    generated_keys keys;
    temp_folder folder;
    std::map<std::uint8_t, bytes> images;
};

} // namespace zar::test_support
