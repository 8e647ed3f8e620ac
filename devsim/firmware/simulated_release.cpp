/*
 * Makes the simulator's firmware files from a fixed table of models and images. Each image is
 * filled with a computed pattern, wrapped as a chip image and zipped where its form asks for it. A
 * model's images are then gathered into one package, which write_release stores under the model's
 * key.
 */
#include "devsim/firmware/simulated_release.hpp"

#include "devsim/firmware/ief_writer.hpp"
#include "devsim/firmware/zip_writer.hpp"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

namespace zar::devsim {
namespace {

constexpr std::size_t release_sectors = 16;
constexpr std::size_t release_sector_size = 2048;

// Bytes that differ from their neighbours and from chip to chip, so a sector out of place shows.
byte_vector sector_bytes(std::uint8_t chip, std::uint32_t target)
{
    byte_vector bytes(release_sector_size);
    // For chip 0x27 sector 1 starts at 39 * 31 + 7 = 1216, which is 192 in a byte, and sector 2 at
    // 199. Without i / 251 the pattern would repeat every 256 bytes; with it byte 256 is 193, not
    // 192.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(chip * 31 + target * 7 + i + i / 251);
    return bytes;
}

void write_file(const std::filesystem::path& file, const byte_vector& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings buffered write errors out here, and a failed open shows as well, since the
    // stream stays in its failed state.
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace

const std::vector<model_firmware>& simulated_firmware()
{
    // Built once, on the first call, and kept until the program ends, so the pointers firmware_of
    // returns into it stay valid.
    static const std::vector<model_firmware> firmware{
        {"toven2",
         "toven2",
         0x12,
         {{"toven2_mchip_ief", 0x27, {2, 0}}, {"toven2_zchip_ief", 0x2B, {2, 2}}, {"toven2_core_sg4", 0x69, {2, 4}}}},
        {"toven3",
         "toven3",
         0x21,
         {{"toven3_zchip_ief", 0x52, {2, 0}},
          {"toven3_schip_ief", 0x5B, {2, 2}},
          {"toven3_lnx_flash_ief", 0x6D, {2, 4}},
          {"palk_01_8dw_zchip_ief", 0x6F, {2, 6}}}},
        {"morvane2",
         "teskmorvane2",
         0x39,
         {{"TeskMorvane2_T1S_LIN_SW_bin", 0x83, {2, 0}, image_form::archive},
          {"TeskMorvane2_T1S_CAN_SW_bin", 0x83, {2, 0}, image_form::archive},
          {"TeskMorvane_USBz_SW_bin", 0x58, {2, 2}, image_form::archive}}},
        {"norrel", "tesknorrel", 0x27, {{"norrel_mchip_ief", 0x5C, {2, 0}}}},
        {"brelo4-2", "brlo4", 0x18, {{"brlo42_mchip_ief", 0x3F, {2, 0}}}},
    };
    return firmware;
}

const model_firmware* firmware_of(std::string_view model)
{
    const auto& all = simulated_firmware();
    // Matches the model name exactly, not the key: "brelo4-2" is found, while its key "brlo4"
    // gives null.
    const auto found = std::find_if(all.begin(), all.end(), [&](const auto& entry) { return entry.model == model; });
    return found == all.end() ? nullptr : &*found;
}

byte_vector release_image_bytes(const model_firmware& firmware, const release_image& image)
{
    std::vector<ief_sector> sectors;
    for (std::uint32_t target = 0; target < release_sectors; ++target)
        sectors.push_back({target, sector_bytes(image.chip, target)});
    // The image's name is not part of these bytes, so the two images for chip 0x83 are identical
    // until each is zipped under its own entry name.
    auto bytes = ief_image(image.version, firmware.product, image.chip, sectors);
    if (image.form == image_form::archive)
        return zip_of(std::string(image.name) + ".bin", bytes);
    return bytes;
}

byte_vector release_package(const model_firmware& firmware)
{
    std::vector<package_entry> entries;
    // The chip's two-part version fills the upper half of the package's four, so {2, 4} is stored
    // as {2, 4, 0, 0}.
    for (const auto& image : firmware.images)
        entries.push_back({std::string(image.name),
                           {image.version.major, image.version.minor, 0, 0},
                           release_image_bytes(firmware, image)});
    return firmware_package(simulated_release_version, entries);
}

std::vector<std::filesystem::path> write_release(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> written;
    // An existing file is replaced; a failure throws and leaves the files already written in
    // place.
    for (const auto& firmware : simulated_firmware()) {
        auto file = folder / (std::string(firmware.key) + ".bin");
        write_file(file, release_package(firmware));
        written.push_back(std::move(file));
    }
    return written;
}

} // namespace zar::devsim
