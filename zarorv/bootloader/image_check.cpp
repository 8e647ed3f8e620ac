/*
 * Checks a chip's firmware image without sending anything. `checkImage` picks the test by the
 * phase's programming type: archives are unpacked, IEF images are parsed and matched to the
 * device, and plain files only have to be present and not empty. Whatever the test, failure comes
 * back as one bool with one printed line.
 */
#include "zarorv/bootloader/image_check.hpp"

#include "zarorv/bootloader/application.hpp"
#include "zarorv/bootloader/image_archive.hpp"
#include "zarorv/firmware/debug_print.hpp"
#include "zarorv/firmware/ief_image.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace zarorv::Bootloader {
namespace {

// An archive part is whole when its first entry comes out with its CRC right and not empty.
bool checkArchivePart(FWRepo& repo, const char* name)
{
    std::vector<uint8_t> bytes;
    if (*name == '\0' || !repo.getFile(name, bytes))
        return false;
    ImageArchive archive(std::move(bytes));
    std::vector<uint8_t> entry;
    return archive.extract(entry) && !entry.empty();
}

bool checkArchive(FWRepo& repo, const ChipInfo& chip)
{
    // `imageNames`, when filled, replaces `imageName` altogether, and one bad part fails the whole
    // chip.
    if (chip.imageNames.empty())
        return checkArchivePart(repo, chip.imageName);
    return std::all_of(chip.imageNames.begin(), chip.imageNames.end(),
                       [&](const char* name) { return checkArchivePart(repo, name); });
}

bool checkIef(Device& device, FWRepo& repo, const ChipInfo& chip, bool universalFits)
{
    std::vector<uint8_t> bytes;
    IEFImage image;
    if (!repo.getFile(chip.imageName, bytes) || !image.parse(std::move(bytes)))
        return false;
    // A universal image gets past the product test only where the caller allows it, which is the
    // rawApplication case; the chip id has to match either way.
    const bool product =
        image.data[IEFImage::productOffset] == device.getProductId() || (universalFits && image.isUniversalProduct());
    // One sector with data is enough, so empty sectors beside it do not fail the image.
    const bool data = std::any_of(image.sectors.begin(), image.sectors.end(),
                                  [](const auto& sector) { return sector.second.size > 0; });
    return product && image.data[IEFImage::chipOffset] == chip.id && data;
}

bool checkPlain(FWRepo& repo, const ChipInfo& chip)
{
    std::vector<uint8_t> bytes;
    return repo.getFile(chip.imageName, bytes) && !bytes.empty();
}

} // namespace

bool checkImage(Device& device, const FlashPhase& phase, const ChipInfo& chip, const FWRepo& constRepo)
{
    // The repository reads its images on demand.
    auto& repo = const_cast<FWRepo&>(constRepo);
    bool sound = false;
    switch (phase.programmingType) {
    case ProgrammingType::raw:
        sound = checkArchive(repo, chip);
        break;
    case ProgrammingType::salkTunnel:
        sound = checkPlain(repo, chip);
        break;
    case ProgrammingType::rawApplication:
        sound =
            chip.imageFormat == ChipInfo::archiveFormat ? checkArchive(repo, chip) : checkIef(device, repo, chip, true);
        break;
    case ProgrammingType::application:
        sound = Application(&device, chip, phase.option1, phase.option2).checkImage(repo);
        break;
    // Every other programming type expects an IEF image made for exactly this product.
    default:
        sound = checkIef(device, repo, chip, false);
        break;
    }
    if (!sound)
        debugPrint(std::string("The firmware image for ") + chip.name + " is missing or broken");
    return sound;
}

} // namespace zarorv::Bootloader
