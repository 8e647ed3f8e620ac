/*
 * Builds a FW.bin for one chip and hands out repositories parsed from it. The base rig creates the
 * device first; the constructor then takes the image entry's name from the device's chip list, so
 * the file matches what the library knows of the model.
 */
#include "tests/support/bootloader/lusk2_flash_rig.hpp"

#include "tests/support/firmware/fw_bin_writer.hpp"
#include "tests/support/firmware/zip_writer.hpp"
#include "tests/support/link/sample_profile.hpp"
#include "zarorv/firmware/fw_bin.hpp"

#include <stdexcept>

namespace zar::test_support {
namespace {

constexpr std::uint32_t lusk2_device_type = 5;
constexpr int deflated = 8;

// Runs before the rig exists, as an argument to its base constructor, so it can use only the
// class's static constants.
devsim::device_profile lusk2_profile()
{
    auto profile = sample_profile();
    profile.serial = lusk2_flash_rig::serial;
    profile.model = "Tesk-Lusk 2";
    profile.type = lusk2_device_type;
    // Its packets carry no checksum.
    profile.verifies_checksum = false;
    return profile;
}

devsim::bootloader_memory lusk2_memory()
{
    devsim::bootloader_memory memory;
    memory.raw = devsim::raw_bootloader_script{.extended = true, .chip_id = lusk2_flash_rig::chip};
    return memory;
}

} // namespace

lusk2_flash_rig::lusk2_flash_rig(const lusk2_firmware& firmware) : flash_rig(lusk2_profile(), lusk2_memory())
{
    const auto& entry = device->getChipInfo().front();
    if (entry.id != chip)
        throw std::runtime_error("the Lusk 2's first chip is not 0x47");
    // The expected bytes stay uncompressed here, while the file's image entry carries them inside
    // the archive.
    images[chip] = pattern(firmware.image_size, chip);
    const fw_bin_spec spec{
        .version_text = "5.6.7.8",
        .entries = {fw_bin_entry0(),
                    fw_bin_image(entry.imageName, zip_archive({{"lusk2.bin", images[chip]}}, deflated)),
                    fw_bin_byte("TeskLusk2_SW_Version_Major", firmware.major),
                    fw_bin_byte("TeskLusk2_SW_Version_Minor", firmware.minor)},
    };
    fw_bin = write_bytes(folder.path() / "FW.bin", build_fw_bin(spec));
}

std::unique_ptr<zarorv::Bootloader::FWRepo> lusk2_flash_rig::repository() const
{
    // Parsed anew on each call, so no repository shares parsed state with an earlier one.
    auto repo = std::make_unique<zarorv::Bootloader::FWBin>();
    if (!repo->parse(fw_bin.string()))
        throw std::runtime_error("the FW.bin did not parse");
    return repo;
}

} // namespace zar::test_support
