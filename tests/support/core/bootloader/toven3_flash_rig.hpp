#pragma once

#include "core/firmware/fw_extract.hpp"
#include "devsim/bootloader/bootloader_device.hpp"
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

// The sizes of the images a rig packages.
struct toven3_images {
    // Sectors of every chip's image, and of each one's sectors (a multiple of 8, for the enciphered
    // chip); a chip listed in `sector_counts` has that many sectors instead.
    std::size_t sectors = 2;
    std::size_t sector_size = 1024;
    std::map<std::uint8_t, std::size_t> sector_counts{};
};

// An Orvix TOVEN 3 linked in process to a simulated device whose bootloader takes the update, found
// again after each restart, and a firmware package for it written with the package writer and read
// back as the application reads it. Its chips run 1.0 and report 2.3 once flashed; the package is
// release 3.4.5.6. Installs the keys it drew as the library's key store.
class toven3_flash_rig {
public:
    static constexpr std::uint8_t product = 0x21;
    static constexpr const char* serial = "X71234";
    static constexpr std::uint32_t running = 0x0100;
    static constexpr std::uint32_t flashed = 0x0203;

    explicit toven3_flash_rig(const toven3_images& sizes = {});

    // A fresh repository over the package, as the application hands one to the library.
    std::unique_ptr<zarorv::Bootloader::FWRepo> repository() const;
    // The bytes each chip should hold once flashed.
    const std::map<std::uint8_t, bytes>& expected() const { return images; }

    std::shared_ptr<devsim::bootloader_device> bootloader;
    std::shared_ptr<zarorv::Device> device;
    std::shared_ptr<attached_devices> attached;

private:
    generated_keys keys;
    temp_folder folder;
    std::map<std::uint8_t, bytes> images;
    std::shared_ptr<const core::fw_extract> package;
};

} // namespace zar::test_support
