/*
 * Checks one chip's image and writes it to the chip sector by sector, with the data enciphered.
 * `flash` drives the exchange: the image is checked in full before the first request, then come
 * the info request, authentication, the start request, the sectors and the end request, and the
 * first failure ends the sequence. The info reply supplies `keyValue`, from which `dataKey` is
 * made, so both must be set before `writeSector` enciphers anything.
 */
#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/bootloader/challenge.hpp"
#include "zarorv/bootloader/command_communication.hpp"
#include "zarorv/bootloader/field_bytes.hpp"
#include "zarorv/firmware/debug_print.hpp"
#include "zarorv/firmware/ief_image.hpp"

#include <string>

namespace zarorv::Bootloader {
namespace {

using namespace std::chrono_literals;

constexpr uint8_t infoCommand = 0x12;
constexpr uint8_t sectorCommand = 0x14;
constexpr uint8_t endCommand = 0x16;
constexpr uint8_t startCommand = 0x20;
constexpr size_t keyValueOffset = 16;
constexpr size_t blockSize = 8;
constexpr auto sectorTimeout = 3000ms;
constexpr auto sectorPause = 400ms;

} // namespace

// Sends a sector as two messages: its first 1024 bytes together with the sector number, then the
// remainder without a number. A 4096-byte sector goes out as 1024 and 3072 bytes.
bool CommandCommunication::writeSector(const std::pair<uint32_t, BytesView>& sector)
{
    const auto& [number, bytes] = sector;
    if (bytes.size < sectorHead) {
        debugPrint("Sector " + std::to_string(number) + " holds " + std::to_string(bytes.size) +
                   " bytes, fewer than the 1024 the bootloader takes first");
        return false;
    }
    // Bytes 0 to 2 stay zero here, 3 to 6 carry the number and the data starts at 7. Enciphering
    // starts at 7 too, so the number is not enciphered, and the 1024 data bytes make exactly 128
    // blocks of 8.
    std::vector<uint8_t> head(7 + sectorHead);
    writeUInt32LE(head.data() + 3, number);
    std::copy(bytes.data, bytes.data + sectorHead, head.begin() + 7);
    for (size_t offset = 7; offset < head.size(); offset += blockSize)
        xteaEncipher(head.data() + offset, dataKey);
    if (!send(sectorCommand, std::move(head)))
        return false;
    // The chip writes the first part before it takes the rest.
    bootloaderClock()->sleepFor(sectorPause);
    // A sector of exactly 1024 bytes leaves this empty, and the second request is still sent. With
    // 20 bytes left, the blocks at 0 and 8 are enciphered and the last 4 bytes are not.
    std::vector<uint8_t> rest(bytes.data + sectorHead, bytes.data + bytes.size);
    // A trailing partial block goes as it is.
    for (size_t offset = 0; offset + blockSize <= rest.size(); offset += blockSize)
        xteaEncipher(rest.data() + offset, dataKey);
    return request(sectorCommand, chip.id, std::move(rest), sectorTimeout).valid;
}

bool CommandCommunication::loadImage(FWRepo& repo, IEFImage& image)
{
    std::vector<uint8_t> bytes;
    if (!repo.getFile(chip.imageName, bytes) || !image.parse(std::move(bytes))) {
        debugPrint(std::string("No readable image for ") + chip.name);
        return false;
    }
    if (image.data[IEFImage::productOffset] != device->getProductId() || image.data[IEFImage::chipOffset] != chip.id) {
        debugPrint(std::string("The image is not made for ") + chip.name + " of this device");
        return false;
    }
    if (image.sectors.empty()) {
        debugPrint(std::string("The image for ") + chip.name + " holds no sectors");
        return false;
    }
    // `writeSector` has the same check, but there a short sector would turn up only after the
    // update had started and earlier sectors were written.
    for (const auto& [number, sector] : image.sectors) {
        if (sector.size < sectorHead) {
            debugPrint("Sector " + std::to_string(number) + " holds " + std::to_string(sector.size) +
                       " bytes, fewer than the 1024 the bootloader takes first");
            return false;
        }
    }
    return true;
}

bool CommandCommunication::flash(const FWRepo& constRepo, const Device::OpenHandler& handler)
{
    // The repository reads its images on demand.
    auto& repo = const_cast<FWRepo&>(constRepo);
    IEFImage image;
    if (!loadImage(repo, image))
        return false;
    const auto info = request(infoCommand, chip.id, {0x00}, answerTimeout);
    if (!info.valid)
        return false;
    keyValue = readUInt32LE(info.bytes.data() + keyValueOffset);
    if (!authenticate())
        return false;
    const auto key = makeSerialKey(keyValue);
    if (!key)
        return false;
    dataKey = *key;
    if (!request(startCommand, chip.id, {}, answerTimeout).valid) {
        debugPrint(std::string("The bootloader of ") + chip.name + " refused to start the update");
        return false;
    }
    const std::string writing = std::string("Writing the firmware of ") + chip.name;
    const auto status = [&](std::optional<double> fraction) {
        if (handler)
            handler(Device::OpenStatusType::Progress, writing, fraction);
    };
    status(std::nullopt);
    uint32_t total = 0;
    // `loadImage` lets through no image without sectors, so an empty one cannot lead to a division
    // of 0 by 0 below. Sectors of 4096 and 2048 bytes report 4096/6144, about 0.67, and then 1.0.
    for (const auto& sector : image.sectors)
        total += static_cast<uint32_t>(sector.second.size);
    uint32_t sent = 0;
    for (const auto& sector : image.sectors) {
        if (!writeSector(sector))
            return false;
        sent += static_cast<uint32_t>(sector.second.size);
        status(double(sent) / double(total));
    }
    return request(endCommand, chip.id, {0x00}, answerTimeout).valid;
}

} // namespace zarorv::Bootloader
