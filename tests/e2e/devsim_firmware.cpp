/*
 * Supplies firmware tests with the table of models and chips, the packages the simulator writes,
 * and the output to expect after a flash. A test loads a model's package by its key, gets from
 * held_bytes what a chip should end up holding, and turns that into the simulator's closing line
 * with flashed_line.
 */
#include "tests/e2e/devsim_firmware.hpp"

#include "core/firmware/fw_hash.hpp"
#include "tests/e2e/devsim_process.hpp"
#include "zarorv/bootloader/image_archive.hpp"
#include "zarorv/firmware/ief_image.hpp"

#include <cstdio>
#include <stdexcept>

namespace zar::e2e {

// Built on the first call, so it is ready even if that call comes while another source file's
// statics are set up. The key may differ from the model name: "brelo4-2" has the key "brlo4",
// hence the package fw/brlo4.bin.
const std::vector<devsim_release_model>& devsim_release_models()
{
    static const std::vector<devsim_release_model> models{
        {"toven2",
         "X60001",
         "toven2",
         {{0x27, "toven2_mchip_ief", held_form::sectors},
          {0x2B, "toven2_zchip_ief", held_form::sectors},
          {0x69, "toven2_core_sg4", held_form::whole}}},
        {"toven3",
         "X70001",
         "toven3",
         {{0x52, "toven3_zchip_ief", held_form::sectors},
          {0x5B, "toven3_schip_ief", held_form::sectors},
          {0x6D, "toven3_lnx_flash_ief", held_form::sectors},
          {0x6F, "palk_01_8dw_zchip_ief", held_form::sectors}}},
        {"morvane2",
         "Z50001",
         "teskmorvane2",
         {{0x83, "TeskMorvane2_T1S_LIN_SW_bin", held_form::archive},
          {0x58, "TeskMorvane_USBz_SW_bin", held_form::archive}}},
        {"norrel", "K80001", "tesknorrel", {{0x5C, "norrel_mchip_ief", held_form::sectors}}},
        {"brelo4-2", "Y80001", "brlo4", {{0x3F, "brlo42_mchip_ief", held_form::sectors}}},
    };
    return models;
}

void PrintTo(const devsim_release_model& model, std::ostream* out)
{
    *out << model.model << ":" << model.serial;
}

devsim_firmware::devsim_firmware()
{
    // Waits for the program to end, so the packages are complete once the constructor returns. If
    // it throws, the member `folder` is still destroyed.
    if (devsim_process::run({"--write-firmware", (folder.path() / "fw").string()}) != 0)
        throw std::runtime_error("zar-devsim did not write its firmware");
}

std::shared_ptr<const core::fw_extract> devsim_firmware::load(const std::string& key) const
{
    auto extract = std::make_shared<core::fw_extract>();
    if (!extract->load(package(key)))
        return nullptr;
    return extract;
}

// An empty result means failure: the image is not in the package, or it could not be parsed or
// extracted.
std::vector<std::uint8_t> held_bytes(const core::fw_extract& package, const release_chip& chip)
{
    std::vector<std::uint8_t> bytes;
    if (!package.get_file(chip.image, bytes))
        return {};
    if (chip.held == held_form::whole)
        return bytes;
    if (chip.held == held_form::archive) {
        zarorv::Bootloader::ImageArchive archive(std::move(bytes));
        std::vector<std::uint8_t> entry;
        return archive.extract(entry) ? entry : std::vector<std::uint8_t>{};
    }
    zarorv::Bootloader::IEFImage image;
    if (!image.parse(std::move(bytes)))
        return {};
    std::vector<std::uint8_t> sectors;
    // Joins the data in the container's order and drops each target, so gaps between sectors are
    // not padded: sectors of 4 and 8 bytes give 12 bytes.
    for (const auto& [target, sector] : image.sectors)
        sectors.insert(sectors.end(), sector.data, sector.data + sector.size);
    return sectors;
}

std::string flashed_line(const std::string& serial, std::uint8_t chip, const std::vector<std::uint8_t>& bytes)
{
    char line[128];
    // The two leading spaces belong to the line. Three bytes on chip 0x5C of K80001 give "  K80001
    // chip 0x5C: 3 bytes flashed, CRC-32 " and eight upper-case hex digits.
    std::snprintf(line, sizeof line, "  %s chip 0x%02X: %zu bytes flashed, CRC-32 %08X", serial.c_str(), unsigned{chip},
                  bytes.size(), unsigned{core::crc32(0, bytes.data(), static_cast<std::uint32_t>(bytes.size()))});
    return line;
}

} // namespace zar::e2e
