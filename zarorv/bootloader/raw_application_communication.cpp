/*
 * Programs a chip through an inner Application object and falls back to the raw link only to
 * unlock it. open creates that object, so it has to find the chip's component before authenticate
 * or a transfer can work; flash and enterApplication return false without it. flash then loads and
 * checks the image, unlocks, has the version validated, sends and finalizes, and stops at the
 * first step that fails. Depending on the chip's image format, the payload travels in `bytes` or
 * in `ief`, and loadChecked and sendChecked branch on the same test.
 */
#include "zarorv/bootloader/raw_application_communication.hpp"

#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/device/lifetime.hpp"
#include "zarorv/firmware/debug_print.hpp"
#include "zarorv/firmware/ief_image.hpp"

#include <algorithm>

namespace zarorv::Bootloader {
namespace {

using namespace std::chrono_literals;

constexpr auto rawApplicationStartPause = 5000ms;

} // namespace

RawApplicationCommunication::RawApplicationCommunication(Device* device, ChipInfo chip, bool authenticate)
    : RawCommunication(device, std::move(chip)), authenticates(authenticate)
{}

bool RawApplicationCommunication::open()
{
    const auto components = device->knownComponentVersions();
    // The identifier is narrowed to one byte before the comparison, since chip ids are eight bits
    // wide; the entry found also supplies the extra byte that the Application is built with.
    const auto entry = std::find_if(components.begin(), components.end(), [&](const ComponentVersion& component) {
        return static_cast<uint8_t>(component.identifier) == chip.id;
    });
    if (entry == components.end()) {
        debugPrint(std::string("The device lists no component for ") + chip.name);
        return false;
    }
    application = std::make_unique<Application>(device, chip, false, false, entry->extraByte);
    // The raw answer has to reach the handshake and not the normal read loop; reading resumes
    // before the result is returned, so a failed handshake leaves nothing paused.
    reads.hold();
    const bool answered = handshake();
    reads.release();
    opened = true;
    return answered;
}

bool RawApplicationCommunication::authenticate()
{
    if (!authenticates || application->authenticate())
        return true;
    reads.hold();
    // Resumes reading on both ways out below, after a failed link test as well as after the
    // challenge.
    const Lifetime resume([this] { reads.release(); });
    if (!twice(&RawApplicationCommunication::linkTest))
        return false;
    return RawCommunication::authenticate();
}

bool RawApplicationCommunication::enterApplication()
{
    if (!application || !application->enterApplication())
        return false;
    bootloaderClock()->sleepFor(rawApplicationStartPause);
    return true;
}

bool RawApplicationCommunication::flash(const FWRepo& constRepo, const Device::OpenHandler& handler)
{
    // The repository reads its images on demand.
    auto& repo = const_cast<FWRepo&>(constRepo);
    if (!application)
        return false;
    const auto version = repo.getVersion(chip.imageName);
    if (!version) {
        debugPrint(std::string("No version for the image of ") + chip.name);
        return false;
    }
    std::vector<uint8_t> bytes;
    IEFImage ief;
    if (!loadChecked(repo, bytes, ief) || !authenticate())
        return false;
    if (!application->validateFirmware(*version)) {
        if (handler)
            handler(Device::OpenStatusType::Finished,
                    std::string("The firmware of ") + chip.name + " does not accept version " +
                        std::to_string(version->major) + "." + std::to_string(version->minor),
                    std::nullopt);
        return false;
    }
    if (!sendChecked(bytes, ief, handler) || !application->finalize())
        return false;
    if (handler)
        handler(Device::OpenStatusType::Progress, std::string("The firmware of ") + chip.name + " is written",
                std::nullopt);
    return true;
}

bool RawApplicationCommunication::loadChecked(FWRepo& repo, std::vector<uint8_t>& bytes, IEFImage& ief)
{
    if (chip.imageFormat == ChipInfo::archiveFormat)
        return loadImage(repo, bytes);
    if (!repo.getFile(chip.imageName, bytes) || !ief.parse(std::move(bytes))) {
        debugPrint(std::string("No readable image for ") + chip.name);
        return false;
    }
    if (ief.sectors.empty()) {
        debugPrint(std::string("The image for ") + chip.name + " holds no sectors");
        return false;
    }
    // A universal product mark replaces only the product match; the chip id has to match in either
    // case.
    const bool product = ief.data[IEFImage::productOffset] == device->getProductId() || ief.isUniversalProduct();
    if (!product || ief.data[IEFImage::chipOffset] != chip.id) {
        debugPrint(std::string("The image is not made for ") + chip.name + " of this device");
        return false;
    }
    return true;
}

bool RawApplicationCommunication::sendChecked(std::vector<uint8_t>& bytes, const IEFImage& ief,
                                              const Device::OpenHandler& handler)
{
    if (chip.imageFormat == ChipInfo::archiveFormat)
        return application->sendSoftware(bytes, handler);
    // front() relies on loadChecked having refused an image without sectors; the first sector's
    // size goes along as the size for the transfer.
    return application->sendSoftware(ief.sectors, static_cast<uint32_t>(ief.sectors.front().second.size), handler);
}

} // namespace zarorv::Bootloader
