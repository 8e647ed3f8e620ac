#pragma once

#include "core/firmware/fw_extract.hpp"
#include "tests/support/bootloader/flash_rig.hpp"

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

// An Orvix TOVEN 3 on a flash rig, with a firmware package for it written with the package writer
// and read back as the application reads it; the package is release 3.4.5.6.
class toven3_flash_rig : public flash_rig {
public:
    static constexpr std::uint8_t product = 0x21;
    static constexpr const char* serial = "X71234";

    explicit toven3_flash_rig(const toven3_images& sizes = {});

    std::unique_ptr<zarorv::Bootloader::FWRepo> repository() const override;

private:
    std::shared_ptr<const core::fw_extract> package;
};

} // namespace zar::test_support
