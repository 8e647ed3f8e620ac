/*
 * Updates one chip by sending its firmware image as a series of update requests. flash() loads and
 * checks the image, authenticates if asked to, then sendSoftware() starts the transfer, writes the
 * data and has the component validated; the first step that fails ends the update with false.
 * loadImage() also sets dataKey, which writeSector() needs for enciphering, so it has to come
 * first. Finalizing is not part of flash() and is a separate call.
 */
#include "zarorv/bootloader/application.hpp"

#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/bootloader/challenge.hpp"
#include "zarorv/bootloader/xtea.hpp"
#include "zarorv/firmware/debug_print.hpp"
#include "zarorv/firmware/ief_image.hpp"

#include <algorithm>
#include <limits>
#include <string>

namespace zarorv::Bootloader {
namespace {

using namespace std::chrono_literals;

constexpr uint16_t enterApplicationCommand = 0x1C;
constexpr size_t contiguousChunkSize = 2048;
constexpr auto shortStepTimeout = 3000ms;
constexpr auto longStepTimeout = 45000ms;
constexpr auto settleDelay = 4000ms;

// Stands in for steps whose progress is not passed on to the open handler.
void noProgress(double) {}

// With room for the request header in front, so it goes in without another copy.
std::vector<uint8_t> copyOf(BytesView bytes)
{
    std::vector<uint8_t> copy;
    copy.reserve(CommandHeader::size + bytes.size);
    copy.assign(bytes.data, bytes.data + bytes.size);
    return copy;
}

} // namespace

bool needsSettleDelay(uint8_t chip)
{
    switch (chip) {
    case 97:
    case 122:
    case 124:
    case 127:
    case 132:
        return true;
    default:
        return false;
    }
}

Application::Application(Device* device, ChipInfo chip, bool authenticate, bool encrypt, uint8_t target)
    : ChipCommunication(device), target(target), chip(std::move(chip)), authenticates(authenticate), encrypt(encrypt)
{}

bool Application::enterApplication()
{
    return device->com->sendExtendedCommand(enterApplicationCommand);
}

bool Application::finalize()
{
    return sendCommand(Update::Finalize, 0, 0, noProgress, shortStepTimeout);
}

bool Application::validateComponent()
{
    return sendCommand(Update::ValidateComponent, 0, 0, noProgress, longStepTimeout);
}

bool Application::validateFirmware(const DeviceAppVersion& version)
{
    // The third argument is the number of data bytes that follow, here the major and minor
    // version.
    return sendCommand(Update::ValidateFirmware, 0, 2, noProgress, shortStepTimeout, {version.major, version.minor});
}

bool Application::flash(const FWRepo& constRepo, const Device::OpenHandler& handler)
{
    // The repository reads its images on demand.
    auto& repo = const_cast<FWRepo&>(constRepo);
    const auto image = loadImage(repo, handler);
    if (!image)
        return false;
    // The order matters: the package version is sent only after the device has accepted the
    // authentication. Without authentication both requests are skipped.
    if (authenticates && !(authenticate() && sendPackageVersion(repo.version())))
        return false;
    // The first sector's length sets the spacing for all: if it is 2048, sector 3 is written at
    // 6144. front() is valid because loadImage() refuses an image without sectors.
    return sendSoftware(image->sectors, static_cast<uint32_t>(image->sectors.front().second.size), handler);
}

bool Application::checkImage(const FWRepo& repo)
{
    // The empty handler keeps status() silent.
    return loadImage(const_cast<FWRepo&>(repo), {}).has_value();
}

std::optional<IEFImage> Application::loadImage(FWRepo& repo, const Device::OpenHandler& handler)
{
    std::vector<uint8_t> bytes;
    if (!repo.getFile(chip.imageName, bytes)) {
        debugPrint(std::string("No image ") + chip.imageName + " for " + chip.name);
        return std::nullopt;
    }
    IEFImage image;
    if (!image.parse(std::move(bytes)))
        return std::nullopt;
    status(handler, std::string("Checking the firmware image for ") + chip.name);
    // Both the product and the chip recorded in the image must match, so an image for another
    // device is refused before anything is sent.
    if (image.data[IEFImage::productOffset] != device->getProductId() || image.data[IEFImage::chipOffset] != chip.id)
        return std::nullopt;
    // Everything that can be checked is checked before the first request.
    if (encrypt) {
        // The key is derived from the device's serial number. It must be set before
        // checkSectors(), which refuses an enciphered transfer without one.
        dataKey = makeSerialKey(Device::serialTextToNumber(device->getSerial()));
        if (!dataKey)
            return std::nullopt;
    }
    // Only the verdict counts here. sendSoftware() runs the check again for the total, as it can
    // also be called directly with a list that never passed through here.
    if (!checkSectors(image.sectors))
        return std::nullopt;
    return image;
}

bool Application::sendPackageVersion(const uint8_t* version)
{
    // A null pointer means that there is no version to send, and the update stops before the
    // transfer.
    if (!version) {
        debugPrint("The firmware repository holds no package version");
        return false;
    }
    return sendCommand(Update::PackageVersion, 0, 4, noProgress, shortStepTimeout,
                       {version[0], version[1], version[2], version[3]});
}

std::optional<uint32_t> Application::checkSectors(const Sectors& sectors) const
{
    if (sectors.empty()) {
        debugPrint(std::string("The image for ") + chip.name + " holds no sectors");
        return std::nullopt;
    }
    // Summed in 64 bits so that passing the 32-bit limit is noticed instead of wrapping to a small
    // total, which the start request would then announce.
    uint64_t total = 0;
    for (const auto& [number, bytes] : sectors) {
        total += bytes.size;
        if (total > std::numeric_limits<uint32_t>::max()) {
            debugPrint(std::string("The image for ") + chip.name + " is larger than 4 GiB");
            return std::nullopt;
        }
        // writeSector() enciphers whole 8-byte blocks, so a partial one at the end would make it
        // run past the data. A sector of 2052 bytes, 4 more than 256 blocks, is refused.
        if (encrypt && bytes.size % xteaBlockSize != 0) {
            debugPrint("Sector " + std::to_string(number) + " cannot be enciphered: its length " +
                       std::to_string(bytes.size) + " is not a multiple of 8");
            return std::nullopt;
        }
    }
    // Sectors may be present and yet all be empty. Refusing that here also keeps sendSoftware()
    // from dividing by zero when it reports progress.
    if (total == 0) {
        debugPrint(std::string("The image for ") + chip.name + " holds no data");
        return std::nullopt;
    }
    // Reached when sendSoftware() is called with enciphering on before an image was loaded;
    // writeSector() dereferences the key without checking it.
    if (encrypt && !dataKey) {
        debugPrint("No data key to encipher the image with");
        return std::nullopt;
    }
    return static_cast<uint32_t>(total);
}

bool Application::sendSoftware(const Sectors& sectors, uint32_t sectorSize, const Device::OpenHandler& handler)
{
    const auto total = checkSectors(sectors);
    if (!total || !startTransfer(*total, handler))
        return false;
    // The pause comes after the accepted start and before the first write, and only for the listed
    // chips.
    if (needsSettleDelay(chip.id))
        bootloaderClock()->sleepFor(settleDelay);
    const std::string writing = std::string("Writing the firmware of ") + chip.name;
    status(handler, writing);
    uint32_t done = 0;
    for (const auto& sector : sectors) {
        if (!writeSector(sector, sectorSize))
            return false;
        done += static_cast<uint32_t>(sector.second.size);
        // Progress counts bytes, not sectors: after 2048 of 8192 bytes it reports 0.25.
        status(handler, writing, double(done) / double(*total));
    }
    return validateComponent();
}

bool Application::writeSector(const std::pair<uint32_t, BytesView>& sector, uint32_t sectorSize)
{
    const auto& [number, bytes] = sector;
    auto data = copyOf(bytes);
    if (encrypt) {
        // Each block is enciphered on its own under the same key. This happens in the copy, so the
        // image itself stays unchanged and can be sent again.
        for (size_t offset = 0; offset < data.size(); offset += xteaBlockSize)
            xteaEncipher(data.data() + offset, *dataKey);
    }
    return sendCommand(Update::WriteData, sectorSize * number, static_cast<uint32_t>(bytes.size), noProgress,
                       shortStepTimeout, std::move(data));
}

bool Application::sendSoftware(std::vector<uint8_t>& data, const Device::OpenHandler& handler)
{
    if (data.size() > std::numeric_limits<uint32_t>::max()) {
        debugPrint(std::string("The firmware for ") + chip.name + " is larger than 4 GiB");
        return false;
    }
    if (!startTransfer(static_cast<uint32_t>(data.size()), handler))
        return false;
    const std::string writing = std::string("Writing the firmware of ") + chip.name;
    status(handler, writing);
    const size_t size = data.size();
    for (size_t sent = 0; sent < size;) {
        // The last chunk may be shorter: 5000 bytes go out as 2048, 2048 and 904, at offsets 0,
        // 2048 and 4096.
        const size_t count = std::min(size - sent, contiguousChunkSize);
        const auto first = data.begin() + static_cast<std::ptrdiff_t>(sent);
        if (!sendCommand(Update::WriteData, static_cast<uint32_t>(sent), static_cast<uint32_t>(count), noProgress,
                         shortStepTimeout, {first, first + static_cast<std::ptrdiff_t>(count)}))
            return false;
        sent += count;
        status(handler, writing, double(sent) / double(size));
    }
    return validateComponent();
}

bool Application::startTransfer(uint32_t total, const Device::OpenHandler& handler)
{
    const std::string preparing = std::string("Preparing ") + chip.name + " for its new firmware";
    status(handler, preparing);
    // The one step here that passes its progress on, shown under the same text. It gets the long
    // time-out, like validateComponent().
    return sendCommand(
        Update::Start, 0, total, [&](double fraction) { status(handler, preparing, fraction); }, longStepTimeout);
}

void Application::status(const Device::OpenHandler& handler, const std::string& text,
                         std::optional<double> fraction) const
{
    // An empty handler is allowed. Without a fraction the handler gets the text alone, as at the
    // start of a phase.
    if (handler)
        handler(Device::OpenStatusType::Progress, text, fraction);
}

} // namespace zarorv::Bootloader
