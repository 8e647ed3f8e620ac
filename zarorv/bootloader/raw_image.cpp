/*
 * Loads a chip's image, sends it to the bootloader in chunks and follows the programming to its
 * end. flash loads and checks the image before its first request, so an unusable image sends
 * nothing. The framing and the chip id, both settled when the link was opened, choose the chunk
 * size, the extra requests of the extended framing and whether each chunk is answered. Where
 * chunks are not answered, the received size is still compared at the end of the transfer, and
 * waitForCompletion then polls until the chip reports everything programmed.
 */
#include "zarorv/bootloader/bootloader_clock.hpp"
#include "zarorv/bootloader/field_bytes.hpp"
#include "zarorv/bootloader/image_archive.hpp"
#include "zarorv/bootloader/raw_communication.hpp"
#include "zarorv/firmware/debug_print.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

namespace zarorv::Bootloader {
namespace {

using namespace std::chrono_literals;

constexpr uint8_t beginImageCommand = 3;
constexpr uint8_t imageDataCommand = 4;
constexpr uint8_t endImageCommand = 5;
constexpr uint8_t beginCompletionCommand = 6;
constexpr uint8_t receivedSizeCommand = 7;
constexpr uint8_t rawProgressCommand = 8;
constexpr uint8_t imageCheckCommand = 11;
constexpr uint8_t rawVersionCommand = 15;
constexpr size_t checkedTail = 4;
constexpr auto beginEndTimeout = 10000ms;
constexpr auto rawChunkTimeout = 2000ms;
constexpr auto sizeTimeout = 6000ms;
constexpr auto progressTimeout = 60000ms;
constexpr auto checkTimeout = 2000ms;
constexpr auto versionTimeout = 1000ms;
constexpr auto completionLimit = std::chrono::seconds(180);
constexpr auto ethernetChunkPause = 1ms;

std::unique_ptr<ImageArchive> readPart(FWRepo& repo, const char* name)
{
    std::vector<uint8_t> bytes;
    if (!repo.getFile(name, bytes)) {
        debugPrint(std::string("No image ") + name);
        return nullptr;
    }
    auto archive = std::make_unique<ImageArchive>(std::move(bytes));
    // An archive without a usable entry counts as a missing part, so callers can dereference
    // entrySize of what they get.
    if (!archive->entrySize())
        return nullptr;
    return archive;
}

} // namespace

bool RawCommunication::loadImage(const FWRepo& constRepo, std::vector<uint8_t>& image)
{
    // The repository reads its images on demand.
    auto& repo = const_cast<FWRepo&>(constRepo);
    if (chip.imageNames.empty()) {
        if (*chip.imageName == '\0')
            return false;
        const auto archive = readPart(repo, chip.imageName);
        return archive && archive->extract(image);
    }
    // Two passes: the first opens every part and adds up the sizes, the second extracts into one
    // buffer. Parts of 100 and 50 bytes give 150 in total and land at offsets 0 and 100.
    std::vector<std::unique_ptr<ImageArchive>> parts;
    uint64_t total = 0;
    for (const char* name : chip.imageNames) {
        auto part = readPart(repo, name);
        if (!part)
            return false;
        total += *part->entrySize();
        // Tested as each part is added, so the sum is bounded before the buffer is allocated.
        if (total > ImageArchive::maxEntrySize) {
            debugPrint(std::string("The image parts of ") + chip.name + " claim more than " +
                       std::to_string(ImageArchive::maxEntrySize) + " bytes");
            return false;
        }
        parts.push_back(std::move(part));
    }
    image.assign(total, 0);
    uint64_t offset = 0;
    for (const auto& part : parts) {
        if (!part->extractTo(image.data() + offset))
            return false;
        offset += *part->entrySize();
    }
    return true;
}

bool RawCommunication::flash(const FWRepo& constRepo, const Device::OpenHandler& statusHandler)
{
    auto& repo = const_cast<FWRepo&>(constRepo);
    const auto version = repo.getVersion(chip.imageName);
    if (!version) {
        debugPrint(std::string("No version for the image of ") + chip.name);
        return false;
    }
    std::vector<uint8_t> image;
    if (!loadImage(repo, image) || !checkImage(image))
        return false;
    // Kept in the object because sendImage and waitForCompletion report through status, which
    // reads it.
    handler = statusHandler;
    const uint8_t announced[2] = {version->major, version->minor};
    if (extended && !succeeds(rawVersionCommand, announced, sizeof announced, 2, versionTimeout))
        return false;
    if (!sendImage(image))
        return false;
    return acknowledgesChunks(chip.id) || waitForCompletion(image.size());
}

bool RawCommunication::checkImage(const std::vector<uint8_t>& image)
{
    // The received size and the progress are 32-bit values, so a larger size would be cut when
    // compared with them.
    if (image.size() > UINT32_MAX) {
        debugPrint(std::string("The image of ") + chip.name + " is larger than 4 GiB");
        return false;
    }
    // The image check sends the last four bytes, which a shorter image does not have.
    if (extended && image.size() < checkedTail) {
        debugPrint(std::string("The image of ") + chip.name + " holds " + std::to_string(image.size()) +
                   " bytes, too few for its image check");
        return false;
    }
    return true;
}

bool RawCommunication::sendImage(const std::vector<uint8_t>& image)
{
    if (!succeeds(beginImageCommand, nullptr, 0, 0, beginEndTimeout))
        return false;
    // Either choice fills a frame of 1487 bytes: 1 + 1486 plain, 7 + 1480 extended.
    const size_t chunkSize = extended ? extendedChunkSize : plainChunkSize;
    const bool acknowledged = acknowledgesChunks(chip.id);
    const std::string writing = std::string("Writing the firmware of ") + chip.name;
    status(writing);
    const size_t size = image.size();
    for (size_t sent = 0; sent < size;) {
        status(writing, double(sent) / double(size));
        // With the plain framing an image of 3000 bytes goes out as chunks of 1486, 1486 and 28
        // bytes.
        const size_t length = std::min(chunkSize, size - sent);
        if (!writeChunk(image.data() + sent, length, acknowledged)) {
            debugPrint("Failed to write the image chunk at " + std::to_string(sent) + " (request 4)");
            return false;
        }
        sent += length;
    }
    if (!succeeds(endImageCommand, nullptr, 0, 0, beginEndTimeout) ||
        !succeeds(receivedSizeCommand, nullptr, 0, 4, sizeTimeout))
        return false;
    // Chunks lost on the way without an acknowledgement show up here.
    if (readUInt32LE(reply.data) != static_cast<uint32_t>(size)) {
        debugPrint("The bootloader received " + std::to_string(readUInt32LE(reply.data)) + " bytes of " +
                   std::to_string(size) + " (request 7)");
        return false;
    }
    if (extended) {
        // Points at the last four bytes; checkImage has made sure that an extended transfer has
        // them.
        if (!succeeds(imageCheckCommand, image.data() + size - checkedTail, checkedTail, 2, checkTimeout))
            return false;
        if (reply.data[0] != 1) {
            debugPrint("The bootloader refused the image check (request 11)");
            return false;
        }
    }
    status(writing, 1.0);
    return true;
}

bool RawCommunication::writeChunk(const uint8_t* bytes, size_t length, bool acknowledged)
{
    if (acknowledged)
        return succeeds(imageDataCommand, bytes, length, extended ? 2 : 0, rawChunkTimeout);
    // Nothing is awaited here, so success means only that the chunk was written.
    const auto framed = makeRequest(imageDataCommand, length, 0);
    std::memcpy(framed.data, bytes, length);
    if (!device->com->writeBytes(request))
        return false;
    // These chunks get no answer that would pace them.
    if (device->com->driver->isEthernet())
        bootloaderClock()->sleepFor(ethernetChunkPause);
    return true;
}

bool RawCommunication::waitForCompletion(uint64_t imageSize)
{
    if (!succeeds(beginCompletionCommand, nullptr, 0, extended ? 2 : 0, rawChunkTimeout))
        return false;
    const auto clock = bootloaderClock();
    const auto start = clock->now();
    const std::string programming = std::string("Programming ") + chip.name;
    status(programming);
    const auto size = static_cast<uint32_t>(imageSize);
    if (size == 0) {
        status(programming, 1.0);
        return true;
    }
    // Each answer gives the total programmed so far, which replaces the earlier value; the loop
    // ends once it reaches the size.
    for (uint32_t progress = 0; progress < size;) {
        status(programming, double(progress) / double(size));
        if (!succeeds(rawProgressCommand, nullptr, 0, 4, progressTimeout)) {
            debugPrint(std::string("No progress from the bootloader of ") + chip.name + " (request 8)");
            return false;
        }
        progress = readUInt32LE(reply.data);
        // Looked at only after an answer, which may itself take up to 60 s, so a stalled chip can
        // hold the call longer than 180 s. An answer past the limit fails even when it reports the
        // full size.
        if (clock->now() - start >= completionLimit) {
            debugPrint(std::string("The bootloader of ") + chip.name + " did not finish within 180 s (request 8)");
            return false;
        }
    }
    status(programming, 1.0);
    return true;
}

} // namespace zarorv::Bootloader
