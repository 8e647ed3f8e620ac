#pragma once

#include "tests/support/bootloader/flash_rig.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace zar::test_support {

// What a Lusk 2 rig's FW.bin holds for chip 0x47.
struct lusk2_firmware {
    // The one-byte version entries.
    std::uint8_t major = 2;
    std::uint8_t minor = 3;
    // The image inside the ZIP archive of the image entry; a few chunks of the raw link.
    std::size_t image_size = 5000;
};

// A Tesk-Lusk 2, whose chip 0x47 answers the raw bootloader link with its extended framing, on a
// flash rig, with a FW.bin for it: release 5.6.7.8, its image entry a deflated ZIP archive and its
// version entries one byte each.
class lusk2_flash_rig : public flash_rig {
public:
    static constexpr std::uint8_t chip = 0x47;
    static constexpr const char* serial = "U51234";

    explicit lusk2_flash_rig(const lusk2_firmware& firmware = {});

    std::unique_ptr<zarorv::Bootloader::FWRepo> repository() const override;

private:
    std::filesystem::path fw_bin;
};

} // namespace zar::test_support
